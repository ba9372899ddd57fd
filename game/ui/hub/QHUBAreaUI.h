#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/progression/CatalogueTypes.h"
#include "game/ui/QBaseOverlay.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
class Template;
} // namespace engine

namespace game {

// The hub's controller: five shop pages stacked 1000 units apart, moved one page at a time by the up and
// down buttons; it starts the hub music, fades the scene in and hands out the first treasure when its
// stars are there.
class QHUBAreaUI : public QBaseOverlay {
public:
    using HandleShopChange = void(Shop shop);

    // The page in view; every hub start resets it before its first page scroll.
    static inline Shop CurrentShop = Shop::CritterMaster;
    // Raised once per page scroll with the new page.
    static inline engine::Event<Shop> OnShopChange;

    static constexpr float musicStartDelay = 0.2f;
    static constexpr float loopStartDelay = 6.8666665f;
    static constexpr float pageSpacing = 1000.0f;
    static constexpr float pageScrollTime = 0.25f;
    static constexpr float buttonFadeTime = 0.1f;

    // True once the scene's fade-in has ended; gates the page and tick sounds.
    bool CanPlaySfx = false;
    // The first treasure was handed out on this visit and its notice is owed.
    bool queueTreasureTutorial = false;

    // Set on the scene object.
    std::vector<engine::Ref<engine::RectTransform>> shops;
    engine::Ref<engine::CanvasGroup> scrollUp;
    engine::Ref<engine::CanvasGroup> scrollDown;
    engine::AudioClipRef shopChangeSound;
    engine::AudioClipRef scrollTickSound;
    engine::AudioClipRef equipSound;
    engine::AudioClipRef unequipSound;
    engine::AudioClipRef purchaseSound;
    engine::AudioClipRef repairSound;
    engine::AudioClipRef treasureCollectBuildupSound;
    engine::AudioClipRef treasureCollectSound;
    engine::AudioClipRef hubMusicIntro;
    engine::AudioClipRef hubMusicLoop;
    engine::AudioClipRef hubAmbience;
    std::shared_ptr<const engine::Template> equippedCheckmark;
    std::shared_ptr<const engine::Template> purchasePfx;
    std::shared_ptr<const engine::Template> collectPfx;
    std::string hammerSprite;

    void ScrollUp();
    void ScrollDown();
    void StopHubMusic();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void onEscape() override;

private:
    void scrollTo(int target);
    engine::Routine pageScroll(Shop target);
    void fadeInOnFirstScroll(Shop shop);
    void onFadedIn();
    void startMusic();

    engine::RoutineHandle scrolling_;
};

} // namespace game
