#include "game/ui/AlignText.h"

#include "engine/i18n/Localization.h"

namespace game {

namespace {

using engine::HorizontalAlignment;
using engine::VerticalAlignment;

bool IsSide(HorizontalAlignment horizontal) {
    return horizontal == HorizontalAlignment::Left || horizontal == HorizontalAlignment::Right;
}

} // namespace

engine::TextAlignment AlignText::PlainAlignment(engine::TextAlignment authored, bool rightToLeft) {
    // A plain text knows only the nine anchors: top, middle and bottom rows.
    const bool anchorRow = authored.vertical == VerticalAlignment::Top ||
                           authored.vertical == VerticalAlignment::Middle ||
                           authored.vertical == VerticalAlignment::Bottom;
    if (anchorRow && IsSide(authored.horizontal)) {
        authored.horizontal = rightToLeft ? HorizontalAlignment::Right : HorizontalAlignment::Left;
    }
    return authored;
}

engine::TextAlignment AlignText::RichAlignment(engine::TextAlignment authored, bool rightToLeft) {
    if (rightToLeft && IsSide(authored.horizontal)) {
        authored.horizontal = authored.horizontal == HorizontalAlignment::Left ? HorizontalAlignment::Right
                                                                               : HorizontalAlignment::Left;
    }
    return authored;
}

void AlignText::Awake() {
    // One text per object: its rich-text flag says which rule it follows.
    if (auto* text = GetComponent<engine::Text>()) {
        if (text->richText()) {
            _textRich = text;
            _alignmentRich = text->alignment();
        } else {
            _textUI = text;
            _alignmentUI = text->alignment();
        }
        Apply();
        engine::Localization::OnLanguageChanged().Add(this, &AlignText::OnLanguageChanged);
    }
}

void AlignText::OnDestroy() {
    engine::Localization::OnLanguageChanged().Remove(this, &AlignText::OnLanguageChanged);
}

void AlignText::OnLanguageChanged() {
    Apply();
}

void AlignText::Apply() {
    const bool rightToLeft = engine::Localization::IsRightToLeft();
    if (_textUI) {
        _textUI->SetAlignment(PlainAlignment(_alignmentUI, rightToLeft));
    }
    if (_textRich) {
        _textRich->SetAlignment(RichAlignment(_alignmentRich, rightToLeft));
    }
}

} // namespace game
