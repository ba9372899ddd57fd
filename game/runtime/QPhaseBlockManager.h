#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

namespace game {

// The one cycle that all phase blocks of a world follow: solid, a warning, then passable. Only the
// environment they appear in keeps one; elsewhere the phase stays Solid.
class QPhaseBlockManager : public engine::Component {
public:
    enum class PhaseState { Solid = 0, Telegraph = 1, PassThrough = 2 };

    static inline engine::Ref<QPhaseBlockManager> Instance;
    static PhaseState CurrentPhase() { return currentPhase_; }

    // Tells every active phase block the current phase; the position of the one nearest to the player, or
    // the origin when there is none.
    static engine::Vector3 setPhaseStates();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine cycle();
    static void playFade(bool in, const engine::Vector3& position);

    static inline PhaseState currentPhase_ = PhaseState::Solid;
};

} // namespace game
