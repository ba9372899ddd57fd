/*
 * Builds the language choice and carries a pick through to the change. Start spawns the buttons in
 * the chosen order, and each button keeps its name, code and menu from SetupButton. A press goes
 * from the button to SetSelectedLanguage, which moves the highlight and may submit at once. Submit
 * then either shows the question or starts the routine that sets the language, tracks it and
 * raises the event. These steps share the current and previous selection, and a change is applied
 * only after a check that something is selected.
 */
#include "game/services/LanguageMenu.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/RightToLeft.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/ScrollerScaler.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace game {
namespace {

using SortType = LanguageMenu::SortType;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // unsigned char parameters keep bytes above 127 valid for std::tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

int PositionIn(const std::vector<std::string>& order, const std::string& name) {
    const auto it = std::find(order.begin(), order.end(), name);
    // A name that is not in the order gets -1, so it sorts ahead of the listed ones.
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// Fisher-Yates from the end on the engine's random source, then English is moved off the front.
void Shuffle(std::vector<std::string>& languages) {
    // An empty list would make size() - 1 wrap around, and a single entry has no second place to
    // swap English into.
    if (languages.size() < 2) {
        return;
    }
    for (std::size_t i = languages.size() - 1; i >= 1; --i) {
        // The + 1 lets j equal i, so an entry can also stay where it is.
        const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
        std::swap(languages[i], languages[j]);
    }
    if (EqualsIgnoringCase(languages[0], "English") || EqualsIgnoringCase(languages[0], "en")) {
        std::swap(languages[0], languages[1]);
    }
}

} // namespace

std::string LanguageButton::Text() const {
    if (ButtonText) {
        return ButtonText->text();
    }
    return EngineText ? EngineText->text() : std::string();
}

void LanguageButton::SetText(const std::string& text) {
    if (ButtonText) {
        ButtonText->SetText(text);
    }
    if (EngineText) {
        EngineText->SetText(text);
    }
}

bool LanguageButton::IsCurrentLanguage() const {
    return engine::Localization::CurrentLanguage() == LanguageName;
}

void LanguageButton::SetupButton(const std::string& langName, const std::string& langCode, std::string_view fontTerm,
                                 LanguageMenu& parentMenu) {
    // The label falls back in steps: the LocalName term in that language, then the menu's fallback
    // table by code, then the plain language name.
    if (auto own = engine::Localization::TryTranslate("LocalName", langName)) {
        SetText(engine::Localization::IsRightToLeft(langName) ? engine::FixRightToLeft(*own) : *own);
    } else if (auto fallback = parentMenu.GetFallbackLocalName(langCode)) {
        SetText(*fallback);
    } else {
        SetText(langName);
    }
    if (ButtonText && !fontTerm.empty()) {
        // Without a translated font for this language the button keeps the font of its template.
        if (auto font = engine::Localization::TryTranslate(fontTerm, langName)) {
            ButtonText->SetFont(*font);
        }
    }
    LanguageName = langName;
    LanguageCode = langCode;
    ParentMenu = &parentMenu;
}

void LanguageButton::OnClicked() {
    if (ParentMenu) {
        ParentMenu->SetSelectedLanguage(this, true);
    }
}

void LanguageButton::SetSelected(bool sel) {
    if (SelectedBackground) {
        SelectedBackground->SetActive(sel);
    }
    if (UnselectedBackground) {
        UnselectedBackground->SetActive(!sel);
    }
}

void LanguageButton::SetLanguage() const {
    // Both look-ups must find the code before anything changes; if either fails, the warning is
    // logged and the current language stays.
    const bool known = engine::Localization::LanguageForCode(LanguageCode, false, true).has_value();
    if (!known || !engine::Localization::LanguageForCode(LanguageCode, true, false)) {
        engine::Log::Warning(engine::Format("Language menu: no language has the code \"{0}\"; it stays", LanguageCode));
        return;
    }
    engine::Localization::SetLanguageByCode(LanguageCode);
}

std::vector<std::string> LanguageMenu::SortLanguages(const std::vector<std::string>& inputList, SortType type,
                                                     const std::vector<std::string>& arbitraryOrder, int seed) {
    std::vector<std::string> sorted = inputList;
    switch (type) {
    case SortType::Arbitrary:
        // With the order French, German, the input German, Spanish, French gets positions 1, -1, 0
        // and comes out as Spanish, French, German. The stable sort leaves unlisted names in their
        // input order.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
            return PositionIn(arbitraryOrder, a) < PositionIn(arbitraryOrder, b);
        });
        break;
    case SortType::Alphabetical:
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            // The language codes are compared, not the names, so a language coded "de" comes
            // before one coded "en" whatever they are called.
            return engine::Localization::CodeOf(a) < engine::Localization::CodeOf(b);
        });
        break;
    case SortType::RandomDeterministic:
        // Seeding right before the shuffle makes the same seed and the same input give the same
        // order each time.
        engine::Random::InitState(static_cast<std::uint32_t>(seed));
        Shuffle(sorted);
        break;
    case SortType::RandomNondeterministic:
        Shuffle(sorted);
        break;
    case SortType::Loc:
        break;
    }
    return sorted;
}

