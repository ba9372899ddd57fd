/*
 * Collecting coins and keys is checked here against the coin count, the key flag, the cell's item
 * and the two holds that stop play. BuildWithItems sets the coins and lays out the map, Item finds
 * the collectible on the view's object for a cell, and Collect starts the action. A priced key
 * leads to a popup, so those cases step real time until it shows, tap a button and step once more
 * for the holds to end.
 */
#include "engine/i18n/Localize.h"
#include "engine/ui/Text.h"
#include "game/runtime/QPhysicalItem.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "tests/game/runtime/GameplayFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace gameplay_test {
namespace {

using game::BlockItem;
using game::PlayerManager;
using game::QGenericConfirmOverlay;
using game::QPlayer;

const std::vector<std::string> kFloor = {".......", ".......", ".......", "#######"};
// The player stands at (1, 0); the cells (3, 0), (4, 0) and (5, 0) carry what a case puts there.
constexpr int kKeyX = 3;
constexpr int kCoinX = 4;
constexpr int kPlainKeyX = 5;

class WorldItemsTest : public GameplayTest {
protected:
    void BuildWithItems(std::uint32_t coins) {
        PlayerManager::Instance().CoinCount = coins;
        // No game manager: its fade in would hold the screen's touches for its first second.
        Build(kFloor, 1, 0, {false, false, false, true}, [](game::Map& map) {
            map.Grid.At(kKeyX, 0).SetSecretRoom();
            // TreasureItem is what puts a price on the key: the cell at kPlainKeyX is the same
            // secret room without it, and its key is taken with no popup.
            map.Grid.At(kKeyX, 0).EditMeta().TreasureItem = true;
            map.Grid.At(kCoinX, 0).SetCoin();
            map.Grid.At(kPlainKeyX, 0).SetSecretRoom();
        });
        // PopupShowing, HeaderTerm and HeaderParameter go through Instance without a check, so the
        // overlay has to exist before a case goes on.
        ASSERT_TRUE(QGenericConfirmOverlay::Instance);
    }
    // Gives null both for a cell with no item object and for an object without the component.
    game::QPhysicalItem* Item(int x) const {
        engine::GameObject* object = view->InspectItem(x, 0);
        return object != nullptr ? object->GetComponent<game::QPhysicalItem>() : nullptr;
    }
    static bool PopupShowing() { return QGenericConfirmOverlay::Instance->gameObject().activeSelf(); }
    static std::string HeaderTerm() {
        return QGenericConfirmOverlay::Instance->header->GetComponent<engine::Localize>()->term();
    }
    static std::optional<std::string> HeaderParameter() {
        return QGenericConfirmOverlay::Instance->header->GetComponent<engine::LocalizeParams>()->GetParameterValue("0");
    }
    // False means that both holds are off. They start at different moments: the prompt flag at the
    // touch, the deep pause by the time the popup shows.
    static bool Held() { return QPlayer::InKeyRingOrElevatorPassPrompt || game::KXTime::IsDeepPaused(); }
};

TEST_F(WorldItemsTest, ATreasureKeyIsSoldForFiftyNutsThroughThePopup) {
    struct Case {
        const char* name;
        std::uint32_t coins;
        const char* press;
        std::uint32_t coinsAfter;
        bool keyTaken;
    };
    // With a price of 50, 50 coins bought leave 0, a declined sale leaves 50, and 49 coins bring
    // up a notice that takes nothing.
    const std::vector<Case> cases = {
        {"exactly the price, bought", 50, "Confirm", 0, true},
        {"exactly the price, declined", 50, "Cancel", 50, false},
        {"one short: only the notice", 49, "Cancel", 49, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWithItems(c.coins);
        game::QPhysicalItem* key = Item(kKeyX);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetItem(), BlockItem::SecretRoomKey);
        EXPECT_TRUE(key->Collect());
        EXPECT_TRUE(QPlayer::InKeyRingOrElevatorPassPrompt) << "input holds from the touch";
        EXPECT_FALSE(game::KXTime::IsDeepPaused());
        StepRealSeconds(0.35f);
        ASSERT_TRUE(PopupShowing());
        EXPECT_TRUE(game::KXTime::IsDeepPaused());
        // Only the header term tells the offer from the notice; the price parameter is "50" in
        // both, even for the player with 49 coins.
        EXPECT_EQ(HeaderTerm(), c.coins < 50 ? game::QPhysicalItem::NotEnoughNutsTerm : game::QPhysicalItem::BuyKeyTerm);
        EXPECT_EQ(HeaderParameter(), std::optional<std::string>("50"));
        EXPECT_EQ(QGenericConfirmOverlay::Instance->body->text(), "");
        StepRealSeconds(0.3f); // the popup's pop-in
        ASSERT_TRUE(Tap(c.press));
        // This has to be read before the next Step, because the answer alone does not end the
        // holds.
        EXPECT_TRUE(Held()) << "the holds end on the frame after the answer";
        Step();
        EXPECT_FALSE(Held());
        EXPECT_EQ(PlayerManager::Instance().CoinCount, c.coinsAfter);
        EXPECT_EQ(PlayerManager::Key, c.keyTaken);
        EXPECT_EQ(world->GetBlock(kKeyX, 0).Item(), c.keyTaken ? BlockItem::None : BlockItem::SecretRoom)
            << "a declined key stays on its cell";
        StepRealSeconds(0.5f);
        // The key flag is static, and a secret room cell reads as a door while a key is carried,
        // so the first case's key must not reach the next one.
        PlayerManager::Key = false;
    }
}

TEST_F(WorldItemsTest, ARefusedPromptReleasesItsHoldsAtOnce) {
    BuildWithItems(80);
    // Another popup is already up, and 80 coins would pay for the key, so the occupied overlay is
    // what turns the key prompt away, not the price.
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnConfirm("Other", "", {}, {}, false));
    ASSERT_TRUE(Item(kKeyX)->Collect());
    StepRealSeconds(0.35f);
    EXPECT_FALSE(Held()) << "the game does not stay frozen with nothing to press";
    EXPECT_TRUE(PopupShowing());
    EXPECT_NE(HeaderTerm(), game::QPhysicalItem::BuyKeyTerm) << "the other popup stays";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "key prompt"));
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 80u);
}

