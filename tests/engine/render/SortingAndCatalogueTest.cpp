#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteCatalogue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(SortingLayerTest, LayersDrawInTheirFixedOrderAndUnknownNamesFallBackToDefaultOnce) {
    const char* backToFront[] = {"Default", "Background", "Blocks",     "Effects",
                                 "Portal",  "Player",     "Foreground", "UI"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(engine::SortingLayer::IndexOf(backToFront[i]), i) << backToFront[i];
    }
    EXPECT_EQ(engine::SortingLayer::IndexOf("blocks"), -1); // names are exact
    engine::ScopedLogCapture capture;
    EXPECT_EQ(engine::SortingLayer::DrawIndexOf("Lava layer"), 0);
    EXPECT_EQ(engine::SortingLayer::DrawIndexOf("Lava layer"), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Lava layer"));
}

TEST(SpriteCatalogueTest, KnownNamesGiveTheirRecordAndUnknownOnesAPlaceholderLoggedOnce) {
    engine::SpriteCatalogue::Clear();
    engine::SpriteCatalogue::Register(
        "Zub2_W1_Block1",
        {{192, 192}, engine::Color::FromBytes(200, 160, 90), engine::SpriteShape::Rectangle, false});
    engine::SpriteCatalogue::Register("Zub2_Bullseye_Red",
                                      {{96, 96}, engine::Color::Red(), engine::SpriteShape::Circle, false});
    EXPECT_TRUE(engine::SpriteCatalogue::Contains("Zub2_W1_Block1"));
    EXPECT_EQ(engine::SpriteCatalogue::Get("Zub2_Bullseye_Red").shape, engine::SpriteShape::Circle);
    EXPECT_EQ(engine::SpriteCatalogue::Get("Zub2_Bullseye_Red").size, (engine::Vector2{96, 96}));

    engine::ScopedLogCapture capture;
    const engine::SpriteInfo missing = engine::SpriteCatalogue::Get("Zub2_W9_Block7");
    engine::SpriteCatalogue::Get("Zub2_W9_Block7");
    EXPECT_TRUE(missing.placeholder);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains("Zub2_W9_Block7"));
    engine::SpriteCatalogue::Clear();
}

TEST(DrawListTest, SortsByLayerThenOrderThenCreation) {
    std::vector<engine::DrawItem> items;
    auto add = [&](int layer, int order, std::uint64_t serial) {
        engine::DrawItem item;
        item.sortingLayer = layer;
        item.sortingOrder = order;
        item.serial = serial;
        items.push_back(item);
    };
    add(6, -50, 1);   // Foreground, low in the world
    add(2, 0, 2);     // Blocks
    add(6, -1000, 3); // Foreground, high in the world: behind the lower one
    add(2, 0, 0);     // Blocks, made first
    add(0, 100, 4);   // Default, whatever its order
    add(5, 100, 5);   // Player, caught critter on top
    add(2, -1, 6);
    std::mt19937 shuffle(7);
    std::shuffle(items.begin(), items.end(), shuffle);
    engine::SortDrawList(items);
    std::vector<std::uint64_t> serials;
    for (const auto& item : items) {
        serials.push_back(item.serial);
    }
    EXPECT_EQ(serials, (std::vector<std::uint64_t>{4, 6, 0, 2, 5, 3, 1}));
}

} // namespace
