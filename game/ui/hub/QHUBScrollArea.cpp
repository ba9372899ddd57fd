/*
 * Turns a scroll view into a carousel with one focused tile. The normalized scroll position
 * decides the focus: getIndex rounds it to a tile number, and Update compares that with prevIndex
 * and tells the derived page when it changes. Drags, the snap routine and autoScrollToItem all
 * move the position, so a drag stops the other two before it takes over. Derived pages fill
 * content, and after a refill measureContent and setCheckmarksAndPosition must run in that order.
 */
#include "game/ui/hub/QHUBScrollArea.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/QRoutine.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/hub/QHUBAreaUI.h"
#include "game/ui/hub/HubColours.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr engine::Vector3 kPunch{0.3f, 0.3f, 0.3f};
constexpr float kPunchTime = 0.75f;
constexpr engine::Vector3 kMarkPosition{95.0f, 49.0f, 0.0f};

} // namespace

void QHUBScrollArea::Awake() {
    if (scrollRect) {
        scrollRectContentArea = scrollRect->content();
    }
}

// The order matters: measuring needs the tiles, and the start position needs their number. The
// page may start after the hub has raised its first change, so the current shop is applied by hand
// at the end.
void QHUBScrollArea::Start() {
    if (!scrollRectContentArea && scrollRect) {
        scrollRectContentArea = scrollRect->content();
    }
    populateContent(nullptr);
    measureContent();
    subscribe();
    currentEquipped.emplace_back();
    setCheckmarksAndPosition();
    onIndexChanged();
    onShopChange(QHUBAreaUI::CurrentShop);
}

// The shop event is static and outlives the page, so a subscription left behind would call into a
// destroyed object.
void QHUBScrollArea::OnDestroy() {
    unsubscribe();
}

void QHUBScrollArea::subscribe() {
    QHUBAreaUI::OnShopChange.Add(this, &QHUBScrollArea::onShopChange);
    PlayerManager::OnCoinChange.Add(this, &QHUBScrollArea::onCoinChange);
    PlayerManager::OnTreasureUnlocked.Add(this, &QHUBScrollArea::onTreasureUnlocked);
}

void QHUBScrollArea::unsubscribe() {
    QHUBAreaUI::OnShopChange.RemoveAll(this);
    PlayerManager::OnCoinChange.RemoveAll(this);
    PlayerManager::OnTreasureUnlocked.RemoveAll(this);
}

bool QHUBScrollArea::vertical() const {
    return scrollRect && scrollRect->vertical();
}

float QHUBScrollArea::normalizedPosition() const {
    if (!scrollRect) {
        return 0;
    }
    return vertical() ? scrollRect->verticalNormalizedPosition() : scrollRect->horizontalNormalizedPosition();
}

void QHUBScrollArea::setNormalizedPosition(float position) {
    if (!scrollRect) {
        return;
    }
    if (vertical()) {
        scrollRect->SetVerticalNormalizedPosition(position);
    } else {
        scrollRect->SetHorizontalNormalizedPosition(position);
    }
}

// Fewer than two tiles have no span to divide: they sit at 0.
int QHUBScrollArea::getIndex() const {
    return FocusIndex(normalizedPosition(), currentItemCount());
}

// With 5 tiles, 0.6 becomes 2.4 and gives tile 2. Scrolling past an end can put the position
// outside 0 to 1; the clamp turns 1.2, which rounds to 5, back to 4.
int QHUBScrollArea::FocusIndex(float position, int tiles) {
    if (tiles < 2) {
        return 0;
    }
    const float scaled = position * static_cast<float>(tiles - 1);
    const int index = static_cast<int>(std::nearbyint(scaled));
    return std::clamp(index, 0, tiles - 1);
}

