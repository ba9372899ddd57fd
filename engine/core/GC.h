#pragma once

namespace engine {

// The platform's collector of unreferenced memory. Ownership here is explicit, so a collection has
// nothing to do but say it ran (at debug level).
class GC {
public:
    static void Collect();
};

} // namespace engine
