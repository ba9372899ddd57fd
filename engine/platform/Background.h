#pragma once

#include <functional>

namespace engine {

// Work that runs off the main thread, on a thread of its own that nobody joins. The work must own (or share)
// whatever it touches, since its caller may be gone when it ends; an exception it lets out is logged.
class Background {
public:
    static void Run(std::function<void()> work);
};

} // namespace engine
