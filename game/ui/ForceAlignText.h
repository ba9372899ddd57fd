#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Gives a rich text one alignment for left-to-right languages and another for right-to-left ones.
class ForceAlignText : public engine::Component {
public:
    // Taken from this object when left empty.
    engine::Ref<engine::Text> _textRich;
    engine::TextAlignment Alignment_LTR = engine::TextAlignment::UpperLeft();
    engine::TextAlignment Alignment_RTL = engine::TextAlignment::UpperRight();

    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnLanguageChanged();
    void Apply();
};

} // namespace game
