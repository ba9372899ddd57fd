/*
 * Checks what the world view is made from and how it starts: templates show sprites, a fixed seed
 * leads to a predictable environment and world, and a hazard's effect is borrowed from its pool
 * once and returned once. The expected values are worked out apart from the view, for example by
 * drawing from a second generator with the same seed. The tests run on a shared fixture that
 * places blocks and builds worlds.
 */
#include "engine/core/Format.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/core/Template.h"
#include "game/feedback/QEffectsPool.h"
#include "game/framework/QDebugManager.h"
#include "game/runtime/QMineBlock.h"
#include "game/framework/SeededRandom.h"
#include "tests/game/runtime/WorldViewFixture.h"

#include <algorithm>

namespace {

using worldview_test::WorldViewTest;

// The front end draws a skeleton by its slots, so every skeleton of the world's templates shows a sprite.
TEST_F(WorldViewTest, EverySkeletonOfTheWorldsTemplatesShowsARegionInASlot) {
    const char* names[] = {"Block",         "Crate",     "Topper", "Crystal",        "BrittleBlock",
                           "PhaseBlock",    "Turret",    "SpinnerTurret", "MineBlock", "Nut",
                           "Key",           "SecretRoomDoor", "Elevator", "Portal"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto source = game::content::WorldTemplate(name);
        ASSERT_NE(source, nullptr);
        engine::GameObject& object = engine::Instantiate(*source);
        // Inactive children are searched too, so a skeleton that starts hidden is checked as well.
        // A template without skeletons passes with nothing to check.
        for (auto* skeleton : object.GetComponentsInChildren<engine::skeleton::SkeletonAnimation>(true)) {
            const auto& slots = skeleton->skeleton().slots();
            EXPECT_TRUE(std::any_of(slots.begin(), slots.end(), [](const auto& slot) {
                // An empty slot or another kind of attachment casts to null and does not count;
                // one region in any slot is enough.
                return std::dynamic_pointer_cast<engine::skeleton::RegionAttachment>(slot.attachment()) != nullptr;
            }));
        }
    }
    for (int env = 1; env <= 4; ++env) {
        // Five names for each of the four environments make 20 lookups, beginning with
        // Zub2_W1_Block4.
        for (const std::string& sprite :
             {engine::Format("Zub2_W{0}_Block4", env), engine::Format("Zub2_W{0}_Crate3", env),
              engine::Format("Zub2_W{0}_Topper2", env), engine::Format("Zub2_W{0}_Crystals1", env),
              engine::Format("Zub2_W{0}_Crystals2", env)}) {
            EXPECT_TRUE(engine::SpriteCatalogue::Contains(sprite)) << sprite;
        }
    }
    EXPECT_TRUE(engine::SpriteCatalogue::Contains("Zub2_Bullseye_Red"));
}

// The world's start: the seed, then the environment as the first use of the fresh generator, then the world
// with its first window around the spawn cell.
TEST_F(WorldViewTest, TheStartSeedsThenPicksFromTheFreshSeedAndBuildsTheWorld) {
    game::DebugSwitches switches;
    switches.WorldGenSeed = 4242;
    // This has to stay alive until the view has started, because the start takes its seed from
    // these switches.
    const game::QDebugManager debug(switches);
    game::PlayerManager::Instance().HasFinishedTutorial = true;
    game::PlayerManager::World = 1;
    game::SeededRandom fresh(4242);
    // A braced list is evaluated from left to right, so the three draws are stored in the order in
    // which they were made.
    const int draws[] = {fresh.Next(), fresh.Next(), fresh.Next()};
    const game::Environment order[] = {game::Environment::Desert, game::Environment::Forest,
                                       game::Environment::Underground};
    // The environment with the smallest draw is picked. Draws of 7, 3 and 9, for example, would
    // give index 1 and so Forest; on a tie the earlier entry wins.
    const int first = static_cast<int>(std::min_element(std::begin(draws), std::end(draws)) - std::begin(draws));

    auto& started = MakeWith<game::QWorldManager>("World View");
    // The view is configured between its creation and the first frame, since that frame starts it.
    game::content::ConfigureWorldView(started);
    Step();
    EXPECT_EQ(game::QWorldManager::DebugSeed, 4242);
    EXPECT_EQ(game::EnvironmentManager::Environment, order[first]);
    game::World* made = game::World::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->View(), &started);
    EXPECT_EQ(started.CenterX(), made->HomeMapPlayerX());
    EXPECT_GT(started.transform().childCount(), 0);
    EXPECT_NE(started.InspectBlock(made->HomeMapPlayerX(), made->HomeMapPlayerY()), nullptr);
}

} // namespace

namespace {

// The Zapkin aura's switched-off look: one effect however often it is switched off, back to its pool once.
TEST_F(WorldViewTest, AHazardSwitchedOffTwiceShowsOneEffectAndGivesItBackOnce) {
    auto& effects = MakeWith<game::QEffectsPool>("Effects");
    game::QEffectsPool::Instance = &effects;
    effects.ZapkinDisablePool = std::make_shared<game::ObjectPool>(
        std::make_shared<engine::Template>("ZapkinDisable", [](engine::GameObject&) {}), game::ObjectPool::NoOpReset);
    // Count tells how many effects lie idle in the pool: 2 after filling, 1 while the mine shows
    // one, and 2 again once it is returned.
    effects.ZapkinDisablePool->Fill(2);
    // The mine is placed before the world is made, so that a block object exists for it at 5, 5.
    Solid(5, 5, 1, game::BlockType::Mine);
    MakeWorld(5, 5);
    auto* mine = BlockAt(5, 5)->GetComponentInChildren<game::QMineBlock>();
    ASSERT_NE(mine, nullptr);
    mine->RemoveZapkinDisabledEffect(); // nothing shown: nothing happens
    EXPECT_EQ(effects.ZapkinDisablePool->Count(), 2);
    mine->DisableForZapkin();
    // The second call must keep the effect already held; taking another would bring the count down
    // to 0.
    mine->DisableForZapkin();
    EXPECT_EQ(effects.ZapkinDisablePool->Count(), 1);
    EXPECT_TRUE(mine->disabledEffect);
    mine->RemoveZapkinDisabledEffect();
    // A second return must do nothing. Giving the same effect back twice would raise the count to
    // 3, and the pool could then hand one object to two hazards.
    mine->RemoveZapkinDisabledEffect();
    EXPECT_EQ(effects.ZapkinDisablePool->Count(), 2);
    EXPECT_FALSE(mine->disabledEffect);
}

} // namespace
