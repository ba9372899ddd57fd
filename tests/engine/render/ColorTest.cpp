#include "engine/core/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTest, LerpClampsAndUnclampedExtrapolates) {
    const engine::Color from{0, 0.5f, 1, 0};
    const engine::Color to{1, 0.5f, 0, 1};
    EXPECT_EQ(engine::Color::Lerp(from, to, 0.5f), (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(engine::Color::Lerp(from, to, -1), from);
    EXPECT_EQ(engine::Color::Lerp(from, to, 2), to);
    EXPECT_EQ(engine::Color::LerpUnclamped(from, to, 2), (engine::Color{2, 0.5f, -1, 2}));
}

TEST(ColorTest, BytesMapOntoTheUnitRangeAndAlphaIsReplacedAlone) {
    EXPECT_EQ(engine::Color::FromBytes(255, 0, 51), (engine::Color{1, 0, 0.2f, 1}));
    EXPECT_EQ(engine::Color::White().WithAlpha(0.25f), (engine::Color{1, 1, 1, 0.25f}));
}

} // namespace
