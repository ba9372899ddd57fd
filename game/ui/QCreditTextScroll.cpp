#include "game/ui/QCreditTextScroll.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

using CreditItem = QCreditTextScroll::CreditItem;

constexpr int kKinds = 8;
constexpr float kMaxWidthShare = 0.8f;
constexpr float kMusicVolume = 0.25f;

// Rows: the kind above; columns: the kind below, both by their numbers (None only ever above).
constexpr std::array<std::array<float, kKinds>, kKinds> kGaps{{
    {0, 0, 0, 0, 0, 0, 0, 0},           // None
    {0, 100, 100, 10, 100, 50, 100, 100}, // Heading1
    {0, 50, 50, 10, 50, 50, 50, 50},    // Heading2
    {0, 150, 70, 0, 0, 0, 0, 0},        // Normal
    {0, 100, 100, 100, 100, 100, 100, 100}, // GameImage
    {0, 100, 100, 100, 100, 100, 100, 100}, // DevImage
    {0, 100, 100, 100, 100, 100, 100, 100}, // JQImage
    {0, 100, 100, 100, 100, 100, 100, 100}, // HQOImage
}};

bool Has(std::string_view key, std::string_view part) {
    return key.find(part) != std::string_view::npos;
}

bool IsImage(CreditItem kind) {
    return kind == CreditItem::GameImage || kind == CreditItem::DevImage || kind == CreditItem::JQImage ||
           kind == CreditItem::HQOImage;
}

// A translation that shows something: the current language's, else the base language's.
bool HasTranslation(const std::string& term) {
    if (auto text = engine::Localization::TryTranslate(term); text && !text->empty()) {
        return true;
    }
    const auto& languages = engine::Localization::Languages();
    if (languages.empty()) {
        return false;
    }
    const auto base = engine::Localization::TryTranslate(term, languages.front().name);
    return base && !base->empty();
}

float CentreY(const engine::RectTransform& item) {
    return item.anchoredPosition().y;
}

} // namespace

std::vector<std::string> QCreditTextScroll::SplitLines(std::string_view text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            result.emplace_back(text.substr(start));
            return result;
        }
        result.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view QCreditTextScroll::KeyOf(std::string_view line) {
    return line.substr(0, line.find('\t'));
}

std::optional<QCreditTextScroll::LineKind> QCreditTextScroll::KindOf(std::string_view key) {
    if (Has(key, "_image")) {
        if (Has(key, "_game")) {
            return LineKind{CreditItem::GameImage};
        }
        if (Has(key, "_dev")) {
            return LineKind{CreditItem::DevImage};
        }
        if (Has(key, "_hqo")) {
            return LineKind{CreditItem::HQOImage};
        }
        if (Has(key, "_jq")) {
            return LineKind{CreditItem::JQImage};
        }
        return std::nullopt;
    }
    if (Has(key, "_h1")) {
        return LineKind{CreditItem::Heading1};
    }
    if (Has(key, "_h2")) {
        return LineKind{CreditItem::Heading2};
    }
    return LineKind{CreditItem::Normal, Has(key, "_space")};
}

float QCreditTextScroll::Gap(CreditItem above, CreditItem below) {
    const auto row = static_cast<std::size_t>(above);
    const auto column = static_cast<std::size_t>(below);
    if (row >= kGaps.size() || column >= kGaps.size()) {
        return 0;
    }
    return kGaps[row][column];
}

std::vector<engine::RectTransform*> QCreditTextScroll::Items() const {
    std::vector<engine::RectTransform*> items;
    for (const auto& item : toScroll) {
        if (item) {
            items.push_back(item.Get());
        }
    }
    return items;
}

engine::RectTransform& QCreditTextScroll::scroller() const {
    return engine::EnsureRectTransform(gameObject());
}

void QCreditTextScroll::Start() {
    QBaseOverlay::Start();
    lines.clear();
    if (engine::Resources::Exists<std::string>(CreditsResource)) {
        for (std::string& line : SplitLines(*engine::Resources::Load<std::string>(CreditsResource))) {
            lines.push_back(std::move(line));
        }
    } else {
        engine::Log::Error(engine::Format("The credits text \"{0}\" is missing; the roll stays empty", CreditsResource));
    }
    currentLine = lines.begin();
    if (!creditsMusic) {
        engine::Log::Warning("The credits have no music clip; the roll runs silent");
        return;
    }
    if (auto music = QAudioManager::CreateAndPlayMusic(0, creditsMusic, kMusicVolume, 1, 0)) {
        music->SetLoop(true);
    }
}

void QCreditTextScroll::Update() {
    QBaseOverlay::Update();
    if (allowScrolling_) {
        const float halfHeight = scroller().size().y / 2;
        const bool roomBelow = toScroll.empty() || !toScroll.back() || CentreY(*toScroll.back()) > -halfHeight;
        if (roomBelow && currentLine != lines.end()) {
            const std::string& line = *currentLine;
            ++currentLine;
            convertLine(line);
        }
        Rise(scroller().size().y * scrollSpeed * engine::Time::deltaTime());
    }
    DropOldestAboveTop();
}

