#include "engine/platform/NetworkProbe.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

struct AddressList {
    addrinfo* head = nullptr;
    ~AddressList() {
        if (head != nullptr) {
            ::freeaddrinfo(head);
        }
    }
};

// Waits for a non-blocking connect in short slices so a cancel is noticed quickly.
bool AwaitConnect(int fd, Clock::time_point deadline, const std::atomic<bool>& cancelled) {
    constexpr auto slice = std::chrono::milliseconds(20);
    while (!cancelled.load(std::memory_order_relaxed)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd entry{fd, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, slice).count()));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof(error);
            return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    return false;
}

bool TryConnect(const addrinfo& address, Clock::time_point deadline, const std::atomic<bool>& cancelled) {
    const Socket socket(
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol));
    if (socket.fd() < 0) {
        return false;
    }
    if (::connect(socket.fd(), address.ai_addr, address.ai_addrlen) == 0) {
        return true;
    }
    return errno == EINPROGRESS && AwaitConnect(socket.fd(), deadline, cancelled);
}

int ConnectAndMeasure(const HostAndPort& target, std::chrono::milliseconds timeout,
                      const std::atomic<bool>& cancelled) {
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    const std::string port = std::to_string(target.port);
    if (::getaddrinfo(target.host.c_str(), port.c_str(), &hints, &addresses.head) != 0) {
        return -1;
    }
    for (const addrinfo* address = addresses.head; address != nullptr; address = address->ai_next) {
        if (TryConnect(*address, deadline, cancelled)) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            return Clock::now() <= deadline ? static_cast<int>(elapsed.count()) : -1;
        }
        if (Clock::now() >= deadline || cancelled.load(std::memory_order_relaxed)) {
            break;
        }
    }
    return -1;
}

} // namespace

void Ping::Finish(int milliseconds) {
    bool expected = false;
    if (!answered_.compare_exchange_strong(expected, true)) {
        return;
    }
    time_.store(milliseconds < 0 ? -1 : milliseconds, std::memory_order_relaxed);
    done_.store(true, std::memory_order_release);
}

std::optional<HostAndPort> ParseHostAndPort(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
        return std::nullopt;
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            return std::nullopt;
        }
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt; // a bare v6 address is ambiguous without brackets
    }
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return HostAndPort{std::string(host), static_cast<std::uint16_t>(port)};
}

TcpNetworkProbe::TcpNetworkProbe(std::optional<HostAndPort> target, std::chrono::milliseconds timeout)
    : target_(std::move(target)), timeout_(timeout), cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

std::unique_ptr<TcpNetworkProbe> TcpNetworkProbe::FromEnvironment() {
    const char* value = std::getenv(kSetting);
    if (value == nullptr || *value == '\0') {
        return std::make_unique<TcpNetworkProbe>(std::nullopt);
    }
    auto target = ParseHostAndPort(value);
    if (!target) {
        Log::Warning(
            Format("{0} must be host:port; \"{1}\" is not, so there is no network", kSetting, value));
    }
    return std::make_unique<TcpNetworkProbe>(std::move(target));
}

TcpNetworkProbe::~TcpNetworkProbe() {
    cancelled_->store(true);
    std::lock_guard lock(workersMutex_);
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
}

NetworkReachability TcpNetworkProbe::Reachability() const {
    return target_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::shared_ptr<Ping> TcpNetworkProbe::StartPing(std::string_view /*address*/) {
    auto ping = std::make_shared<Ping>();
    if (!target_) {
        ping->Finish(-1);
        return ping;
    }
    JoinFinishedWorkers();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([ping, finished, target = *target_, timeout = timeout_, cancelled = cancelled_] {
        ping->Finish(ConnectAndMeasure(target, timeout, *cancelled));
        finished->store(true, std::memory_order_release);
    });
    std::lock_guard lock(workersMutex_);
    workers_.push_back({std::move(thread), std::move(finished)});
    return ping;
}

void TcpNetworkProbe::JoinFinishedWorkers() {
    std::lock_guard lock(workersMutex_);
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.finished->load(std::memory_order_acquire)) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

std::shared_ptr<Ping> FakeNetworkProbe::StartPing(std::string_view address) {
    addresses_.emplace_back(address);
    pings_.push_back(std::make_shared<Ping>());
    return pings_.back();
}

} // namespace engine
