#include "game/world/EnvironmentRecords.h"

#include "engine/core/Format.h"
#include "engine/core/Resources.h"

namespace game {

std::string EnvironmentData::PathFor(Environment environment) {
    return engine::Format("Environment\\{0}EnvironmentData", ToString(environment));
}

std::shared_ptr<EnvironmentData> EnvironmentData::Load(Environment environment) {
    return engine::Resources::Load<EnvironmentData>(PathFor(environment));
}

std::string BackgroundData::PathFor(Environment environment) {
    return engine::Format("Environment\\{0}BackgroundData", ToString(environment));
}

std::shared_ptr<BackgroundData> BackgroundData::Load(Environment environment) {
    return engine::Resources::Load<BackgroundData>(PathFor(environment));
}

std::string EnvBreakPfxData::PathFor(Environment environment) {
    return engine::Format("Environment\\{0}EnvBreakPfxData", ToString(environment));
}

std::shared_ptr<EnvBreakPfxData> EnvBreakPfxData::Load(Environment environment) {
    return engine::Resources::Load<EnvBreakPfxData>(PathFor(environment));
}

std::string EnvironmentAudio::PathFor(Environment environment) {
    return engine::Format("Audio/{0}EnvironmentAudio", ToString(environment));
}

std::shared_ptr<EnvironmentAudio> EnvironmentAudio::Load(Environment environment) {
    return engine::Resources::Load<EnvironmentAudio>(PathFor(environment));
}

} // namespace game
