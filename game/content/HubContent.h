#pragma once

#include <string>
#include <vector>

namespace game::content {

// The hub's own content: item icons named after their values, the hub's sounds under "Audio/" and the
// templates of the equipped mark and the two bursts.
void RegisterHubContent();

inline constexpr const char* HubEquippedMarkPath = "Prefabs/UI/HubEquippedMark";
inline constexpr const char* HubPurchaseBurstPath = "Prefabs/UI/HubPurchaseBurst";
inline constexpr const char* HubCollectBurstPath = "Prefabs/UI/HubCollectBurst";

// The icon names of one kind, in value order.
std::vector<std::string> CharacterIconNames();
std::vector<std::string> HatIconNames();
std::vector<std::string> CritterIconNames();
std::vector<std::string> TreasureIconNames();

} // namespace game::content