// The inverse of FocusIndex: tile 3 of 5 sits at 3 / 4 = 0.75.
float QHUBScrollArea::positionOf(int index) const {
    const int n = currentItemCount();
    if (n < 2) {
        return 0;
    }
    return std::clamp(static_cast<float>(index) / static_cast<float>(n - 1), 0.0f, 1.0f);
}

void QHUBScrollArea::Update() {
    const int index = getIndex();
    if (index == prevIndex) {
        return;
    }
    prevIndex = index;
    onIndexChanged();
    if (!scaleUpFocusedItem) {
        return;
    }
    if (hubAreaController && hubAreaController->CanPlaySfx) {
        playClip(hubAreaController->scrollTickSound, 0.7f, 1.3f);
    }
    engine::RectTransform* area = scrollRect ? scrollRect->content() : nullptr;
    if (area == nullptr) {
        return;
    }
    // Children are matched to tiles by position, so the content area must hold the tiles alone and
    // in order. This is also where currentFocused is set, which the purchase and equip effects
    // need.
    for (int j = 0; j < area->childCount(); ++j) {
        engine::Transform& child = *area->GetChild(j);
        engine::tween::DOScale(child, j == index ? focusScale : unfocusScale, tweenTime)
            .SetEase(engine::tween::Ease::InOutSine);
        if (j == index) {
            currentFocused = &child;
        }
    }
}

void QHUBScrollArea::onShopChange(Shop changed) {
    const bool focused = changed == shop();
    if (scrollRect) {
        scrollRect->SetEnabled(focused);
    }
    if (shopTitle) {
        shopTitle->SetColor(focused ? hub::ActiveText : hub::InactiveText);
    }
    if (unfocusedDimmer) {
        unfocusedDimmer->SetActive(!focused);
    }
    onFocused(focused);
    if (focused) {
        onIndexChanged();
    }
}

// The amount is ignored: the page redraws its focused entry, as a new balance can change what is
// affordable.
void QHUBScrollArea::onCoinChange(std::int32_t) {
    onIndexChanged();
}

// The player's finger wins: an automatic scroll or a running snap would pull the position back.
void QHUBScrollArea::onDrag() {
    if (scrollRect) {
        engine::tween::KillTweensOf(*scrollRect);
    }
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), snapToDiscreteRoutine);
}

void QHUBScrollArea::onDragEnded() {
    if (snapToCenter) {
        EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), snapToDiscreteRoutine);
        snapToDiscreteRoutine = StartRoutine(snapToDiscrete());
    }
}

engine::Routine QHUBScrollArea::snapToDiscrete() {
    // Waits for a fling to slow down, so the snap picks the tile where it is coming to rest. With
    // an axis length of 2000 the limit is a speed of 100.
    while (scrollRect && std::fabs(scrollRect->velocity().x) > axisLength / 20.0f) {
        co_await engine::NextFrame{};
    }
    const float start = normalizedPosition();
    const float target = positionOf(getIndex());
    // The snap takes over from the fling's last speed.
    if (scrollRect) {
        scrollRect->SetVelocity({});
    }
    float timer = 0;
    do {
        setNormalizedPosition(start + (target - start) * std::min(timer / snapTime, 1.0f));
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    } while (timer <= snapTime);
    // The loop ends once timer passes snapTime without writing that last step, so the exact target
    // is set here.
    setNormalizedPosition(target);
    snapToDiscreteRoutine.Reset();
}

void QHUBScrollArea::autoScrollToItem(int index) {
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), snapToDiscreteRoutine);
    if (!scrollRect) {
        return;
    }
    const float target = positionOf(index);
    auto tween = vertical() ? engine::tween::DOVerticalNormalizedPos(*scrollRect, target, 1.0f)
                            : engine::tween::DOHorizontalNormalizedPos(*scrollRect, target, 1.0f);
    // Speed based, so a distant tile takes longer to reach than a near one.
    tween.SetSpeedBased().SetEase(engine::tween::Ease::OutQuad);
}

