#include "engine/ui/Dropdown.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {
namespace {

// The open list and its blocker sort above every other part of the interface.
constexpr int kListOrder = 30000;

void Stretch(RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

Canvas& OwnSorting(GameObject& object, int order) {
    auto& canvas = object.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(order);
    return canvas;
}

void Close(Ref<GameObject>& object) {
    if (GameObject* target = object.Get()) {
        target->SetActive(false);
        Destroy(*target);
    }
    object.Reset();
}

} // namespace

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        options_.emplace_back(text);
    }
    RefreshShownValue();
}

void Dropdown::AddOptionData(const std::vector<DropdownOption>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

int Dropdown::Clamp(int value) const {
    return options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int value) {
    const int clamped = Clamp(value);
    if (clamped == value_) {
        return;
    }
    SetValueWithoutNotify(clamped);
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    value_ = Clamp(value);
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* caption) {
    caption_ = caption;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = caption_.Get()) {
        caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)].text);
    }
}

void Dropdown::OnPointerClick(PointerEventData& /*eventData*/) {
    if (isActiveAndEnabled() && IsInteractable()) {
        Show();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Show() {
    Canvas* owner = GetComponentInParent<Canvas>();
    if (IsExpanded() || owner == nullptr || options_.empty()) {
        return;
    }
    GameObject& blocker = GameObject::Create("Blocker", &owner->rootCanvas().transform());
    Stretch(EnsureRectTransform(blocker));
    OwnSorting(blocker, kListOrder - 1);
    blocker.AddComponent<Image>().SetColor(Color::Clear());
    blocker.AddComponent<Button>().onClick.AddListener(*this, [this] { Hide(); });
    blocker_ = blocker;

    GameObject& list = GameObject::Create("Dropdown List", &transform());
    RectTransform& listRect = EnsureRectTransform(list);
    listRect.SetAnchors({0, 0}, {1, 0});
    listRect.SetPivot({0.5f, 1});
    listRect.SetSizeDelta({0, itemHeight_ * static_cast<float>(options_.size())});
    listRect.SetAnchoredPosition({0, 0});
    OwnSorting(list, kListOrder);
    list.AddComponent<Image>();
    list_ = list;

    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject& item =
            GameObject::Create(Format("Item {0}: {1}", i, options_[i].text), &list.transform());
        RectTransform& rect = EnsureRectTransform(item);
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({0, itemHeight_});
        rect.SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(i)});
        auto& background = item.AddComponent<Image>();
        background.SetSprite(options_[i].image);
        if (static_cast<int>(i) == value_) {
            background.SetColor({0.8f, 0.8f, 0.8f, 1});
        }
        const int index = static_cast<int>(i);
        item.AddComponent<Button>().onClick.AddListener(*this, [this, index] { Choose(index); });
        GameObject& label = GameObject::Create("Item Label", &item.transform());
        Stretch(EnsureRectTransform(label));
        auto& text = label.AddComponent<Text>();
        text.SetText(options_[i].text);
        text.SetRaycastTarget(false);
        if (const Text* caption = caption_.Get()) {
            text.SetFontSize(caption->fontSize());
            text.SetColor(caption->color());
        }
    }
}

void Dropdown::Hide() {
    Close(list_);
    Close(blocker_);
}

void Dropdown::Choose(int index) {
    Hide();
    SetValue(index);
}

std::vector<GameObject*> Dropdown::ListItems() const {
    std::vector<GameObject*> items;
    if (const GameObject* list = list_.Get()) {
        for (const Transform* child : list->transform().children()) {
            items.push_back(&child->gameObject());
        }
    }
    return items;
}

} // namespace engine
