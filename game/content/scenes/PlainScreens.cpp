/*
 * Builds a titled screen whose one button fades to the next scene.
 */
#include "game/content/scenes/PlainScreens.h"

#include "engine/core/GameObject.h"
#include "game/content/UiLayout.h"
#include "game/framework/QEmptySceneGarbageCollector.h"

namespace game::content {

void MakeScreenWithWayOn(const std::string& name, const std::string& titleTerm, const engine::Color& backdrop,
                         const std::string& buttonTerm, const std::string& nextScene, float fadeTime) {
    engine::GameObject& screen = MakePlainScreen(name, titleTerm, backdrop);
    // The lambda copies the name and the time, since it runs at a press, after the caller's
    // references may be gone.
    MakeButton(buttonTerm + " Button", screen.transform(), buttonTerm, 0, -300,
               [nextScene, fadeTime] { QEmptySceneGarbageCollector::GoToScene(nextScene, fadeTime, true); });
}

} // namespace game::content