// Rebuilds the tiles when the treasure this page waits for arrives. The two enums are compared by
// number and so have to share their values. The first tile is kept back as the template for the
// new ones, cleared of its mark, and destroyed after they are built and placed.
void QHUBScrollArea::onTreasureUnlocked(Treasure treasure) {
    if (AdditionalContentRequirement == AdditionalContentTreasure::None ||
        static_cast<int>(AdditionalContentRequirement) != static_cast<int>(treasure)) {
        return;
    }
    const engine::Ref<engine::GameObject> first = content.empty() ? nullptr : content.front();
    if (first) {
        removeEquippedCheckmarkFromItem(&first->transform());
    }
    for (std::size_t i = 1; i < content.size(); ++i) {
        destroyTile(content[i].Get());
    }
    content.clear();
    populateContent(first ? &engine::EnsureRectTransform(*first) : nullptr);
    measureContent();
    setCheckmarksAndPosition();
    destroyTile(first.Get());
    onIndexChanged();
}

void QHUBScrollArea::measureContent() {
    contentLength = currentItemCount();
    spaceOutContentArea();
    if (scrollRectContentArea) {
        const engine::Vector2 size = scrollRectContentArea->size();
        axisLength = vertical() ? size.y : size.x;
    }
}

void QHUBScrollArea::spaceOutContentArea() {
    if (!scrollRect || !scrollRectContentArea) {
        return;
    }
    engine::RectTransform& area = *scrollRectContentArea;
    const float width = engine::EnsureRectTransform(scrollRect->gameObject()).size().x;
    if (!vertical()) {
        const float spacing = width * itemSpacingModifier;
        if (auto* layout = area.GetComponent<engine::HorizontalLayoutGroup>()) {
            layout->SetSpacing(spacing);
            // Half a view either side, so tile k sits in the middle at position k / (n - 1).
            const float side = (width - childMaxSize()) / 2.0f;
            layout->SetPadding({side, side, 0, 0});
        }
        // The range beyond the view is one tile step per gap. A view of 1000, tiles of 250 and a
        // spacing of 50 give sides of 375; four tiles make 1000 + 3 * 300 = 1900, so a position
        // step of 1/3 moves 300, exactly one tile.
        const float total = width + static_cast<float>(std::max(contentLength - 1, 0)) * (spacing + childMaxSize());
        area.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, total);
        if (auto* layout = area.GetComponent<engine::HorizontalLayoutGroup>()) {
            layout->LayOut();
        }
        return;
    }
    // Rows stack from the top in tile order; inactive ones take no room.
    float height = 0;
    for (const auto& tile : content) {
        if (tile && tile->activeSelf()) {
            height += engine::EnsureRectTransform(*tile).size().y;
        }
    }
    area.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
    // Rows hang by their top edge from the top of the area: heights 100 and 80 give an area of
    // 180, with the rows at 0 and -100.
    float top = 0;
    for (const auto& tile : content) {
        if (!tile || !tile->activeSelf()) {
            continue;
        }
        engine::RectTransform& row = engine::EnsureRectTransform(*tile);
        row.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        row.SetPivot({0.5f, 1.0f});
        row.SetAnchoredPosition({0, -top});
        top += row.size().y;
    }
}

void QHUBScrollArea::setCheckmarksAndPosition() {
    if (currentEquipped.empty()) {
        currentEquipped.emplace_back();
    }
    int at = initialPosition();
    // A position without a tile (an owned locked item in an edited record) counts as none.
    if (at < 0 || at >= currentItemCount()) {
        at = 0;
    } else if (usesCheckmarks) {
        currentEquipped[0] = &content[static_cast<std::size_t>(at)]->transform();
        markNextFrame(0);
    }
    setNormalizedPosition(positionOf(at));
    // getIndex does not return -1, so the next Update sees a change and refreshes scale and focus.
    prevIndex = -1;
}

