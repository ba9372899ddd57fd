#include "game/ui/QCoinUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerManager.h"

#include <string>

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float PopScale = 1.1f;
constexpr float PopTime = 0.1f;

std::string Balance() {
    return std::to_string(PlayerManager::Instance().CoinCount);
}

} // namespace

void QCoinUI::Start() {
    if (tm) {
        tm->SetText(Balance());
    }
    CheckWallet();
    PlayerManager::OnCoinChange.Add(this, &QCoinUI::onCoinChange);
    PlayerManager::OnTreasureUnlocked.Add(this, &QCoinUI::onTreasureUnlocked);
}

void QCoinUI::OnDestroy() {
    PlayerManager::OnCoinChange.Remove(this, &QCoinUI::onCoinChange);
    PlayerManager::OnTreasureUnlocked.Remove(this, &QCoinUI::onTreasureUnlocked);
}

void QCoinUI::CheckWallet() {
    const bool full = PlayerManager::AtMaxNuts();
    if (maxText) {
        maxText->gameObject().SetActive(full);
    }
    if (maxPfx) {
        maxPfx->SetActive(full);
    }
}

// Gains and spendings pop alike; the balance is read when the text is at its largest.
void QCoinUI::onCoinChange(std::int32_t) {
    CheckWallet();
    if (!tm) {
        return;
    }
    tw::KillTweensOf(*tm);
    engine::Ref<engine::Text> text = tm;
    tw::DOScale(tm->transform(), PopScale, PopTime)
        .SetEase(tw::Ease::InQuad)
        .SetTarget(*tm)
        .OnComplete([text] {
            if (!text) {
                return;
            }
            text->SetText(Balance());
            tw::DOScale(text->transform(), 1.0f, PopTime).SetEase(tw::Ease::OutQuad).SetTarget(*text);
        });
}

void QCoinUI::onTreasureUnlocked(Treasure treasure) {
    // The strongbox raises the wallet's cap.
    if (treasure == Treasure::Strongbox) {
        CheckWallet();
    }
}

} // namespace game
