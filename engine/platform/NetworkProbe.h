#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct addrinfo;

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// One ping in flight. It is answered off the main thread; the main thread polls IsDone() each frame.
class Ping {
public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // The measured round trip in milliseconds once done; −1 while running or when the ping failed.
    int Time() const { return IsDone() ? time_.load(std::memory_order_relaxed) : -1; }

    // For probes: the answer, given once (later answers are ignored).
    void Finish(int milliseconds);

private:
    std::atomic<int> time_{-1};
    std::atomic<bool> done_{false};
    std::atomic<bool> answered_{false};
};

// Network reachability of the device and a ping with a measured time.
class NetworkProbe {
public:
    virtual ~NetworkProbe() = default;
    virtual NetworkReachability Reachability() const = 0;
    // Starts a ping and returns at once; the ping never blocks the caller.
    virtual std::shared_ptr<Ping> StartPing(std::string_view address) = 0;
};

// The address a TCP probe connects to.
struct HostAndPort {
    std::string host;
    std::uint16_t port = 0;
};

// "host:port", "[v6-address]:port"; none for anything else.
std::optional<HostAndPort> ParseHostAndPort(std::string_view text);

// Our stand-in: with no address configured there is no network; with one, the device counts as on a local
// network and a ping is a TCP connect to that address (the address a caller passes is not used: a real
// ping needs privileges a game does not have). Each ping runs on its own thread and fails after `timeout`,
// the name lookup included; going away cancels running pings and waits for them only briefly.
class TcpNetworkProbe final : public NetworkProbe {
public:
    static constexpr const char* kSetting = "BLOCKCLIMB_PING_HOST";
    // Looks a name up (getaddrinfo by default); it may block for as long as it likes.
    using Resolver = std::function<int(const std::string& host, const std::string& port, addrinfo** result)>;

    explicit TcpNetworkProbe(std::optional<HostAndPort> target,
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(2000),
                             Resolver resolver = {});
    // Reads the address from the BLOCKCLIMB_PING_HOST setting; an unreadable value is logged and means none.
    static std::unique_ptr<TcpNetworkProbe> FromEnvironment();
    ~TcpNetworkProbe() override;

    NetworkReachability Reachability() const override;
    std::shared_ptr<Ping> StartPing(std::string_view address) override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinishedWorkers();

    std::optional<HostAndPort> target_;
    std::chrono::milliseconds timeout_;
    Resolver resolver_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::mutex workersMutex_;
    std::vector<Worker> workers_;
};

// Scripted probe for tests: reachability is set by hand and pings stay running until answered.
class FakeNetworkProbe final : public NetworkProbe {
public:
    void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    NetworkReachability Reachability() const override { return reachability_; }
    std::shared_ptr<Ping> StartPing(std::string_view address) override;

    const std::vector<std::string>& PingedAddresses() const { return addresses_; }
    // The most recent ping, or none.
    std::shared_ptr<Ping> LastPing() const { return pings_.empty() ? nullptr : pings_.back(); }

private:
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> addresses_;
    std::vector<std::shared_ptr<Ping>> pings_;
};

} // namespace engine
