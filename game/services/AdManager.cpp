#include "game/services/AdManager.h"

#include <utility>

namespace game {

namespace {

std::shared_ptr<AdManager>& CurrentRecord() {
    static std::shared_ptr<AdManager> record;
    return record;
}

} // namespace

AdManager& AdManager::Instance() {
    return *SharedInstance();
}

std::shared_ptr<AdManager> AdManager::SharedInstance() {
    auto& record = CurrentRecord();
    if (!record) {
        record = std::make_shared<AdManager>();
    }
    return record;
}

void AdManager::SetInstance(std::shared_ptr<AdManager> record) {
    CurrentRecord() = record ? std::move(record) : std::make_shared<AdManager>();
}

} // namespace game
