#include "game/services/AdManager.h"

#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"

#include <utility>

namespace game {

namespace {

std::shared_ptr<AdManager>& CurrentRecord() {
    static std::shared_ptr<AdManager> record;
    return record;
}

std::int32_t Decrement(std::int32_t& countdown) {
    if (countdown > 0) {
        --countdown;
    }
    return countdown;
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

std::int32_t AdManager::RoundsSinceLastEarnOpportunity() {
    return Instance().roundsSinceLastEarnOpportunity;
}

void AdManager::SetRoundsSinceLastEarnOpportunity(std::int32_t rounds) {
    Instance().roundsSinceLastEarnOpportunity = rounds;
}

std::int32_t AdManager::RoundsSinceLastReviveOpportunity() {
    return Instance().roundsSinceLastReviveOpportunity;
}

void AdManager::SetRoundsSinceLastReviveOpportunity(std::int32_t rounds) {
    Instance().roundsSinceLastReviveOpportunity = rounds;
}

std::int32_t AdManager::DecrementRoundsSinceLastEarnOpportunity() {
    return Decrement(Instance().roundsSinceLastEarnOpportunity);
}

std::int32_t AdManager::DecrementRoundsSinceLastReviveOpportunity() {
    return Decrement(Instance().roundsSinceLastReviveOpportunity);
}

void AdManager::ResetRoundsSinceLastEarnOpportunity() {
    Instance().roundsSinceLastEarnOpportunity = Zub2RandomUtilities::SharedRandom().Next(1, 3);
}

void AdManager::ResetRoundsSinceLastReviveOpportunity() {
    Instance().roundsSinceLastReviveOpportunity = Zub2RandomUtilities::SharedRandom().Next(1, 4);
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
