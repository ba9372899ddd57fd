/*
 * Answers whether the internet can be reached, first from the device's reported network and then
 * with a ping polled once a frame until it finishes or times out.
 */
#include "game/services/QInternetConnection.h"

#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"

namespace game {
namespace {

bool Reachable(engine::NetworkReachability reachability) {
    switch (reachability) {
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        return true;
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        return QInternetConnection::allowCarrierDataNetwork;
    case engine::NetworkReachability::NotReachable:
        break;
    }
    return false;
}

} // namespace

engine::Routine QInternetConnection::IsInternetAvailable(std::function<void(bool)> callback) {
    auto& network = engine::PlatformServices::Network();
    if (!Reachable(network.Reachability())) {
        callback(false);
        co_return;
    }
    const auto ping = network.StartPing(pingAddress);
    const double pingStartTime = engine::Time::timeAsDouble();
    while (true) {
        // The ping is looked at before the clock, so an answer found in the same frame as the
        // time-out still counts. A negative time marks a failed ping.
        if (ping->IsDone()) {
            callback(ping->Time() >= 0);
            co_return;
        }
        if (engine::Time::timeAsDouble() - pingStartTime >= waitingTime) {
            callback(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

} // namespace game
