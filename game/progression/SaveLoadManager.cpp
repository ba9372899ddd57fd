#include "game/progression/SaveLoadManager.h"

namespace game {

// The record and its storage come with the save service; until then a save writes nothing.
void SaveLoadManager::Save(bool) {}

} // namespace game