void LanguageMenu::Start() {
    SpawnButtons();
}

void LanguageMenu::SpawnButtons() {
    LanguageButtons.clear();
    if (!LanguageButtonTemplate || !LanguageHorizontalSectionTemplate || !Container) {
        engine::Log::Error("Language menu: a button or row template, or the container, is missing; no buttons");
        // Clearing the selection also makes the submit button non-interactable, as there is
        // nothing to choose from.
        SetSelectedLanguage(nullptr, false);
        return;
    }
    const LanguageSorting own{sortType, RandomSeed, ArbitraryOrder};
    const LanguageSorting& sorting = SortingPreset ? *SortingPreset : own;
    const std::vector<std::string> languages = SortLanguages(engine::Localization::LanguageNames(), sorting.sortType,
                                                             sorting.ArbitraryOrder, sorting.RandomSeed);
    engine::Transform* row = nullptr;
    int inRow = 0;
    LanguageButton* current = nullptr;
    for (const std::string& language : languages) {
        // A new row starts at the first language and whenever the current one is full: five
        // languages at two per row give rows of 2, 2 and 1, and the loop below adds one
        // placeholder to the last.
        if (row == nullptr || inRow >= LanguagesPerRow) {
            row = &engine::Instantiate(*LanguageHorizontalSectionTemplate, Container.Get()).transform();
            inRow = 0;
        }
        engine::GameObject& made = engine::Instantiate(*LanguageButtonTemplate, row);
        ++inRow;
        if (auto* scaler = made.GetComponent<ScrollerScaler>()) {
            scaler->ScrollViewport = ScalerRelativeRect;
            scaler->X = ScalingX;
            scaler->Y = ScalingY;
        }
        auto* button = made.GetComponent<LanguageButton>();
        if (button == nullptr) {
            engine::Log::Error("Language menu: the button template has no LanguageButton");
            continue;
        }
        button->SetupButton(language, engine::Localization::CodeOf(language), ButtonFont, *this);
        LanguageButtons.emplace_back(button);
        // The match is only remembered here and selected after the loop, once the whole list
        // exists.
        if (DefaultSelectCurrentLanguage && language == engine::Localization::CurrentLanguage()) {
            current = button;
        }
    }
    // A short last row keeps the columns of the others.
    while (row != nullptr && row->childCount() < LanguagesPerRow) {
        engine::EnsureRectTransform(engine::GameObject::Create("Dummy", row));
    }
    // Passing false keeps this initial selection from submitting itself when SubmitOnSelect is
    // set.
    SetSelectedLanguage(current, false);
}

// Enabling the menu again drops a pick that was never submitted: the highlight and the selection
// return to the language in use, or to none if no button matches it.
void LanguageMenu::OnEnable() {
    if (DefaultSelectCurrentLanguage) {
        LanguageButton* current = nullptr;
        for (const engine::Ref<LanguageButton>& button : LanguageButtons) {
            if (!button) {
                continue;
            }
            const bool isCurrent = button->IsCurrentLanguage();
            // Each button is set here because SetSelectedLanguage touches only the old and new
            // selection, and returns early when the selection is unchanged.
            button->SetSelected(isCurrent);
            if (isCurrent) {
                current = button.Get();
            }
        }
        SetSelectedLanguage(current, false);
    }
    HidePopup();
}

