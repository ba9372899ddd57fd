#pragma once

#include "engine/core/Ref.h"
#include "game/ui/QBaseOverlay.h"

#include <cstdint>

namespace game {

// Why the prize wheel is open.
enum class SpinnerType : std::int32_t { EndOfRound = 0, Buy = 1, Earn = 2 };

// The prize wheel of the gameplay scene.
class QSpinnerOverlay : public QBaseOverlay {
public:
    static inline engine::Ref<QSpinnerOverlay> instance;
    // Cleared whenever the wheel is created (every load of the gameplay scene), set by every opening.
    static inline bool SeenSpinnerOnDeathThisRound = false;

    // Opens the wheel for that reason; ignored while it shows.
    static void Launch(SpinnerType type);

    SpinnerType spinnerType = SpinnerType::EndOfRound;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    // The back key does nothing while the wheel is up.
    void onEscape() override {}
};

} // namespace game
