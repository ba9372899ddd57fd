#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

class Text;

struct DropdownOption {
    explicit DropdownOption(std::string optionText, std::string optionImage = {})
        : text(std::move(optionText)), image(std::move(optionImage)) {}

    std::string text;
    std::string image; // a sprite name, or empty
};

// A choice among options. A click opens the list of options over everything else (a click outside closes
// it); choosing one sets the value. Setting the value clamps it to the options, shows the chosen option in
// the caption and raises onValueChanged when it changed, unless set without notice.
class Dropdown : public Selectable, public PointerClickHandler {
public:
    UiEvent<int> onValueChanged;

    const std::vector<DropdownOption>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptionData(const std::vector<DropdownOption>& options);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    Text* captionText() const { return caption_.Get(); }
    void SetCaptionText(Text* caption);
    void RefreshShownValue();

    // The height of one row of the open list, in canvas units.
    float itemHeight() const { return itemHeight_; }
    void SetItemHeight(float height) { itemHeight_ = height; }

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list's rows (for a front end or a test); empty when closed.
    std::vector<GameObject*> ListItems() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    int Clamp(int value) const;
    void Choose(int index);

    std::vector<DropdownOption> options_;
    int value_ = 0;
    float itemHeight_ = 60;
    Ref<Text> caption_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

} // namespace engine
