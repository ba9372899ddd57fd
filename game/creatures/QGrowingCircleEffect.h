#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/feedback/QAudioManager.h"
#include "game/player/PlayerTypes.h"
#include "game/world/Block.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_set>

namespace engine {
class GameObject;
class LineRenderer;
} // namespace engine

namespace game {

class ObjectPool;

// The critter aura: a ring that grows around the player each time the player comes to rest, collecting the
// coins it reaches with Mantis and switching off the turrets and mines it reaches with Minotaur.
class QGrowingCircleEffect : public engine::Component {
public:
    using LoopSound = std::shared_ptr<QAudioManager::IAudioWrapper>;

    static constexpr int segments = 180;
    static constexpr float fadeOutTime = 0.1f;
    static constexpr float startDelay = 0.7f;
    static constexpr float holdTime = 0.7f;
    static constexpr float lineWidth = 15.0f;

    static bool mantisEquipped();
    static bool zapkinEquipped();

    float Radius() const { return radius; }
    bool Growing() const { return growTween.IsActive(); }
    bool Holding() const { return growEndRoutine.IsRunning(); }
    const LoopSound& MantisLoopSfx() const { return mantisLoopSfx; }
    const LoopSound& ZapkinLoopSfx() const { return zapkinLoopSfx; }
    engine::GameObject* MantisLoopEffect() const { return mantisLoopEffect.Get(); }
    engine::GameObject* ZapkinLoopEffect() const { return zapkinLoopEffect.Get(); }
    engine::LineRenderer* Line() const { return line.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct BlockHash {
        std::size_t operator()(const Block& block) const;
    };
    struct BlockEqual {
        bool operator()(const Block& a, const Block& b) const;
    };

    void onPlayerActionStart(MoveType type);
    void onPlayerActionEnd(MoveType type);
    void onPlayerDeath(DeathType deathType);
    void onPauseChange(bool paused);

    void restartGrowSequence();
    void onStart();
    void onGrow();
    void onTouch(const Block& block);
    void drawLine();
    void resetTween();
    void killEffects();
    void killLine();
    bool anythingRunning() const;
    engine::Routine holdThenReset();
    static void fadeAndRelease(engine::GameObject& effect, const std::shared_ptr<ObjectPool>& pool);

    std::unordered_set<Block, BlockHash, BlockEqual> visited;
    engine::Ref<engine::LineRenderer> line;
    engine::tween::Tween growTween;
    float radius = 0.0f;
    engine::Ref<engine::GameObject> mantisLoopEffect;
    engine::Ref<engine::GameObject> zapkinLoopEffect;
    LoopSound mantisLoopSfx;
    LoopSound zapkinLoopSfx;
    engine::RoutineHandle growEndRoutine;
    engine::tween::Tween lineFade;
    // The ring's own colours, taken once, so a fade started over a fading ring cannot keep it faded.
    std::optional<std::pair<engine::Color, engine::Color>> lineColours;
};

} // namespace game
