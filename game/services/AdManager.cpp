#include "game/services/AdManager.h"

#include "game/progression/PlayerManager.h"

#include <utility>

namespace game {

namespace {

std::shared_ptr<AdManager>& CurrentRecord() {
    static std::shared_ptr<AdManager> record;
    return record;
}

} // namespace

// Showing the video and its notices come with the advertising flow; it runs these holders.
std::shared_ptr<CallbackHelper> AdManager::PlayAdForType(KXAdType type, bool,
                                                         CallbackHelper::CallbackType onCancelled) {
    onRewarded_ = std::make_shared<CallbackHelper>();
    onCancelled_ = std::make_shared<CallbackHelper>();
    if (onCancelled) {
        onCancelled_->Add(std::move(onCancelled));
    }
    if (type == KXAdType::Revive) {
        onRewarded_->Add([] { PlayerManager::Revive(true); });
    }
    return onRewarded_;
}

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
