#include "engine/input/Screen.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> screenWidth{1080};
std::atomic<int> screenHeight{1920};
} // namespace

int Screen::width() {
    return screenWidth.load();
}
int Screen::height() {
    return screenHeight.load();
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error(Format("Screen size {0} x {1} refused; keeping {2} x {3}", width, height, Screen::width(),
                          Screen::height()));
        return;
    }
    screenWidth = width;
    screenHeight = height;
}

} // namespace engine
