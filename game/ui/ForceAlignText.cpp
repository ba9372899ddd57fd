#include "game/ui/ForceAlignText.h"

#include "engine/i18n/Localization.h"

namespace game {

void ForceAlignText::OnEnable() {
    if (!_textRich) {
        _textRich = GetComponent<engine::Text>();
    }
    if (!_textRich) {
        return;
    }
    Apply();
    engine::Localization::OnLanguageChanged().Add(this, &ForceAlignText::OnLanguageChanged);
}

void ForceAlignText::OnDestroy() {
    engine::Localization::OnLanguageChanged().Remove(this, &ForceAlignText::OnLanguageChanged);
}

void ForceAlignText::OnLanguageChanged() {
    Apply();
}

void ForceAlignText::Apply() {
    if (_textRich) {
        _textRich->SetAlignment(engine::Localization::IsRightToLeft() ? Alignment_RTL : Alignment_LTR);
    }
}

} // namespace game
