#include "engine/platform/DeviceDisplay.h"

namespace engine {
namespace {

struct SafeAreaState {
    SimulatedDevice device = SimulatedDevice::None;
    bool showNotch = false;
    bool showSafeArea = false;
};

SafeAreaState& SafeArea() {
    static SafeAreaState state;
    return state;
}

struct IndicatorState {
    bool showing = false;
    ActivityIndicatorStyle style = ActivityIndicatorStyle::Large;
};

IndicatorState& Indicator() {
    static IndicatorState state;
    return state;
}

} // namespace

std::string_view ToString(SimulatedDevice device) {
    switch (device) {
    case SimulatedDevice::None:
        return "None";
    case SimulatedDevice::NotchedPhone:
        return "NotchedPhone";
    case SimulatedDevice::WideNotchPhone:
        return "WideNotchPhone";
    case SimulatedDevice::PunchHolePhone:
        return "PunchHolePhone";
    }
    return "None";
}

SimulatedDevice SafeAreaSimulation::Device() {
    return SafeArea().device;
}
void SafeAreaSimulation::SetDevice(SimulatedDevice device) {
    SafeArea().device = device;
}
bool SafeAreaSimulation::ShowNotch() {
    return SafeArea().showNotch;
}
void SafeAreaSimulation::SetShowNotch(bool show) {
    SafeArea().showNotch = show;
}
bool SafeAreaSimulation::ShowSafeArea() {
    return SafeArea().showSafeArea;
}
void SafeAreaSimulation::SetShowSafeArea(bool show) {
    SafeArea().showSafeArea = show;
}
void SafeAreaSimulation::Reset() {
    SafeArea() = {};
}

void ActivityIndicator::Start(ActivityIndicatorStyle style) {
    Indicator() = {true, style};
}
void ActivityIndicator::Stop() {
    Indicator().showing = false;
}
bool ActivityIndicator::IsShowing() {
    return Indicator().showing;
}
ActivityIndicatorStyle ActivityIndicator::Style() {
    return Indicator().style;
}

} // namespace engine
