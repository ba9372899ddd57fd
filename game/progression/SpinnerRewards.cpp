#include "game/progression/SpinnerRewards.h"

#include "game/framework/ListExtensions.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"

#include <stdexcept>

namespace game {

namespace {

using Item = SpinnerRewards::SpinnerItem;

float ReviveWeight() {
    return PlayerManager::HasSeenReviveThisRound ? 0.0f : 0.05f;
}
float HatWeight(float weight) {
    return SpinnerRewards::AnyHatsRemaining() ? weight : 0.0f;
}
float CharacterWeight(float weight) {
    return SpinnerRewards::AnyCharactersRemaining() ? weight : 0.0f;
}

// Leaves out the items of weight 0, then takes one weighted pick.
Item Draw(const WeightedTable<Item>& table) {
    WeightedTable<Item> offered;
    for (const auto& entry : table) {
        if (entry.second != 0.0f) {
            offered.push_back(entry);
        }
    }
    return Zub2RandomUtilities::GetWeightedRandomItem(offered);
}

// Positions from `first` whose bit is clear once the entries locked on start are counted as taken.
template <class E>
std::vector<int> Remaining(const BitArray& owned, int first, int count, bool lockedReachable,
                           const ShopItem* (*entryOf)(E)) {
    std::vector<int> remaining;
    for (int position = first; position < count; ++position) {
        if (owned.Get(position)) {
            continue;
        }
        const ShopItem* entry = entryOf(static_cast<E>(position));
        if (entry != nullptr && entry->LockedOnStart && !lockedReachable) {
            continue;
        }
        remaining.push_back(position);
    }
    return remaining;
}

template <class E> E RandomFrom(const std::vector<int>& remaining, const char* emptyMessage) {
    if (remaining.empty()) {
        throw std::out_of_range(emptyMessage);
    }
    return static_cast<E>(ListExtensions::RandomElement(remaining));
}

} // namespace

SpinnerRewards::SpinnerItem SpinnerRewards::GetItemForEndOfRoundSpinTier1() {
    return Draw({{Item::Coin5, 0.4f},
                 {Item::Coin10, 0.3f},
                 {Item::Coin15, 0.25f},
                 {Item::Coin25, 0.05f},
                 {Item::Revive, ReviveWeight()}});
}

SpinnerRewards::SpinnerItem SpinnerRewards::GetItemForEndOfRoundSpinTier2() {
    return Draw({{Item::Coin5, 0.1f},
                 {Item::Coin10, 0.2f},
                 {Item::Coin15, 0.3f},
                 {Item::Coin25, 0.3f},
                 {Item::Coin50, 0.1f},
                 {Item::Revive, ReviveWeight()}});
}

SpinnerRewards::SpinnerItem SpinnerRewards::GetItemForEndOfRoundSpinTier3() {
    return Draw({{Item::Coin10, 0.2f},
                 {Item::Coin15, 0.2f},
                 {Item::Coin25, 0.3f},
                 {Item::Coin50, 0.25f},
                 {Item::Coin75, 0.05f},
                 {Item::Revive, ReviveWeight()}});
}

SpinnerRewards::SpinnerItem SpinnerRewards::GetItemForBuySpin() {
    return Draw({{Item::Hat, HatWeight(0.7f)}, {Item::Character, CharacterWeight(0.3f)}});
}

SpinnerRewards::SpinnerItem SpinnerRewards::GetItemForEarnSpin() {
    if (PlayerManager::HasTreasure(Treasure::Strongbox)) {
        return Draw({{Item::Hat, HatWeight(0.1f)},
                     {Item::Character, CharacterWeight(0.05f)},
                     {Item::Coin50, 0.2f},
                     {Item::Coin100, 0.4f},
                     {Item::Coin200, 0.25f}});
    }
    return Draw({{Item::Hat, HatWeight(0.1f)},
                 {Item::Character, CharacterWeight(0.05f)},
                 {Item::Coin25, 0.1f},
                 {Item::Coin50, 0.35f},
                 {Item::Coin100, 0.4f}});
}

std::vector<int> SpinnerRewards::RemainingHats() {
    // Position 0 is None, which is never won.
    return Remaining<Hat>(PlayerManager::Instance().UnlockedHats, 1, HatCount,
                          PlayerManager::HasTreasure(Treasure::ChestOHats), &ShopItemInventory::GetHat);
}

std::vector<int> SpinnerRewards::RemainingCharacters() {
    return Remaining<PlayableCharacter>(
        PlayerManager::Instance().UnlockedCharacters, 0, PlayableCharacterCount,
        PlayerManager::HasTreasure(Treasure::GlitchChip), &ShopItemInventory::GetCharacter);
}

bool SpinnerRewards::AnyHatsRemaining(const std::vector<int>* cached) {
    return cached != nullptr ? !cached->empty() : !RemainingHats().empty();
}

bool SpinnerRewards::AnyCharactersRemaining(const std::vector<int>* cached) {
    return cached != nullptr ? !cached->empty() : !RemainingCharacters().empty();
}

Hat SpinnerRewards::GetRandomLockedHat(const std::vector<int>* cached) {
    return RandomFrom<Hat>(cached != nullptr ? *cached : RemainingHats(), "no more remaining Hats");
}

PlayableCharacter SpinnerRewards::GetRandomLockedCharacter(const std::vector<int>* cached) {
    return RandomFrom<PlayableCharacter>(cached != nullptr ? *cached : RemainingCharacters(),
                                         "no more remaining Characters");
}

} // namespace game
