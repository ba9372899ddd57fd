/*
 * Builds the language menu: a column of rows for language buttons, a submit button and, on
 * request, a confirmation popup. Rows and buttons are not made here; the menu receives templates
 * for both and the container to put them in. A small component on that container keeps placing the
 * rows from the top down. Submit goes to the menu, and the popup's answers come back to it too.
 */
#include "game/content/scenes/LanguageMenuLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/UiLayout.h"
#include "game/services/LanguageMenu.h"
#include "game/services/LanguagePopup.h"

namespace game::content {

namespace {

// A row holds two buttons and one gap: 2 * 440 + 30 = 910. The container uses the same width.
constexpr float ButtonWidth = 440;
constexpr float ButtonHeight = 130;
constexpr float RowSpacing = 30;

// Places its rows one under the other from its top, as they are made.
class LanguageRowStack : public engine::Component {
public:
    // Runs every frame because rows can arrive after the menu is built. The step is 130 + 30 =
    // 160, so rows land at 0, -160, -320. A child without a RectTransform is not moved but still
    // uses up a step.
    void LateUpdate() override {
        float y = 0;
        for (engine::Transform* row : transform().children()) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(row)) {
                rect->SetAnchoredPosition({0, y});
            }
            y -= ButtonHeight + RowSpacing;
        }
    }
};

engine::Image& MakeBackground(const std::string& name, engine::Transform& parent, const engine::Color& color) {
    engine::Image& image = MakeFullScreenImage(name, parent, color);
    image.SetRaycastTarget(false);
    return image;
}

// The recipe captures nothing and works only on the root it is given, so each button gets its own
// backgrounds, label and handler.
std::shared_ptr<const engine::Template> ButtonTemplate() {
    return std::make_shared<engine::Template>("Language Button", [](engine::GameObject& root) {
        engine::EnsureRectTransform(root).SetSizeDelta({ButtonWidth, ButtonHeight});
        engine::Image& face = root.AddComponent<engine::Image>();
        // The invisible face is what receives the press, since both backgrounds have raycasts off.
        face.SetColor(engine::Color(0, 0, 0, 0));
        auto& button = root.AddComponent<LanguageButton>();
        button.UnselectedBackground = &MakeBackground("Unselected", root.transform(), engine::Color::FromBytes(70, 80, 100)).gameObject();
        button.SelectedBackground = &MakeBackground("Selected", root.transform(), engine::Color::FromBytes(245, 190, 60)).gameObject();
        // Only the chosen language shows the selected look.
        button.SelectedBackground->SetActive(false);
        // Made after the backgrounds so that the text is drawn over them.
        engine::Text& label = MakeTermText("Label", root.transform(), "", 52, false);
        label.SetColor(engine::Color::FromBytes(250, 250, 245));
        button.ButtonText = &label;
        engine::Button& press = root.AddComponent<engine::Button>();
        press.SetTargetGraphic(&face);
        engine::Ref<LanguageButton> pressed = &button;
        press.onClick.AddListener([pressed] {
            if (pressed) {
                pressed->OnClicked();
            }
        });
    });
}

std::shared_ptr<const engine::Template> RowTemplate() {
    return std::make_shared<engine::Template>("Language Row", [](engine::GameObject& root) {
        engine::RectTransform& rect = engine::EnsureRectTransform(root);
        // Anchor and pivot are both at the top centre, so the y set by the row stack is the
        // distance below the container's top edge.
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({2 * ButtonWidth + RowSpacing, ButtonHeight});
        auto& layout = root.AddComponent<engine::HorizontalLayoutGroup>();
        layout.SetSpacing(RowSpacing);
        layout.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    });
}

} // namespace

LanguageMenu& MakeLanguageMenu(engine::Transform& parent, bool askFirst) {
    engine::GameObject& root = engine::GameObject::Create("Language Menu", &parent);
    engine::RectTransform& rootRect = engine::EnsureRectTransform(root);
    // Anchors at opposite corners with no extra size make the menu as large as its parent.
    rootRect.SetAnchors({0, 0}, {1, 1});
    rootRect.SetSizeDelta({0, 0});
    auto& menu = root.AddComponent<LanguageMenu>();

    engine::GameObject& container = engine::GameObject::Create("Languages", &root.transform());
    engine::RectTransform& containerRect = engine::EnsureRectTransform(container);
    // Seven rows fit in this height: 7 * 130 + 6 * 30 = 1090. An eighth would reach 1250 and run
    // past the bottom towards the submit button.
    containerRect.SetSizeDelta({2 * ButtonWidth + RowSpacing, 1100});
    containerRect.SetAnchoredPosition({0, 120});
    container.AddComponent<LanguageRowStack>();

    engine::Ref<LanguageMenu> submitting = &menu;
    engine::Button& submit = MakeButton("Submit Language", root.transform(), "Menus/Submit", 0, -620, [submitting] {
        if (submitting) {
            submitting->Submit();
        }
    });

    menu.FallbackLanguageNames = engine::Resources::Load<std::string>(LanguageNamesResource);
    menu.LanguageButtonTemplate = ButtonTemplate();
    menu.LanguageHorizontalSectionTemplate = RowTemplate();
    menu.Container = &container.transform();
    menu.SubmitButton = &submit;
    menu.AnalyticsKey = "language";
    // Without the question, Popup and DoPopup are left as the menu component sets them.
    if (askFirst) {
        engine::GameObject& question = engine::GameObject::Create("Language Popup", &root.transform());
        // Switched off before the popup component is added, so the component starts on an inactive
        // object.
        question.SetActive(false);
        auto& popup = question.AddComponent<LanguagePopup>();
        popup.OnConfirm.AddCallback(&popup, [submitting] {
            if (submitting) {
                submitting->PopupSubmitButton();
            }
        });
        // Cancelling calls SelectPrevious on the menu, whereas confirming goes on to
        // PopupSubmitButton.
        popup.OnCancel.AddCallback(&popup, [submitting] {
            if (submitting) {
                submitting->SelectPrevious();
            }
        });
        menu.Popup = &question;
        menu.DoPopup = true;
    }
    return menu;
}

} // namespace game::content
