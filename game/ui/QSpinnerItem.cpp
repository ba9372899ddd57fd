/*
 * Records which reward a wheel section stands for. Each setter clears the kind flags before
 * raising its own, so a reused item cannot report two kinds, though value fields of earlier kinds
 * keep their contents.
 */
#include "game/ui/QSpinnerItem.h"

namespace game {

void QSpinnerItem::ClearKinds() {
    IsHat = false;
    IsCharacter = false;
    IsCoin = false;
    IsRevive = false;
    IsSpinAgain = false;
}

void QSpinnerItem::SetIsHat(Hat value) {
    ClearKinds();
    IsHat = true;
    hat = value;
}

void QSpinnerItem::SetCharacter(PlayableCharacter value) {
    ClearKinds();
    IsCharacter = true;
    pc = value;
}

void QSpinnerItem::SetCoin(int count) {
    ClearKinds();
    IsCoin = true;
    coinCount = count;
}

void QSpinnerItem::SetRevive() {
    ClearKinds();
    IsRevive = true;
}

void QSpinnerItem::SetSpinAgain() {
    ClearKinds();
    IsSpinAgain = true;
}

} // namespace game
