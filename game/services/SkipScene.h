#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace game {

// The agreement gate's skipper: once the agreements were accepted, the gate scene passes straight on.
class SkipScene : public engine::Component {
public:
    static constexpr const char* SeenKey = "SEEN_GDPR";

    std::string NextScene = "Splash";
    engine::Event<> OnSceneSkipped;

    void Awake() override;
};

// The agreement screen's accept control: remembers that the agreements were accepted.
class GDPRFinished : public engine::Component {
public:
    void OnGDPRScreenFinished();
};

} // namespace game
