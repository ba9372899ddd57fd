#pragma once

#include <string_view>

namespace engine {

// The device kinds the safe-area simulation can pretend to be, for a debug canvas that shows cut-outs.
enum class SimulatedDevice { None, NotchedPhone, WideNotchPhone, PunchHolePhone };

std::string_view ToString(SimulatedDevice device);

// The safe-area simulation's settings; a real device is "None" with nothing shown.
class SafeAreaSimulation {
public:
    static SimulatedDevice Device();
    static void SetDevice(SimulatedDevice device);
    static bool ShowNotch();
    static void SetShowNotch(bool show);
    static bool ShowSafeArea();
    static void SetShowSafeArea(bool show);
    static void Reset();
};

enum class ActivityIndicatorStyle { Small, Large, InvertedLarge };

// The device's activity indicator: a flag (and a style) that the front end may draw as a spinner.
class ActivityIndicator {
public:
    static void Start(ActivityIndicatorStyle style = ActivityIndicatorStyle::Large);
    static void Stop();
    static bool IsShowing();
    static ActivityIndicatorStyle Style();
};

} // namespace engine
