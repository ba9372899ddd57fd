#include "engine/core/detail/InvokeScheduler.h"

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <exception>

namespace engine {
namespace detail {

namespace {
// Frames land on a schedule of float sums; a call due within this much is due now.
constexpr double kSlack = 1e-6;
} // namespace

InvokeScheduler::InvokeScheduler(App& app) : app_(app) {
    hook_ = app_.AddStepHook(FrameStep::Animate, [this] { RunDue(); });
}

InvokeScheduler::~InvokeScheduler() {
    app_.RemoveStepHook(hook_);
}

void InvokeScheduler::Add(Component& owner, std::string name, std::function<void()> step, double firstAt,
                          double rate) {
    entries_.push_back(
        {Ref<Component>(&owner), &owner, std::move(name), std::move(step), firstAt, rate, false});
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view name) {
    for (Entry& entry : entries_) {
        if (entry.key == &owner && (name.empty() || entry.name == name)) {
            entry.cancelled = true;
        }
    }
    if (!running_) {
        Prune();
    }
}

bool InvokeScheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.key == &owner && entry.name == name && Live(entry)) {
            return true;
        }
    }
    return false;
}

bool InvokeScheduler::IsInvoking(const Component& owner) const {
    for (const Entry& entry : entries_) {
        if (entry.key == &owner && Live(entry)) {
            return true;
        }
    }
    return false;
}

void InvokeScheduler::RunDue() {
    running_ = true;
    const double now = Time::timeAsDouble();
    // Calls added by a step wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!Live(entries_[i]) || entries_[i].next > now + kSlack) {
            continue;
        }
        Component* owner = entries_[i].owner.Get();
        if (!owner->gameObject().activeInHierarchy()) {
            continue;
        }
        entries_[i].next += entries_[i].rate;
        // A copy: the step may add calls, which can move the entries.
        const std::function<void()> step = entries_[i].step;
        try {
            step();
        } catch (const std::exception& e) {
            Log::Error(Format("Exception in the repeating call '{0}' of '{1}': {2}", entries_[i].name,
                              owner->name(), e.what()));
        }
    }
    running_ = false;
    Prune();
}

void InvokeScheduler::Prune() {
    std::erase_if(entries_, [this](const Entry& entry) { return !Live(entry); });
}

} // namespace detail

void Component::InvokeRepeating(std::string name, std::function<void()> step, float time, float repeatRate) {
    if (!(repeatRate > 0) || !std::isfinite(repeatRate) || !step) {
        Log::Error(Format("InvokeRepeating '{0}' of '{1}' needs a step and a repeat rate above 0 (got {2}); "
                          "not started",
                          name, gameObject().name(), repeatRate));
        return;
    }
    if (!(time > 0) || !std::isfinite(time)) {
        time = 0;
    }
    auto& scheduler = gameObject().app().GetSystem<detail::InvokeScheduler>();
    const double now = Time::timeAsDouble();
    if (time > 0 || !gameObject().activeInHierarchy()) {
        scheduler.Add(*this, std::move(name), std::move(step), now + time, repeatRate);
        return;
    }
    // Due now: the first call runs at once, the rest on the schedule.
    scheduler.Add(*this, name, step, now + repeatRate, repeatRate);
    step();
}

void Component::CancelInvoke() {
    if (auto* scheduler = gameObject().app().FindSystem<detail::InvokeScheduler>()) {
        scheduler->Cancel(*this, {});
    }
}

void Component::CancelInvoke(std::string_view name) {
    if (name.empty()) {
        return;
    }
    if (auto* scheduler = gameObject().app().FindSystem<detail::InvokeScheduler>()) {
        scheduler->Cancel(*this, name);
    }
}

bool Component::IsInvoking() const {
    const auto* scheduler = gameObject().app().FindSystem<detail::InvokeScheduler>();
    return scheduler != nullptr && scheduler->IsInvoking(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    const auto* scheduler = gameObject().app().FindSystem<detail::InvokeScheduler>();
    return scheduler != nullptr && scheduler->IsInvoking(*this, name);
}

} // namespace engine
