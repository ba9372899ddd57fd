#include "engine/platform/Background.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <exception>
#include <thread>
#include <utility>

namespace engine {

void Background::Run(std::function<void()> work) {
    std::thread([work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            Log::Error(Format("Background work failed: {0}", error.what()));
        } catch (...) {
            Log::Error("Background work failed: unknown exception");
        }
    }).detach();
}

} // namespace engine
