#pragma once

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/i18n/LanguageNames.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Template;
class Text;
class Transform;
} // namespace engine

namespace game {

class LanguageMenu;

// One language's button: its label in the language's own name and font, and its selected look.
class LanguageButton : public engine::Component {
public:
    engine::Ref<engine::Text> ButtonText; // rich text, may be absent
    engine::Ref<engine::Text> EngineText; // plain text, may be absent
    engine::Ref<engine::GameObject> SelectedBackground;
    engine::Ref<engine::GameObject> UnselectedBackground;
    std::string LanguageName;
    std::string LanguageCode;
    engine::Ref<LanguageMenu> ParentMenu;

    // ButtonText when present, else EngineText; writing sets each one present.
    std::string Text() const;
    void SetText(const std::string& text);
    bool IsCurrentLanguage() const;

    void SetupButton(const std::string& langName, const std::string& langCode, std::string_view fontTerm,
                     LanguageMenu& parentMenu);
    void OnClicked();
    void SetSelected(bool sel);
    // Makes this the current language when the package has it; otherwise nothing changes.
    void SetLanguage() const;
};

// The choice of language: one button per enabled language in rows, a selection, and the change, which
// applies the language, reports it to analytics and raises OnLanguageChosen.
class LanguageMenu : public engine::Component {
public:
    enum class SortType { Loc = 0, Arbitrary = 1, Alphabetical = 2, RandomDeterministic = 3, RandomNondeterministic = 4 };

    // The sorting preset: when set on a menu its values replace the menu's own.
    struct LanguageSorting {
        SortType sortType = SortType::RandomDeterministic;
        int RandomSeed = 2019;
        std::vector<std::string> ArbitraryOrder;
    };

    using LanguageTable = std::vector<engine::LanguageNameEntry>;

    // The fallback names: {"Table": [{"LocalName", "LanguageCode", "AltLanguageCode", "EnglishName"}]}.
    std::shared_ptr<const std::string> FallbackLanguageNames;
    std::shared_ptr<const engine::Template> LanguageButtonTemplate;
    std::shared_ptr<const engine::Template> LanguageHorizontalSectionTemplate;
    engine::Ref<engine::Transform> Container;
    int LanguagesPerRow = 2;
    engine::Ref<engine::Button> SubmitButton;
    std::string ButtonFont;
    engine::Ref<engine::GameObject> Popup;
    bool DoPopup = false;
    bool SubmitOnSelect = false;
    bool DefaultSelectCurrentLanguage = true;
    SortType sortType = SortType::RandomDeterministic;
    int RandomSeed = 2019;
    std::vector<std::string> ArbitraryOrder;
    std::shared_ptr<const LanguageSorting> SortingPreset;
    std::string AnalyticsKey;
    // Given to the ScrollerScaler of each button that has one.
    engine::Ref<engine::RectTransform> ScalerRelativeRect;
    engine::Curve ScalingX = engine::Curve::Linear(1, 1);
    engine::Curve ScalingY = engine::Curve::Linear(1, 1);
    engine::Event<> OnLanguageChosen;
    engine::Event<> OnCloseMenu;

    std::vector<engine::Ref<LanguageButton>> LanguageButtons;
    engine::Ref<LanguageButton> CurrentSelectedLanguage;
    engine::Ref<LanguageButton> previous;

    // A new list in the order of the mode; the input is left alone.
    static std::vector<std::string> SortLanguages(const std::vector<std::string>& inputList, SortType type,
                                                  const std::vector<std::string>& arbitraryOrder, int seed);
    void SpawnButtons();
    void SetSelectedLanguage(LanguageButton* langButton, bool buttonPress);
    void Submit();
    void _Submit();
    void PopupSubmitButton();
    void SelectPrevious();
    void _Cancel() {}
    void ChangeLanguage();
    void CloseMenu() { OnCloseMenu.Raise(); }
    // The language's own name from the fallback table: by code, else by alternative code, ignoring case.
    std::optional<std::string> GetFallbackLocalName(std::string_view langCode);
    void OnTextLinkClicked(std::string_view, std::string_view) {}

    void OnEnable() override;
    void Start() override;

private:
    bool HasSelection(std::string_view what) const;
    void ApplySelection() const;
    void RefreshSubmitButton() const;
    void HidePopup() const;
    engine::Routine ChangeLanguageRoutine();

    std::optional<LanguageTable> FallbackLanguageTable;
};

} // namespace game
