#include "PlayerFixture.h"

#include <gtest/gtest.h>

namespace {

using game::BlockItem;
using game::PlayerManager;
using playertest::PlayerTest;

class PlayerPickupTest : public PlayerTest {};

TEST_F(PlayerPickupTest, ACoinLeavesTheCellAndCountsOnceWithItsSource) {
    Build({"...", "...", "###"}, 1, 0);
    Cell(0, 1).SetCoin();
    Cell(2, 1).SetCoin();
    events.lines.clear();
    player->CollectCoin(2, 1, false);
    player->CollectCoin(0, 1, true);
    EXPECT_EQ(Cell(0, 1).Item(), BlockItem::None);
    EXPECT_EQ(Cell(2, 1).Item(), BlockItem::None);
    EXPECT_EQ(Profile().CoinCount, 2u);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"OnCoinChange 1", "OnSingleNutPickup false", "OnCoinChange 1",
                                                      "OnSingleNutPickup true"}));
}

TEST_F(PlayerPickupTest, TheKeyIsCarriedCountedAndTakenFromTheCell) {
    Build({"...", "...", "###"}, 1, 0);
    Cell(2, 1).SetSecretRoom();
    events.lines.clear();
    player->CollectKey(2, 1);
    EXPECT_TRUE(PlayerManager::Key);
    EXPECT_EQ(Profile().playerStats.TotalKeys, 1);
    EXPECT_EQ(Cell(2, 1).Item(), BlockItem::None);
    EXPECT_FALSE(player->DebounceCollectFlag());
    EXPECT_EQ(events.lines, std::vector<std::string>{"OnKeyChange 1"});
}

} // namespace
