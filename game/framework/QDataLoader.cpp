#include "game/framework/QDataLoader.h"

#include "game/progression/SaveLoadManager.h"

namespace game {

void QDataLoader::performSave(bool force) {
    framesTillSave = 0;
    SaveLoadManager::Save(force);
}

void QDataLoader::Awake() {
    SaveLoadManager::Load();
    framesTillSave = 0;
}

void QDataLoader::Update() {
    if (framesTillSave <= 0) {
        return;
    }
    --framesTillSave;
    if (framesTillSave == 0) {
        performSave(false);
    }
}

void QDataLoader::OnDestroy() {
    framesTillSave = 0;
    SaveLoadManager::SaveImmediateIfSaving();
}

} // namespace game
