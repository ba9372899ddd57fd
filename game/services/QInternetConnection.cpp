#include "game/services/QInternetConnection.h"

#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"

namespace game {

engine::Routine QInternetConnection::IsInternetAvailable(std::function<void(bool)> callback) {
    auto& network = engine::PlatformServices::Network();
    if (network.Reachability() == engine::NetworkReachability::NotReachable) {
        callback(false);
        co_return;
    }
    const auto ping = network.StartPing(PingAddress);
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    while (!ping->IsDone()) {
        if (engine::Time::realtimeSinceStartupAsDouble() - start >= 1.0) {
            callback(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
    const int milliseconds = ping->Time();
    callback(milliseconds >= 0 && milliseconds <= 1000);
}

} // namespace game
