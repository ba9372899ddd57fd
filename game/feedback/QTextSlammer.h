#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include <string>

namespace engine {
class Text;
}

namespace game {

// The gameplay scene's big banner: slams a message onto the screen, shakes it and fades it away.
class QTextSlammer : public engine::Component {
public:
    static inline engine::Ref<QTextSlammer> Instance;

    // Set on the scene object; inactive between slams.
    engine::Ref<engine::Text> text;

    // A term when localize is set, else shown as it stands. A slam still running is cut off first.
    static void DoTextSlam(const std::string& message, bool localize);

    void Awake() override;
    void OnDestroy() override;

private:
    void Slam(const std::string& message, bool localize);
    // The banner as it rests between slams, taken before the first one.
    void RememberRest();

    bool restKnown = false;
    engine::Vector3 restScale;
    engine::Vector3 restPosition;
    float restAlpha = 1.0f;
};

} // namespace game
