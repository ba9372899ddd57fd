#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Keeps a text's left and right alignment on the reading side of the current language, starting each time
// from the alignment the text had when this component was created. A plain text (no rich-text tags) sits
// on the language's reading side whichever side it was authored on; a rich text is mirrored in a
// right-to-left language.
class AlignText : public engine::Component {
public:
    // The alignment a text shows in a language of that direction.
    static engine::TextAlignment PlainAlignment(engine::TextAlignment authored, bool rightToLeft);
    static engine::TextAlignment RichAlignment(engine::TextAlignment authored, bool rightToLeft);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLanguageChanged();
    void Apply();

    engine::Ref<engine::Text> _textUI;
    engine::TextAlignment _alignmentUI;
    engine::Ref<engine::Text> _textRich;
    engine::TextAlignment _alignmentRich;
};

} // namespace game
