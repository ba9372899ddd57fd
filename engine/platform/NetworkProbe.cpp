#include "engine/platform/NetworkProbe.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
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

// One name lookup, shared by the thread that runs it and the ping that waits for it: a lookup has no
// time-out of its own, so the ping stops waiting at its deadline and the lookup ends on its own later.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int status = EAI_FAIL;
    addrinfo* head = nullptr;
    ~Lookup() {
        if (head != nullptr) {
            ::freeaddrinfo(head);
        }
    }
};

int SystemResolve(const std::string& host, const std::string& port, addrinfo** result) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    return ::getaddrinfo(host.c_str(), port.c_str(), &hints, result);
}

std::shared_ptr<Lookup> StartLookup(const TcpNetworkProbe::Resolver& resolver, const HostAndPort& target) {
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, resolver, host = target.host, port = std::to_string(target.port)] {
        addrinfo* head = nullptr;
        const int status = resolver(host, port, &head);
        const std::lock_guard lock(lookup->mutex);
        lookup->status = status;
        lookup->head = head;
        lookup->done = true;
        lookup->finished.notify_all();
    }).detach();
    return lookup;
}

// The addresses, or null once the deadline passed, the ping was cancelled or the lookup failed.
const addrinfo* AwaitLookup(Lookup& lookup, Clock::time_point deadline, const std::atomic<bool>& cancelled) {
    constexpr auto slice = std::chrono::milliseconds(20);
    std::unique_lock lock(lookup.mutex);
    while (!lookup.done) {
        if (cancelled.load(std::memory_order_relaxed) || Clock::now() >= deadline) {
            return nullptr;
        }
        lookup.finished.wait_until(lock, std::min(deadline, Clock::now() + slice));
    }
    return lookup.status == 0 ? lookup.head : nullptr;
}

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

int ConnectAndMeasure(const TcpNetworkProbe::Resolver& resolver, const HostAndPort& target,
                      std::chrono::milliseconds timeout, const std::atomic<bool>& cancelled) {
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    const std::shared_ptr<Lookup> lookup = StartLookup(resolver, target);
    const addrinfo* addresses = AwaitLookup(*lookup, deadline, cancelled);
    for (const addrinfo* address = addresses; address != nullptr; address = address->ai_next) {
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

TcpNetworkProbe::TcpNetworkProbe(std::optional<HostAndPort> target, std::chrono::milliseconds timeout,
                                 Resolver resolver)
    : target_(std::move(target)), timeout_(timeout),
      resolver_(resolver ? std::move(resolver) : SystemResolve),
      cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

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

// Pings notice the cancel within one short slice (a lookup still running is left to end on its own), so
// quitting waits only that long.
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
    std::thread thread([ping, finished, resolver = resolver_, target = *target_, timeout = timeout_,
                        cancelled = cancelled_] {
        ping->Finish(ConnectAndMeasure(resolver, target, timeout, *cancelled));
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
