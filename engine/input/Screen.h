#pragma once

namespace engine {

// The screen in pixels, as the front end reports it (portrait 1080 x 1920 until told otherwise).
class Screen {
public:
    static int width();
    static int height();
    // A size below 1 pixel is refused with a log line.
    static void SetSize(int width, int height);
};

} // namespace engine