void QCreditTextScroll::ExitCredits() {
    GoToTitle();
    PlayUISfx(KXUISfx::ButtonBackward);
}

engine::GameObject* QCreditTextScroll::TemplateFor(CreditItem kind) const {
    switch (kind) {
    case CreditItem::Heading1:
        return header1Template.Get();
    case CreditItem::Heading2:
        return header2Template.Get();
    case CreditItem::Normal:
        return normalTextTemplate.Get();
    case CreditItem::GameImage:
        return gameLogoTemplate.Get();
    case CreditItem::DevImage:
        return devLogosTemplate.Get();
    case CreditItem::JQImage:
        return jqLogoTemplate.Get();
    case CreditItem::HQOImage:
        return hqoLogoTemplate.Get();
    case CreditItem::None:
        break;
    }
    return nullptr;
}

void QCreditTextScroll::convertLine(const std::string& line) {
    const std::string key(KeyOf(line));
    const std::optional<LineKind> kind = KindOf(key);
    engine::GameObject* source = kind ? TemplateFor(kind->kind) : nullptr;
    if (source == nullptr) {
        // Outside the format, or no template for it in this scene: the line shows nothing.
        if (reportedKeys_.insert(key).second) {
            engine::Log::Warning(engine::Format(kind ? "The credits line \"{0}\" has no template; skipped"
                                                     : "The credits image \"{0}\" names no logo; skipped",
                                                key));
        }
        return;
    }
    const CreditItem above = itemAboveNewest;
    engine::GameObject& made = engine::Instantiate(*source, &transform());
    made.SetActive(true);
    engine::RectTransform& item = engine::EnsureRectTransform(made);
    itemAboveNewest = kind->kind;
    if (!IsImage(kind->kind)) {
        ShowTerm(made, TermPrefix + key);
        SizeText(item, kind->spacer, engine::EnsureRectTransform(*source));
    }
    ClampWidth(item);
    Place(item, above, kind->kind);
    toScroll.emplace_back(&item);
}

void QCreditTextScroll::ShowTerm(engine::GameObject& item, const std::string& term) const {
    const bool found = HasTranslation(term);
    if (auto* localize = item.GetComponent<engine::Localize>()) {
        localize->SetTerm(found ? term : std::string(engine::Localize::kNoTerm));
    }
    auto* text = item.GetComponent<engine::Text>();
    if (text != nullptr && !found) {
        text->SetText({});
    } else if (text != nullptr && item.GetComponent<engine::Localize>() == nullptr) {
        text->SetText(engine::Localization::Translate(term));
    }
}

void QCreditTextScroll::SizeText(engine::RectTransform& item, bool spacer, const engine::RectTransform& source) const {
    const float extra = 2 * yPadding;
    engine::Vector2 size = source.size();
    if (spacer) {
        size.y += extra;
    } else if (const auto* text = item.GetComponent<engine::Text>()) {
        size = text->GetPreferredValues(scroller().size().x);
        size.y += extra;
    }
    item.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
    item.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
}

void QCreditTextScroll::ClampWidth(engine::RectTransform& item) const {
    const float widest = kMaxWidthShare * scroller().size().x;
    if (item.size().x <= widest) {
        return;
    }
    item.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, widest);
    // A narrower text wraps onto more lines; its height follows, so it never runs into its neighbours.
    if (const auto* text = item.GetComponent<engine::Text>(); text != nullptr && !text->text().empty()) {
        item.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, text->GetPreferredValues(widest).y + 2 * yPadding);
    }
}

void QCreditTextScroll::Place(engine::RectTransform& item, CreditItem above, CreditItem below) {
    const float gap = Gap(above, below);
    const float half = item.size().y / 2;
    engine::RectTransform* newest = toScroll.empty() ? nullptr : toScroll.back().Get();
    const float y = newest != nullptr ? CentreY(*newest) - newest->size().y / 2 - half - gap
                                      : -scroller().size().y / 2 - half - gap;
    item.SetAnchoredPosition({0, y});
}

void QCreditTextScroll::Rise(float distance) {
    for (const auto& item : toScroll) {
        if (item) {
            const engine::Vector2 at = item->anchoredPosition();
            item->SetAnchoredPosition({at.x, at.y + distance});
        }
    }
}

void QCreditTextScroll::DropOldestAboveTop() {
    // Items destroyed from outside leave the roll.
    toScroll.remove_if([](const engine::Ref<engine::RectTransform>& item) { return !item; });
    if (toScroll.empty()) {
        return;
    }
    engine::RectTransform& oldest = *toScroll.front();
    if (CentreY(oldest) - oldest.size().y / 2 <= scroller().size().y / 2) {
        return;
    }
    toScroll.pop_front();
    engine::Destroy(oldest.gameObject());
    if (toScroll.empty()) {
        currentLine = lines.begin();
    }
}

} // namespace game
