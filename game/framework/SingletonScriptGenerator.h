#pragma once

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string_view>

namespace game {

namespace detail {
// The unqualified name of a type, read from the compiler's signature of this function.
template <class T> constexpr std::string_view ShortTypeName() {
    std::string_view signature = __PRETTY_FUNCTION__;
    const auto start = signature.find("T = ") + 4;
    signature = signature.substr(start, signature.find_first_of(";]", start) - start);
    const auto lastColon = signature.rfind("::");
    return lastColon == std::string_view::npos ? signature : signature.substr(lastColon + 2);
}
} // namespace detail

// Puts lazily created singleton components on one shared host: the object tagged "GameManager".
class SingletonScriptGenerator {
public:
    static constexpr std::string_view HostTag = "GameManager";

    // The host's T, added when missing; a host is made when none exists.
    template <class T> static T& Create() {
        engine::GameObject& host = Host();
        if (T* existing = host.GetComponent<T>()) {
            engine::Log::Warning(
                engine::Format("Can't have two instances of {0}", detail::ShortTypeName<T>()));
            return *existing;
        }
        return host.AddComponent<T>();
    }

private:
    static engine::GameObject& Host();
};

} // namespace game
