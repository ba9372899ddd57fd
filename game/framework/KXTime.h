#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <type_traits>

namespace game {

// The game clock: the engine's frame time times a game scale that soft pauses set to 0. Pauses are held by
// holders, compared by identity (an object's address); the first holder in starts a pause and the last one
// out ends it. A deep pause also stops the engine's own clock. A holder given as an engine handle is also
// released once its object is destroyed, so a screen that dies while holding a pause cannot freeze the game.
class KXTime {
public:
    using HandleTimeScaleChange = engine::Event<>;

    // Raised when a scale changes (first holder in, last holder out of either set), after the new scale
    // holds.
    static HandleTimeScaleChange OnTimeScaleChange;

    static void Pause(const void* holder);
    static void UnPause(const void* holder);
    static void DeepPause(const void* holder);
    static void DeepUnPause(const void* holder);

    template <class T> static void Pause(const engine::Ref<T>& holder) {
        PauseHeld(static_cast<const void*>(holder.Get()), LifeOf(holder.Get()), false);
    }
    template <class T> static void UnPause(const engine::Ref<T>& holder) {
        UnPause(static_cast<const void*>(holder.Get()));
    }
    template <class T> static void DeepPause(const engine::Ref<T>& holder) {
        PauseHeld(static_cast<const void*>(holder.Get()), LifeOf(holder.Get()), true);
    }
    template <class T> static void DeepUnPause(const engine::Ref<T>& holder) {
        DeepUnPause(static_cast<const void*>(holder.Get()));
    }

    // The engine's frame time times the game scale: 0 during either pause.
    static float deltaTime();
    // The engine's time scale times the game scale.
    static float timeScale();
    static bool IsDeepPaused();
    static bool IsPaused();
    // Drops every hold and sets both scales to 1, without a notice.
    static void RemoveAll();

    // A routine wait of seconds of game time: it stands still during pauses and, once over, starts from 0
    // again, so one wait can be awaited again.
    class WaitForSeconds final : public engine::CustomWait {
    public:
        explicit WaitForSeconds(float seconds) : secondsToWait(seconds) {}
        bool keepWaiting() override;
        float Timer() const { return timer; }

    private:
        float timer = 0.0f;
        float secondsToWait;
    };

    // Releases the holds of handle holders whose object is gone; every pause call and clock read does it.
    static void ReleaseDestroyedHolders();

private:
    static void SetTimeScale(float scale);
    static void PauseHeld(const void* holder, std::weak_ptr<const void> life, bool deep);
    template <class T> static std::weak_ptr<const void> LifeOf(const T* holder) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return holder != nullptr ? holder->LifeToken() : std::weak_ptr<const void>();
        } else {
            return {};
        }
    }
};

} // namespace game
