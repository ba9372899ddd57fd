#include "game/framework/EnumUtilities.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace game::detail {

void ThrowUnknownEnumName(std::string_view type, std::string_view name) {
    const std::string message = engine::Format("{0} has no value named \"{1}\"", type, name);
    engine::Log::Error(message);
    throw std::invalid_argument(message);
}

void ThrowEnumIndexOutOfRange(std::string_view type, int index, std::size_t count) {
    const std::string message =
        engine::Format("{0} has no value at position {1} (it has {2})", type, index, count);
    engine::Log::Error(message);
    throw std::out_of_range(message);
}

} // namespace game::detail
