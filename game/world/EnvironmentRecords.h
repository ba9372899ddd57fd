#pragma once

#include "engine/audio/AudioClip.h"
#include "game/world/Environment.h"

#include <memory>
#include <string>

namespace engine {
class Template;
}

namespace game {

// The records that make the environments look and sound different, one of each kind per environment, loaded
// by resource path when an environment starts. Sprites are held by name.

// Block templates of the world view's pools; the ones that may be absent get no pool.
struct EnvironmentData {
    std::shared_ptr<const engine::Template> BlockTemplate;
    std::shared_ptr<const engine::Template> TopperBlockTemplate;
    std::shared_ptr<const engine::Template> CrystalTemplate;
    std::shared_ptr<const engine::Template> CrateTemplate;
    std::shared_ptr<const engine::Template> ProjectileTemplate;
    std::shared_ptr<const engine::Template> BrittleBlock;
    std::shared_ptr<const engine::Template> TurretBlock;
    std::shared_ptr<const engine::Template> PhaseBlock;

    static std::string PathFor(Environment environment);
    // None, with a log line, when the environment has no record.
    static std::shared_ptr<EnvironmentData> Load(Environment environment);
};

// The scenery of an environment.
struct BackgroundData {
    std::shared_ptr<const engine::Template> BackgroundParent;
    std::shared_ptr<const engine::Template> AmbientParticles;
    std::string VignetteSprite;

    static std::string PathFor(Environment environment);
    static std::shared_ptr<BackgroundData> Load(Environment environment);
};

// The effects played when a block, a crystal layer or a crate breaks.
struct EnvBreakPfxData {
    std::shared_ptr<const engine::Template> BlockBreakTemplate;
    std::shared_ptr<const engine::Template> CrystalBreakTemplate;
    std::shared_ptr<const engine::Template> CrateBreakTemplate;

    static std::string PathFor(Environment environment);
    static std::shared_ptr<EnvBreakPfxData> Load(Environment environment);
};

// The music and sounds of an environment.
struct EnvironmentAudio {
    engine::AudioClipRef GameplayMusic;
    engine::AudioClipRef ResultsMusic;
    engine::AudioClipRef DeathSting;
    engine::AudioClipRef HighScoreSting;
    engine::AudioClipRef Ambience;
    engine::AudioClipRef TurretOneShot;
    float TurretOneShotVolume = 1.0f;

    static std::string PathFor(Environment environment);
    static std::shared_ptr<EnvironmentAudio> Load(Environment environment);
};

} // namespace game
