#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace game {

// Moves between the big scenes through the empty clean-up scene, which drops what the old scene held
// before the target loads in the background. The statics are the entry point; the component lives in the
// clean-up scene and completes the switch when it starts.
class QEmptySceneGarbageCollector : public engine::Component {
public:
    static constexpr const char* empty_clean_up = "empty-clean-up";
    static inline std::string nextScene;
    // A switch is under way; every further request is ignored until the clean-up scene starts.
    static inline bool loading = false;

    // Loads the clean-up scene at once, without a fade; false when refused because a switch runs.
    static bool GoToScene(const std::string& scene);
    // Fades to black first; the optional callback runs once the screen is black, before the load.
    static void GoToScene(const std::string& scene, float fadeTime, bool showLoadingText,
                          std::function<void()> fadedOutCallback = {});

    void Start() override;

private:
    static bool Accept(const std::string& scene);
    static void Abandon();
};

// Loads its target directly, without fade or clean-up; for buttons.
class ChangeScene : public engine::Component {
public:
    ChangeScene() = default;
    explicit ChangeScene(std::string targetScene) : TargetScene(std::move(targetScene)) {}

    std::string TargetScene;

    void Start() override;
    void SwitchScene();
    void SwitchScene(const std::string& sceneName);
};

} // namespace game