// Null clears the selection but leaves the button backgrounds and the previous selection as they
// are. Otherwise the old button is unmarked and remembered, and the new one is marked.
void LanguageMenu::SetSelectedLanguage(LanguageButton* langButton, bool buttonPress) {
    if (langButton == nullptr) {
        CurrentSelectedLanguage = nullptr;
        RefreshSubmitButton();
        return;
    }
    // Pressing the selected button again does nothing, so it neither submits a second time nor
    // overwrites the previous selection with itself.
    if (CurrentSelectedLanguage.Get() == langButton) {
        return;
    }
    previous = CurrentSelectedLanguage;
    if (previous) {
        previous->SetSelected(false);
    }
    CurrentSelectedLanguage = langButton;
    langButton->SetSelected(true);
    RefreshSubmitButton();
    if (buttonPress && SubmitOnSelect) {
        Submit();
    }
}

// Goes back a single step: after picking A and then B, the first call restores A and a second one
// leaves nothing selected, since the remembered button is used up.
void LanguageMenu::SelectPrevious() {
    if (CurrentSelectedLanguage) {
        CurrentSelectedLanguage->SetSelected(false);
    }
    CurrentSelectedLanguage = previous;
    if (CurrentSelectedLanguage) {
        CurrentSelectedLanguage->SetSelected(true);
    }
    previous = nullptr;
    RefreshSubmitButton();
    HidePopup();
}

void LanguageMenu::Submit() {
    if (!HasSelection("submit")) {
        return;
    }
    // The question is asked only for a real change of language with a popup at hand; otherwise the
    // submit goes straight through.
    if (!DoPopup || !Popup || CurrentSelectedLanguage->IsCurrentLanguage()) {
        _Submit();
        return;
    }
    Popup->SetActive(true);
}

void LanguageMenu::_Submit() {
    if (!HasSelection("change")) {
        return;
    }
    if (DoPopup) {
        HidePopup();
    }
    StartRoutine(ChangeLanguageRoutine());
}

// Either answer of the question hides it, so the next submit asks again.
void LanguageMenu::PopupSubmitButton() {
    HidePopup();
    // The selection is not checked here because the routine does that itself before applying it.
    StartRoutine(ChangeLanguageRoutine());
}

void LanguageMenu::ChangeLanguage() {
    if (!HasSelection("change")) {
        return;
    }
    ApplySelection();
    OnLanguageChosen.Raise();
}

// Does the same as ChangeLanguage, but waits for the end of the frame between applying the
// language and telling the listeners.
engine::Routine LanguageMenu::ChangeLanguageRoutine() {
    if (!HasSelection("change")) {
        co_return;
    }
    ApplySelection();
    co_await engine::EndOfFrame();
    OnLanguageChosen.Raise();
}

// Callers must have passed HasSelection first, as the selection is dereferenced without a check.
void LanguageMenu::ApplySelection() const {
    CurrentSelectedLanguage->SetLanguage();
    AnalyticsController::TrackLanguage(AnalyticsKey);
}

bool LanguageMenu::HasSelection(std::string_view what) const {
    if (CurrentSelectedLanguage) {
        return true;
    }
    engine::Log::Warning(engine::Format("Language menu: no language is selected; nothing to {0}", what));
    return false;
}

void LanguageMenu::RefreshSubmitButton() const {
    if (SubmitButton) {
        SubmitButton->SetInteractable(static_cast<bool>(CurrentSelectedLanguage));
    }
}

void LanguageMenu::HidePopup() const {
    if (Popup) {
        Popup->SetActive(false);
    }
}

std::optional<std::string> LanguageMenu::GetFallbackLocalName(std::string_view langCode) {
    // The names are parsed on first use and kept. With none set an empty table is stored, so the
    // warning appears once per menu and not for each button.
    if (!FallbackLanguageTable) {
        if (FallbackLanguageNames) {
            FallbackLanguageTable = engine::ParseLanguageNames(*FallbackLanguageNames, "FallbackLanguageNames");
        } else {
            engine::Log::Warning("Language menu: no fallback language names are set");
            FallbackLanguageTable.emplace();
        }
    }
    // All main codes are tried before any alternative one, so an entry whose main code matches
    // wins even over an earlier entry with the same alternative code.
    for (const engine::LanguageNameEntry& entry : *FallbackLanguageTable) {
        if (entry.languageCode && EqualsIgnoringCase(*entry.languageCode, langCode)) {
            return entry.localName;
        }
    }
    for (const engine::LanguageNameEntry& entry : *FallbackLanguageTable) {
        if (entry.altLanguageCode && EqualsIgnoringCase(*entry.altLanguageCode, langCode)) {
            return entry.localName;
        }
    }
    return std::nullopt;
}

} // namespace game
