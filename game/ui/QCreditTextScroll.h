#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/ui/QBaseOverlay.h"

#include <cstdint>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

// The credits roll: one item per line of the "credits" text, made from a template when there is room at
// the bottom, risen each frame and dropped at the top; after the last line has gone the roll starts over.
class QCreditTextScroll : public QBaseOverlay {
public:
    enum class CreditItem : std::int32_t {
        None = 0,
        Heading1 = 1,
        Heading2 = 2,
        Normal = 3,
        GameImage = 4,
        DevImage = 5,
        JQImage = 6,
        HQOImage = 7,
    };

    // What a line's key makes: its kind, and whether a text line is only a spacer.
    struct LineKind {
        CreditItem kind = CreditItem::Normal;
        bool spacer = false;
        bool operator==(const LineKind&) const = default;
    };

    static constexpr const char* CreditsResource = "credits";
    static constexpr const char* TermPrefix = "Credits/";
    // Half of the extra height a text item gets.
    static constexpr float yPadding = 10;

    // Set on the scene object: text templates carry a Text and a Localize, logo templates an image.
    engine::Ref<engine::GameObject> header1Template;
    engine::Ref<engine::GameObject> header2Template;
    engine::Ref<engine::GameObject> normalTextTemplate;
    engine::Ref<engine::GameObject> gameLogoTemplate;
    engine::Ref<engine::GameObject> devLogosTemplate;
    engine::Ref<engine::GameObject> jqLogoTemplate;
    engine::Ref<engine::GameObject> hqoLogoTemplate;
    // Scroller heights per second.
    float scrollSpeed = 0.1f;
    engine::AudioClipRef creditsMusic;

    bool AllowScrolling() const { return allowScrolling_; }
    void SetAllowScrolling(bool allow) { allowScrolling_ = allow; }

    // Lines end at line feeds only; an empty text still holds one empty line.
    static std::vector<std::string> SplitLines(std::string_view text);
    // The first tab-separated field of a line.
    static std::string_view KeyOf(std::string_view line);
    // None for an image key without its kind part.
    static std::optional<LineKind> KindOf(std::string_view key);
    // The space between the newest item (above) and a new one (below).
    static float Gap(CreditItem above, CreditItem below);

    // The items on screen, oldest first.
    std::vector<engine::RectTransform*> Items() const;

    void Start() override;
    void Update() override;
    // Bound to the exit button.
    void ExitCredits();

protected:
    void onEscape() override { ExitCredits(); }

private:
    void convertLine(const std::string& line);
    engine::GameObject* TemplateFor(CreditItem kind) const;
    void ShowTerm(engine::GameObject& item, const std::string& term) const;
    void SizeText(engine::RectTransform& item, bool spacer, const engine::RectTransform& source) const;
    void ClampWidth(engine::RectTransform& item) const;
    void Place(engine::RectTransform& item, CreditItem above, CreditItem below);
    void Rise(float distance);
    void DropOldestAboveTop();
    engine::RectTransform& scroller() const;

    bool allowScrolling_ = false;
    std::list<engine::Ref<engine::RectTransform>> toScroll;
    std::list<std::string> lines;
    std::list<std::string>::const_iterator currentLine = lines.end();
    CreditItem itemAboveNewest = CreditItem::None;
    std::set<std::string, std::less<>> reportedKeys_;
};

} // namespace game
