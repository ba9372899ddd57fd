/*
 * Checks what completing a move onto a cell starts when that cell holds a door, an elevator or a
 * portal. Arrange builds the scene and puts the item on cell (3, 0); each test then calls
 * CompletePlayerMovementToBlock directly, so no walking frames come between setup and arrival. The
 * parameterized cases compare flags, counters and popup text with one expected outcome, while the
 * elevator pass tests start from an open popup and answer it. The key, the prompt flag and the
 * deep pause are reached through static members, so they do not belong to one player object.
 */
#include "PlayerScene.h"

#include "game/framework/KXTime.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/world/BlockMetaData.h"

#include <gtest/gtest.h>

namespace {

using game::BlockItem;
using game::MoveDirection;
using game::PlayerManager;
using playertest::PlayerSceneTest;

// The one outcome a case expects. The portal test passes None although a transition starts there,
// which is harmless because Arrange does not read this field.
enum class Call { None, EnterRoom, LeaveRoom, Ride, Popup };

// Cases fill this by position and several neighbours are bool, so swapping two fields would still
// compile and quietly change what the cases mean. In TreasureElevatorWith49Nuts the run 49, true,
// false, false reads as 49 nuts, treasure, not out of order, not riding.
struct ArrivalCase {
    const char* name;
    BlockItem item;
    bool inRoom;
    bool key;
    std::uint32_t nuts;
    bool treasure;
    bool outOfOrder;
    bool riding;
    // Expected:
    Call call;
    // Compared only when call is Popup; the other cases leave both texts empty.
    const char* header;
    const char* parameter;
};

// The player steps right onto cell (3, 1) of the home map or of room 0.
class ArrivalTest : public PlayerSceneTest, public testing::WithParamInterface<ArrivalCase> {
protected:
    void Arrange(const ArrivalCase& c) {
        // Column 3 has landings 10 and 20 rows up, for a ride and a paid ride.
        std::vector<std::string> rows(24, "......");
        rows[23] = "######";
        // The last string is row 0, so index 23 - y holds row y: index 13 is the landing on row 10
        // and index 3 the one on row 20.
        rows[23 - 10] = "...#..";
        rows[23 - 20] = "...#..";
        std::vector<game::Map> rooms;
        // All the rooms repeat the home map's layout, so whichever of them a door draws looks the
        // same.
        for (int i = 0; i < 10; ++i) {
            rooms.push_back(playertest::MapOf(rows, 2, 0));
        }
        BuildScene(rows, 2, 0, std::move(rooms));
        // The map must be switched before the cell is fetched, because CurrentMap() decides whose
        // grid gets the item.
        if (c.inRoom) {
            world->SetCurrentMapIndex(0);
        }
        game::BlockData& cell = world->CurrentMap().Grid.At(3, 0);
        cell.SetItem(c.item);
        cell.EditMeta().TreasureItem = c.treasure;
        cell.EditMeta().TreasureOutOfOrder = c.outOfOrder;
        // Written in every case, also when false, because a static key left over from an earlier
        // case would change what a door does.
        PlayerManager::Key = c.key;
        Profile().CoinCount = c.nuts;
        player->InElevator = c.riding;
    }
};

TEST_P(ArrivalTest, TheCellsItemDecidesWhatTheArrivalStarts) {
    const ArrivalCase& c = GetParam();
    Arrange(c);
    player->CompletePlayerMovementToBlock(world->GetBlock(3, 0), false);
    // Entering is the one outcome that uses up the key and counts a visit. Leaving shares the
    // transition flag but keeps a held key: true && !false stays true.
    const bool entering = c.call == Call::EnterRoom;
    EXPECT_EQ(player->TransitioningToSecret, entering || c.call == Call::LeaveRoom);
    EXPECT_EQ(PlayerManager::Key, c.key && !entering);
    EXPECT_EQ(Profile().playerStats.TotalSecretRoomsEntered, entering ? 1 : 0);
    // A player who is already riding stays in the elevator, so ElevatorWhileRiding expects true
    // here although its call is None.
    EXPECT_EQ(player->InElevator, c.riding || c.call == Call::Ride);
    EXPECT_EQ(PopupShowing(), c.call == Call::Popup);
    EXPECT_EQ(game::QPlayer::InKeyRingOrElevatorPassPrompt, c.call == Call::Popup);
    EXPECT_EQ(game::KXTime::IsDeepPaused(), c.call == Call::Popup);
    if (c.call == Call::Popup) {
        EXPECT_EQ(PopupHeader(), c.header);
        EXPECT_EQ(PopupParameter(), c.parameter);
    }
}

using B = BlockItem;
// The 49 and 50 nut cases sit on either side of the price. The out-of-order case has 500 nuts, so
// lack of money cannot be what stops it, and the riding case can afford the pass, so only the ride
// keeps the popup away.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrivalTest,
    testing::Values(
        ArrivalCase{"DoorWithTheKey", B::SecretRoom, false, true, 0, false, false, false, Call::EnterRoom, "", ""},
        ArrivalCase{"DoorWithoutTheKeyStaysShut", B::SecretRoomDoor, false, false, 0, false, false, false, Call::None,
                    "", ""},
        ArrivalCase{"ExitDoorInARoomWithoutTheKey", B::SecretRoomDoor, true, false, 0, false, false, false,
                    Call::LeaveRoom, "", ""},
        ArrivalCase{"ExitDoorInARoomKeepsTheKey", B::SecretRoomDoor, true, true, 0, false, false, false,
                    Call::LeaveRoom, "", ""},
        ArrivalCase{"Elevator", B::Elevator, false, false, 0, false, false, false, Call::Ride, "", ""},
        ArrivalCase{"ElevatorWhileRiding", B::Elevator, false, false, 0, false, false, true, Call::None, "", ""},
        ArrivalCase{"TreasureElevatorOutOfOrder", B::Elevator, false, false, 500, true, true, false, Call::Popup,
                    "Popup/ElevatorDisabled", ""},
        ArrivalCase{"TreasureElevatorWith49Nuts", B::Elevator, false, false, 49, true, false, false, Call::Popup,
                    "Popup/ElevatorNotEnoughNuts", "50"},
        ArrivalCase{"TreasureElevatorWith50Nuts", B::Elevator, false, false, 50, true, false, false, Call::Popup,
                    "Popup/UseElevator", "50"},
        ArrivalCase{"TreasureElevatorWhileRiding", B::Elevator, false, false, 50, true, false, true, Call::None, "",
                    ""}),
    [](const testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

// Starts each test with the pass popup open and exactly the 50 nuts it costs. The case is handed
// to Arrange directly because a TEST_F test has no parameter for GetParam to return.
class ElevatorPassTest : public ArrivalTest {
protected:
    void SetUp() override {
        ArrivalTest::SetUp();
        Arrange({"", BlockItem::Elevator, false, false, 50, true, false, false, Call::Popup, "", ""});
        player->CompletePlayerMovementToBlock(world->GetBlock(3, 0), false);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to answer
        // a popup that never opened.
        ASSERT_TRUE(PopupShowing());
    }
};

TEST_F(ElevatorPassTest, PayingTakes50NutsAndRides) {
    Answer(true);
    EXPECT_EQ(Profile().CoinCount, 0u);
    EXPECT_TRUE(player->InElevator);
    EXPECT_FALSE(game::KXTime::IsDeepPaused());
    EXPECT_FALSE(game::QPlayer::InKeyRingOrElevatorPassPrompt);
}

// The touch that closes the popup must not also move the player: the flag outlasts the pause by a frame.
TEST_F(ElevatorPassTest, DecliningUnpausesAtOnceAndFreesInputAFrameLater) {
    Step(20);
    // Clicking the button directly lets the flags be read before another frame runs.
    Popup().cancel->onClick.Invoke();
    EXPECT_FALSE(game::KXTime::IsDeepPaused());
    EXPECT_TRUE(game::QPlayer::InKeyRingOrElevatorPassPrompt);
    Step();
    EXPECT_FALSE(game::QPlayer::InKeyRingOrElevatorPassPrompt);
    EXPECT_EQ(Profile().CoinCount, 50u);
    EXPECT_FALSE(player->InElevator);
    Step(20);
    // A real move is the proof that the input lock is gone, not just its flag.
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_TRUE(player->CurrentlyMoving());
}

// A popup that cannot open must not leave the game paused and the player locked.
TEST_F(ElevatorPassTest, ARefusedPopupDismissesAtOnce) {
    Answer(false);
    // With this overlay already up, the elevator's own popup is the one that cannot open. The
    // result matches a decline: the pause is off at once and the input flag one frame later.
    game::QGenericConfirmOverlay::SpawnNoticeOverlay("Other", "", {}, false);
    player->CompletePlayerMovementToBlock(world->GetBlock(3, 0), false);
    EXPECT_FALSE(game::KXTime::IsDeepPaused());
    Step();
    EXPECT_FALSE(game::QPlayer::InKeyRingOrElevatorPassPrompt);
}

TEST_F(ArrivalTest, ADoorEntryDrawsTheRoomFromTheSharedGenerator) {
    Arrange({"", BlockItem::SecretRoom, false, true, 0, false, false, false, Call::EnterRoom, "", ""});
    // The train check draws at every step's end too; with projectiles off only the room's draw is left.
    engine::GameObject::Create("Debug").AddComponent<game::QDebugManager>(game::DebugSwitches{.DisableProjectiles = true});
    // Read after the scene is built, so draws made during setup are not counted.
    const std::uint64_t before = game::Zub2RandomUtilities::SharedRandom().Draws();
    player->CompletePlayerMovementToBlock(world->GetBlock(3, 0), false);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), before + 1);
}

TEST_F(ArrivalTest, APortalTakesThePlayerOutOfHarmForTheRestOfTheScene) {
    Arrange({"", BlockItem::Portal, false, false, 0, false, false, false, Call::None, "", ""});
    player->CompletePlayerMovementToBlock(world->GetBlock(3, 0), false);
    EXPECT_TRUE(player->TransitioningToNewEnv);
    EXPECT_TRUE(player->Invincible());
    EXPECT_FALSE(player->CanMove());
    // A long wait shows that the protection does not run out with time; the lava death after it
    // must then have no effect.
    Step(400);
    EXPECT_TRUE(player->Invincible());
    player->Die(game::DeathType::Lava, nullptr, game::DeathFromDirection::NotApplicable);
    EXPECT_TRUE(player->Alive);
}

} // namespace
