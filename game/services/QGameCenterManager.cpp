#include "game/services/QGameCenterManager.h"

namespace game {

void QGameCenterManager::CheckMissions() {}

void QGameCenterManager::CheckUnlocks() {}

void QGameCenterManager::ReportProgress(std::string_view, double) {}

} // namespace game
