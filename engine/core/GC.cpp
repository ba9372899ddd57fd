#include "engine/core/GC.h"

#include "engine/core/Log.h"

namespace engine {

void GC::Collect() {
    Log::Debug("Garbage collection requested: memory is freed as soon as nothing owns it");
}

} // namespace engine
