#include "engine/core/GC.h"

#include "engine/core/Log.h"

namespace engine {

void GC::Collect() {
    Log::Info("Garbage collection requested");
}

} // namespace engine
