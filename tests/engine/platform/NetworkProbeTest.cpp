#include "engine/platform/NetworkProbe.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::HostAndPort;
using engine::NetworkReachability;
using engine::TcpNetworkProbe;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loopback listener that never accepts. With `fill` set its tiny queue is filled first, so further
// connects hang instead of completing.
class Listener {
public:
    explicit Listener(bool fill) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd_, 0), 0);
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        for (int i = 0; fill && i < 4; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            clients_.push_back(client);
        }
    }
    ~Listener() {
        for (const int client : clients_) {
            ::close(client);
        }
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::vector<int> clients_;
};

std::uint16_t ClosedPort() {
    const Listener listener(false);
    return listener.port(); // closed again when the listener goes
}

bool WaitDone(const engine::Ping& ping, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (!ping.IsDone() && Clock::now() < until) {
        std::this_thread::sleep_for(2ms);
    }
    return ping.IsDone();
}

TEST(NetworkProbeTest, ParsesHostAndPort) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1:53", true, "127.0.0.1", 53},
        {"example.net:443", true, "example.net", 443},
        {"[::1]:8080", true, "::1", 8080},
        {"::1:8080", false, "", 0},
        {"host", false, "", 0},
        {"host:", false, "", 0},
        {":80", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:80x", false, "", 0},
        {"[]:80", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = engine::ParseHostAndPort(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed->host, c.host);
            EXPECT_EQ(parsed->port, c.port);
        }
    }
}

TEST(NetworkProbeTest, WithoutAnAddressThereIsNoNetwork) {
    TcpNetworkProbe probe(std::nullopt);
    EXPECT_EQ(probe.Reachability(), NetworkReachability::NotReachable);
    const auto ping = probe.StartPing("8.8.8.8");
    EXPECT_TRUE(ping->IsDone());
    EXPECT_EQ(ping->Time(), -1);
}

TEST(NetworkProbeTest, ReadsTheAddressFromTheSetting) {
    engine::ScopedLogCapture capture;
    ::setenv(TcpNetworkProbe::kSetting, "not an address", 1);
    EXPECT_EQ(TcpNetworkProbe::FromEnvironment()->Reachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "BLOCKCLIMB_PING_HOST"));
    ::setenv(TcpNetworkProbe::kSetting, "127.0.0.1:9", 1);
    EXPECT_EQ(TcpNetworkProbe::FromEnvironment()->Reachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    ::unsetenv(TcpNetworkProbe::kSetting);
    EXPECT_EQ(TcpNetworkProbe::FromEnvironment()->Reachability(), NetworkReachability::NotReachable);
}

TEST(NetworkProbeTest, AnsweredConnectMeasuresATime) {
    const Listener listener(false);
    TcpNetworkProbe probe(HostAndPort{"127.0.0.1", listener.port()});
    EXPECT_EQ(probe.Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    const auto ping = probe.StartPing("ignored");
    ASSERT_TRUE(WaitDone(*ping, 2s));
    EXPECT_GE(ping->Time(), 0);
}

TEST(NetworkProbeTest, RefusedConnectFails) {
    TcpNetworkProbe probe(HostAndPort{"127.0.0.1", ClosedPort()});
    const auto ping = probe.StartPing("ignored");
    ASSERT_TRUE(WaitDone(*ping, 2s));
    EXPECT_EQ(ping->Time(), -1);
}

TEST(NetworkProbeTest, UnansweredPingTimesOutWithoutBlockingTheCaller) {
    const Listener listener(true);
    TcpNetworkProbe probe(HostAndPort{"127.0.0.1", listener.port()}, 150ms);
    const auto started = Clock::now();
    const auto ping = probe.StartPing("ignored");
    EXPECT_LT(Clock::now() - started, 100ms); // the caller gets control back at once
    EXPECT_EQ(ping->Time(), -1);
    ASSERT_TRUE(WaitDone(*ping, 2s)); // at most the time-out (plus scheduling slack)
    EXPECT_EQ(ping->Time(), -1);
}

TEST(NetworkProbeTest, ShuttingDownCancelsARunningPing) {
    const Listener listener(true);
    std::shared_ptr<engine::Ping> ping;
    const auto started = Clock::now();
    {
        TcpNetworkProbe probe(HostAndPort{"127.0.0.1", listener.port()}, 10s);
        ping = probe.StartPing("ignored");
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_LT(Clock::now() - started, 2s);
    EXPECT_TRUE(ping->IsDone());
    EXPECT_EQ(ping->Time(), -1);
}

TEST(NetworkProbeTest, AHangingNameLookupNeitherHoldsThePingNorTheShutdown) {
    // A lookup that answers only when the test lets it, long after the ping's time-out.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    const auto gate = std::make_shared<Gate>();
    const auto resolver = [gate](const std::string&, const std::string&, addrinfo** result) {
        std::unique_lock lock(gate->mutex);
        gate->opened.wait(lock, [&] { return gate->open; });
        *result = nullptr;
        return EAI_NONAME;
    };
    for (const bool waitForTimeout : {true, false}) {
        std::shared_ptr<engine::Ping> ping;
        {
            TcpNetworkProbe probe(HostAndPort{"slow.example", 80}, waitForTimeout ? 100ms : 10s, resolver);
            ping = probe.StartPing("ignored");
            if (waitForTimeout) {
                ASSERT_TRUE(WaitDone(*ping, 5s)) << "the time-out covers the lookup";
            }
        } // going away must not wait for the lookup
        EXPECT_TRUE(ping->IsDone());
        EXPECT_EQ(ping->Time(), -1);
    }
    const std::lock_guard lock(gate->mutex);
    gate->open = true;
    gate->opened.notify_all();
}

TEST(NetworkProbeTest, PingAnswersOnlyOnce) {
    engine::Ping ping;
    EXPECT_FALSE(ping.IsDone());
    ping.Finish(40);
    ping.Finish(-1);
    EXPECT_TRUE(ping.IsDone());
    EXPECT_EQ(ping.Time(), 40);
}

TEST(NetworkProbeTest, FakeIsScriptedByTheTest) {
    engine::FakeNetworkProbe probe;
    probe.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(probe.Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    const auto ping = probe.StartPing("8.8.8.8");
    EXPECT_EQ(probe.PingedAddresses(), std::vector<std::string>{"8.8.8.8"});
    EXPECT_FALSE(ping->IsDone());
    probe.LastPing()->Finish(50);
    EXPECT_EQ(ping->Time(), 50);
}

} // namespace
