#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// A curve over 0..1 given by keys (time, value) and straight lines between them; before the first key it
// holds the first value, after the last the last. Keys are kept in time order whatever order they came in.
// An empty curve reads 0.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    Curve() = default;
    Curve(std::initializer_list<Key> keys);
    // The straight line from (0, from) to (1, to).
    static Curve Linear(float from, float to);

    // A key with a time or value that is not a number is refused with a warning.
    void AddKey(float time, float value);
    const std::vector<Key>& keys() const { return keys_; }

    // Not-a-number reads as 0.
    float Evaluate(float time) const;

private:
    std::vector<Key> keys_;
};

} // namespace engine
