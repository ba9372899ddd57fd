#include "engine/core/Object.h"

#include "engine/core/Log.h"

#include <string>

namespace engine::detail {

void ReportUnownedTarget(const char* what) {
    Log::Error(std::string(what) +
               " was made for an object the engine does not own yet (in a constructor?); it stays empty. "
               "Make it in Awake instead");
}

} // namespace engine::detail
