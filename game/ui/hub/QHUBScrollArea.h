#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/progression/CatalogueTypes.h"
#include "game/ui/hub/QDragEventHandler.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace engine

namespace game {

class QHUBAreaUI;

// The carousel of a hub page: a scroll view of item tiles whose tile nearest the centre is the focused one,
// scaled up, and drives the page's name and buttons. Each page is a subclass.
class QHUBScrollArea : public engine::Component, public QDragReceiver {
public:
    // The treasure whose arrival rebuilds the page (values equal the treasures they name).
    enum class AdditionalContentTreasure : std::int32_t { ChestOHats = 4, CritterCodex = 6, GlitchChip = 9, None = 10 };

    static constexpr const char* EquippedIconTag = "HubEquippedIcon";
    static constexpr float snapTime = 0.2f;
    static constexpr float tweenTime = 0.1f;

    // Set on the scene object.
    float itemSpacingModifier = 1;
    engine::Ref<engine::ScrollRect> scrollRect;
    bool snapToCenter = false;
    engine::Ref<QHUBAreaUI> hubAreaController;
    bool scaleUpFocusedItem = true;
    bool usesCheckmarks = true;
    engine::Ref<engine::Text> shopTitle;
    engine::Ref<engine::GameObject> unfocusedDimmer;
    AdditionalContentTreasure AdditionalContentRequirement = AdditionalContentTreasure::None;

    engine::Ref<engine::RectTransform> scrollRectContentArea;
    std::vector<engine::Ref<engine::GameObject>> content;
    int contentLength = 0;
    engine::Ref<engine::Transform> currentFocused;
    std::vector<engine::Ref<engine::Transform>> currentEquipped;
    float axisLength = 0;
    engine::Vector3 focusScale{1.35f, 1.35f, 1.35f};
    engine::Vector3 unfocusScale{0.95f, 0.95f, 0.95f};
    int prevIndex = -1;
    engine::RoutineHandle snapToDiscreteRoutine;

    // The focus index: the scroll position times (tiles - 1), a half going to the even neighbour, clamped.
    int getIndex() const;
    static int FocusIndex(float position, int tiles);
    int currentItemCount() const { return static_cast<int>(content.size()); }
    bool vertical() const;
    float normalizedPosition() const;
    void setNormalizedPosition(float position);
    // Scrolls to a tile at one normalised unit per second.
    void autoScrollToItem(int index);

    void playPurchaseEffects(float yOffset);
    void playEquipEffects(bool& justPlayedPurchaseSound);
    void playUnequipSound();
    void addEquippedCheckmarkToItem(engine::Transform* item);
    void removeEquippedCheckmarkFromItem(engine::Transform* item);

    void spaceOutContentArea();
    void setCheckmarksAndPosition();

    void onShopChange(Shop shop);
    void onCoinChange(std::int32_t value);
    void onDrag() override;
    void onDragEnded() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    virtual void onTreasureUnlocked(Treasure treasure);
    virtual void onIndexChanged() {}
    virtual void onFocused(bool focused) { (void)focused; }
    // Builds the tiles under the content area from the template (the page's own when none) and fills content.
    virtual void populateContent(engine::RectTransform* tileTemplate) = 0;
    virtual int initialPosition() const = 0;
    virtual float childMaxSize() const = 0;
    virtual Shop shop() const = 0;

protected:
    // The position on the scroll axis of a tile; 0 for a carousel of fewer than two tiles.
    float positionOf(int index) const;
    // contentLength, the spacing and the axis length, after a fill.
    void measureContent();
    // Detaches and destroys a tile.
    static void destroyTile(engine::GameObject* tile);
    // Plays a hub clip at volume 1, pitch 1.
    static void playClip(const engine::AudioClipRef& clip, float volume = 1.0f, float pitch = 1.0f);
    void subscribe();
    void unsubscribe();

private:
    engine::Routine snapToDiscrete();
    void markNextFrame(int entry);
};

} // namespace game