TEST_F(WorldItemsTest, AnItemGoneWhileItsPopupShowsLetsTheGameRunOn) {
    BuildWithItems(50);
    ASSERT_TRUE(Item(kKeyX)->Collect());
    StepRealSeconds(0.35f);
    ASSERT_TRUE(game::KXTime::IsDeepPaused());
    // The object goes while the deep pause is on, so the pause must not depend on the item living
    // long enough to receive an answer.
    engine::Destroy(view->InspectItem(kKeyX, 0));
    Step();
    EXPECT_FALSE(game::KXTime::IsDeepPaused());
    StepRealSeconds(0.3f);
    ASSERT_TRUE(Tap("Cancel"));
    Step();
    EXPECT_FALSE(Held());
}

TEST_F(WorldItemsTest, CoinsPlainKeysAndEmptyCellsCollectAsTheyShould) {
    BuildWithItems(10);
    game::QPhysicalItem* coin = Item(kCoinX);
    game::QPhysicalItem* plainKey = Item(kPlainKeyX);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(plainKey, nullptr);
    EXPECT_TRUE(coin->Collect());
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 11u);
    EXPECT_EQ(world->GetBlock(kCoinX, 0).Item(), BlockItem::None);
    // The component is still held here after its cell was emptied: the second call returns false
    // and the count stays at 11, not 12.
    EXPECT_FALSE(coin->Collect()) << "an empty cell collects nothing";
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 11u);

    EXPECT_TRUE(plainKey->Collect());
    EXPECT_FALSE(Held()) << "a key with no price is taken at once";
    EXPECT_TRUE(PlayerManager::Key);
}

TEST_F(WorldItemsTest, ASecretRoomCellReadsAsTheKeyUntilItIsCarriedAndAsADoorInARoom) {
    BuildWithItems(0);
    game::QPhysicalItem& probe = *Item(kPlainKeyX);
    EXPECT_EQ(probe.GetItem(), BlockItem::SecretRoomKey);
    PlayerManager::Key = true;
    EXPECT_EQ(probe.GetItem(), BlockItem::SecretRoomDoor);
    // With the key cleared, the door reading below can come only from being in a room.
    PlayerManager::Key = false;
    world->SetCurrentMapIndex(0);
    world->GetBlockData(1, 0)->SetSecretRoom();
    probe.MoveTo(1, 0);
    EXPECT_EQ(probe.GetItem(), BlockItem::SecretRoomDoor) << "inside a room";
    // The home map is made current again before the fixture is torn down.
    world->SetCurrentMapIndex(game::World::HomeMapIndex);
}

} // namespace
} // namespace gameplay_test
