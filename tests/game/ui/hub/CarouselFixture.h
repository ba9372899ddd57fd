/*
 * Builds a scrolling page of plain square tiles on which the rules of QHUBScrollArea can be tested
 * without real shop content. SetUp selects the shop and creates the routine object, then MakePage
 * puts together canvas, view, content and page. The page is activated last, once its fields are
 * filled in, and a test must run a frame before it relies on the started page.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/framework/QRoutine.h"
#include "game/ui/hub/QHUBAreaUI.h"
#include "game/ui/hub/QHUBScrollArea.h"
#include "support/Headless.h"

#include <string>

namespace hub_test {

// A page of plain tiles, for the carousel's own rules.
class TilePage : public game::QHUBScrollArea {
public:
    // Read when the page is populated, so a later change has no effect until populateContent runs
    // again.
    int tiles = 5;
    int initial = 0;
    int indexChanges = 0;

    void populateContent(engine::RectTransform*) override {
        // Starts from an empty list, so content[i] is the tile named with i even after a second
        // call.
        content.clear();
        for (int i = 0; i < tiles; ++i) {
            engine::GameObject& tile = engine::GameObject::Create("Tile " + std::to_string(i), scrollRectContentArea.Get());
            // The tile size must agree with childMaxSize, which reports 100 to the carousel.
            engine::EnsureRectTransform(tile).SetSizeDelta({100, 100});
            tile.AddComponent<engine::Image>();
            content.emplace_back(&tile);
        }
    }
    int initialPosition() const override { return initial; }
    float childMaxSize() const override { return 100; }
    game::Shop shop() const override { return game::Shop::Characters; }
    void onIndexChanged() override { ++indexChanges; }
};

class CarouselTest : public support::HeadlessTest {
protected:
    void SetUp() override {
        // Matches the shop that TilePage reports, so the page belongs to the current one.
        game::QHUBAreaUI::CurrentShop = game::Shop::Characters;
        Make("Routines").AddComponent<game::QRoutine>();
    }

    // A horizontal (or vertical) page of `tiles` tiles, 600 wide; its Start runs at the next frame.
    TilePage& MakePage(int tiles, bool vertical = false, int initial = 0) {
        engine::GameObject& canvas = Make("Canvas");
        engine::EnsureRectTransform(canvas).SetSizeDelta({1080, 1920});
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& view = Make("View", &canvas.transform());
        engine::EnsureRectTransform(view).SetSizeDelta({600, 300});
        engine::GameObject& area = Make("Content", &view.transform());
        engine::RectTransform& content = engine::EnsureRectTransform(area);
        content.SetSizeDelta({600, 300});
        // Anchors and pivot at the middle of the left edge make the anchored x the offset of the
        // content's left side from the view's.
        content.SetAnchors({0, 0.5f}, {0, 0.5f});
        content.SetPivot({0, 0.5f});
        if (!vertical) {
            area.AddComponent<engine::HorizontalLayoutGroup>().SetChildAlignment(engine::HorizontalAlignment::Left,
                                                                               engine::VerticalAlignment::Middle);
        }
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        scroll.SetContent(&content);
        scroll.SetHorizontal(!vertical);
        scroll.SetVertical(vertical);
        scroll.SetMovementType(engine::ScrollMovement::Clamped);
        engine::GameObject& pageObject = Make("Page", &canvas.transform());
        // Inactive before the component is added, so the page cannot wake up with default counts
        // and no scroll rect.
        pageObject.SetActive(false);
        auto& page = pageObject.AddComponent<TilePage>();
        page.tiles = tiles;
        page.initial = initial;
        page.scrollRect = &scroll;
        page.scaleUpFocusedItem = true;
        pageObject.SetActive(true);
        return page;
    }
};

} // namespace hub_test