// Takes the entry number, not the tile, so the delayed call marks whatever tile the entry holds by
// then. The page itself may be gone, which the Ref reveals.
void QHUBScrollArea::markNextFrame(int entry) {
    const engine::Ref<QHUBScrollArea> self(this);
    QRoutine::WaitAndPerform(
        [self, entry] {
            QHUBScrollArea* area = self.Get();
            if (area == nullptr || entry >= static_cast<int>(area->currentEquipped.size())) {
                return;
            }
            area->addEquippedCheckmarkToItem(area->currentEquipped[static_cast<std::size_t>(entry)].Get());
        },
        -1.0f);
}

void QHUBScrollArea::playClip(const engine::AudioClipRef& clip, float volume, float pitch) {
    if (clip) {
        QAudioManager::CreateAndPlaySfx(clip, volume, pitch, 0);
    }
}

void QHUBScrollArea::playPurchaseEffects(float yOffset) {
    if (!hubAreaController) {
        return;
    }
    playClip(hubAreaController->purchaseSound);
    engine::Transform* tile = currentFocused.Get();
    if (tile == nullptr || !hubAreaController->purchasePfx) {
        return;
    }
    engine::GameObject& burst = engine::Instantiate(*hubAreaController->purchasePfx, tile);
    burst.transform().SetLocalPosition({0, yOffset, 0});
    // Off the tile, so the punch does not carry it, but still on the hub's canvas.
    burst.transform().SetParent(&hubAreaController->transform(), true);
}

// The flag means a purchase has just made its own sound; it silences one equip and is cleared
// here. Recording the marked tile in currentEquipped is left to the caller.
void QHUBScrollArea::playEquipEffects(bool& justPlayedPurchaseSound) {
    if (justPlayedPurchaseSound) {
        justPlayedPurchaseSound = false;
    } else if (hubAreaController) {
        playClip(hubAreaController->equipSound);
    }
    if (engine::Transform* tile = currentFocused.Get()) {
        engine::tween::DOPunchScale(*tile, kPunch, kPunchTime, 10, 10.0f);
    }
    addEquippedCheckmarkToItem(currentFocused.Get());
}

void QHUBScrollArea::playUnequipSound() {
    if (hubAreaController) {
        playClip(hubAreaController->unequipSound);
    }
}

// Does not look for a mark already there, so a caller that may repeat has to remove the old one
// first. The tag is what removeEquippedCheckmarkFromItem finds it by.
void QHUBScrollArea::addEquippedCheckmarkToItem(engine::Transform* item) {
    if (item == nullptr || !hubAreaController || !hubAreaController->equippedCheckmark) {
        return;
    }
    engine::GameObject& mark = engine::Instantiate(*hubAreaController->equippedCheckmark, item);
    mark.SetTag(EquippedIconTag);
    mark.transform().SetLocalPosition(kMarkPosition);
}

// Detached at once, so a copy of the tile made in the same frame carries no mark.
void QHUBScrollArea::removeEquippedCheckmarkFromItem(engine::Transform* item) {
    if (item == nullptr) {
        return;
    }
    // Collected before detaching, since taking a child out while counting through them would shift
    // the rest and skip some.
    std::vector<engine::GameObject*> marks;
    for (int i = 0; i < item->childCount(); ++i) {
        engine::GameObject& child = item->GetChild(i)->gameObject();
        if (child.CompareTag(EquippedIconTag)) {
            marks.push_back(&child);
        }
    }
    for (engine::GameObject* mark : marks) {
        mark->transform().SetParent(nullptr, false);
        engine::Destroy(*mark);
    }
}

// Detached as well as destroyed, so the content area's child order, which Update matches to tile
// numbers, is right even before the object is gone.
void QHUBScrollArea::destroyTile(engine::GameObject* tile) {
    if (tile == nullptr) {
        return;
    }
    tile->transform().SetParent(nullptr, false);
    engine::Destroy(*tile);
}

} // namespace game
