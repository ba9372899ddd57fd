#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Two colliders by their serial numbers, the smaller first.
struct ColliderPair {
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    static ColliderPair Of(std::uint64_t a, std::uint64_t b) {
        return a < b ? ColliderPair{a, b} : ColliderPair{b, a};
    }
    bool Contains(std::uint64_t id) const { return first == id || second == id; }
    auto operator<=>(const ColliderPair&) const = default;
};

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerNotice {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderPair pair;
    bool operator==(const TriggerNotice&) const = default;
};

// Which pairs of colliders touch, step after step, and what that means: a pair that begins to overlap
// enters, one that keeps overlapping stays (every step), one that stops exits.
class TriggerTracker {
public:
    // The pairs overlapping in this step, in any order. Gives the exits first (pairs that ended, in pair
    // order), then an enter or a stay for every overlapping pair, in pair order.
    std::vector<TriggerNotice> Step(std::vector<ColliderPair> overlapping);
    // A collider leaves the simulation (disabled, deactivated or destroyed): its pairs exit now.
    std::vector<TriggerNotice> Remove(std::uint64_t id);
    bool IsTouching(const ColliderPair& pair) const;
    bool IsTouching(std::uint64_t id) const;
    std::size_t Count() const { return touching_.size(); }
    void Clear() { touching_.clear(); }

private:
    std::vector<ColliderPair> touching_; // sorted
};

} // namespace engine
