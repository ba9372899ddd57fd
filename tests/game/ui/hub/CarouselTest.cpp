/*
 * Steps a carousel page frame by frame and checks which tile has the focus, how it is scaled and
 * when the scroll position moves by itself. The index calculation is tested alone as a static
 * function. The other tests build a page and let at least one frame pass before they read or move
 * it, because its start sets the initial position. Positions are normalised: with five tiles, tile
 * i lies at i / 4.
 */
#include "CarouselFixture.h"

#include <cmath>

namespace {

using game::QHUBScrollArea;
using hub_test::CarouselTest;

TEST(CarouselIndexTest, AHalfwayPositionFocusesTheEvenNeighbourAndTheEndsAreClamped) {
    struct Case {
        float position;
        int tiles;
        int index;
    };
    // With five tiles, p × 4 = k + 0.5 at p = (k + 0.5) / 4, exactly representable.
    const Case cases[] = {
        {0.125f, 5, 0}, {0.375f, 5, 2}, {0.625f, 5, 2}, {0.875f, 5, 4},
        {0.1f, 5, 0},   {0.9f, 5, 4},   {-0.3f, 5, 0},  {1.4f, 5, 4},
        {0.5f, 2, 0},   {0.51f, 2, 1},  {0.7f, 1, 0},   {0.7f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QHUBScrollArea::FocusIndex(c.position, c.tiles), c.index)
            << "p " << c.position << " over " << c.tiles << " tiles";
    }
}

TEST_F(CarouselTest, ThePageStartsOnItsInitialTileAndScalesTheFocusedOne) {
    auto& page = MakePage(5, false, 3);
    Step(); // Start
    EXPECT_EQ(page.contentLength, 5);
    // Tile 3 of five lies at 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(page.normalizedPosition(), 0.75f);
    Step(12);
    EXPECT_EQ(page.getIndex(), 3);
    ASSERT_TRUE(page.currentFocused);
    EXPECT_EQ(page.currentFocused->gameObject().name(), "Tile 3");
    EXPECT_NEAR(page.currentFocused->localScale().x, 1.35f, 1e-4f);
    EXPECT_NEAR(page.content[0]->transform().localScale().x, 0.95f, 1e-4f);
    // The content is one view wide plus a spacing and a tile per further tile.
    EXPECT_FLOAT_EQ(page.axisLength, 600.0f + 4 * (600.0f + 100.0f));
}

TEST_F(CarouselTest, OneTileSitsAtTheStartAndNoTileLeavesTheIndexAtZero) {
    auto& one = MakePage(1);
    auto& none = MakePage(0);
    Step(3);
    EXPECT_EQ(one.getIndex(), 0);
    EXPECT_EQ(one.normalizedPosition(), 0.0f);
    EXPECT_EQ(none.getIndex(), 0);
    EXPECT_EQ(none.contentLength, 0);
    // A lone tile must still report its first focus, although the index stays at 0.
    EXPECT_GE(one.indexChanges, 1);
}

TEST_F(CarouselTest, AnInitialPositionWithoutATileStartsAtTheFirstTileUnmarked) {
    auto& page = MakePage(4, false, 9);
    Step(3);
    EXPECT_EQ(page.getIndex(), 0);
    ASSERT_FALSE(page.currentEquipped.empty());
    EXPECT_FALSE(page.currentEquipped[0]);
}

TEST_F(CarouselTest, AFlingSnapsToTheNearestTileOnlyOnceItHasSlowedDown) {
    auto& page = MakePage(5);
    page.snapToCenter = true;
    Step();
    auto& scroll = *page.scrollRect;
    // Without edges no boundary can stop the fling or pull it back, so it ends by slowing down
    // alone.
    scroll.SetMovementType(engine::ScrollMovement::Unrestricted);
    const float slow = page.axisLength / 20.0f;
    // Eight times the snap threshold; on a 3400-unit axis that is 170 × 8 = 1360.
    scroll.SetVelocity({slow * 8, 0});
    page.onDragEnded();
    // Still fast: the snap waits and the fling carries the list on.
    Step(2);
    EXPECT_GT(std::fabs(scroll.velocity().x), slow);
    const float whileFast = page.normalizedPosition();
    Step();
    EXPECT_NE(page.normalizedPosition(), whileFast);
    // The cap of 600 frames turns a fling that never slows into a failed assertion below instead
    // of an endless loop.
    for (int i = 0; i < 600 && std::fabs(scroll.velocity().x) > slow; ++i) {
        Step();
    }
    ASSERT_LE(std::fabs(scroll.velocity().x), slow) << "the fling never slowed down";
    // Enough frames for the whole snap, rounded up, plus two spare ones.
    Step(static_cast<int>(std::ceil(QHUBScrollArea::snapTime / kFrame)) + 2);
    const int index = page.getIndex();
    // The tile depends on how far the fling went, so the test asks only that the position lies
    // exactly on the focused one.
    EXPECT_FLOAT_EQ(page.normalizedPosition(), static_cast<float>(index) / 4.0f);
    EXPECT_FALSE(page.snapToDiscreteRoutine.IsRunning());
}

TEST_F(CarouselTest, ADragStopsTheSnap) {
    auto& page = MakePage(5);
    page.snapToCenter = true;
    Step();
    // 0.3 lies between tile 1 at 0.25 and tile 2 at 0.5, so the snap has a distance to cover when
    // the drag interrupts it.
    page.setNormalizedPosition(0.3f);
    page.onDragEnded();
    Step();
    page.onDrag();
    EXPECT_FALSE(page.snapToDiscreteRoutine.IsRunning());
    const float held = page.normalizedPosition();
    Step(20);
    EXPECT_FLOAT_EQ(page.normalizedPosition(), held);
}

TEST_F(CarouselTest, AutoScrollMovesAtOneNormalisedUnitPerSecond) {
    auto& page = MakePage(5);
    Step();
    page.autoScrollToItem(2);
    // At one unit per second, 15 frames reach about 0.25 of the 0.5 to go. The 30 frames after
    // that exceed what is left, so the exact 0.5 also shows that the scroll stops on its target.
    Step(15); // a quarter of a second: still on its way
    EXPECT_LT(page.normalizedPosition(), 0.5f);
    Step(30);
    EXPECT_FLOAT_EQ(page.normalizedPosition(), 0.5f);
}

} // namespace
