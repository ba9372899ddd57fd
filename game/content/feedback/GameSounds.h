#pragma once

#include "engine/audio/AudioClip.h"
#include <string_view>
#include <vector>

namespace game {
class QZubAudioManager;
}

namespace game::content {

// Every sound of the game, synthesised when content is registered and kept as resources "Audio/<name>";
// the environment records "Audio/<Environment>EnvironmentAudio" point at their own music and stings.
void RegisterGameSounds();
// The clip registered under that name; none (with a log line) for an unknown one.
engine::AudioClipRef GameSound(std::string_view name);
// Every name RegisterGameSounds makes.
std::vector<std::string_view> GameSoundNames();
// Gives the gameplay scene's sound vocabulary its clips.
void AssignGameplaySounds(QZubAudioManager& audio);

} // namespace game::content
