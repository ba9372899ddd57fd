#include "game/content/scenes/PlayerAndCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/feedback/QCameraShake.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QInputManager.h"
#include "game/player/QPlayer.h"
#include "game/player/QTouchManager.h"
#include "game/world/World.h"

#include <algorithm>

namespace game::content {

namespace {

// The camera sits in front of everything the world draws.
constexpr float kCameraDepth = -10.0f;

void MakePlayer(World&, int x, int y, PlayableCharacter character) {
    const std::string path = World::PlayerTemplatePath(character);
    const auto source = engine::Resources::Load<engine::Template>(path);
    if (!source) {
        engine::Log::Error("No player template at " + path + "; the world has no player");
        return;
    }
    QPlayer* player = engine::Instantiate(*source).GetComponent<QPlayer>();
    if (player == nullptr) {
        engine::Log::Error("The template at " + path + " makes no player");
        return;
    }
    player->Initialize(x, y);
    // The player is made after the run's start sequence has looked for it, so the camera takes it here.
    if (QCameraCreepAndFollow* camera = QCameraCreepAndFollow::Instance.Get()) {
        camera->Initialize(&player->transform(), static_cast<unsigned>(std::max(0, y)));
        camera->RecenterCamera();
    }
}

} // namespace

void AddPlayerAndCamera(GameplaySceneParts& parts) {
    // The rig follows and creeps; its child holds the camera and shakes about the rig's position, so a
    // shake never fights the follow.
    engine::GameObject& rig = engine::GameObject::Create("Camera Rig");
    rig.transform().SetPosition({0.0f, 0.0f, kCameraDepth});
    engine::GameObject& camera = engine::GameObject::Create("Main Camera", &rig.transform());
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<QCameraShake>();
    rig.AddComponent<QCameraCreepAndFollow>();
    parts.cameraRig = &rig;

    engine::GameObject& input = engine::GameObject::Create("Input");
    input.AddComponent<QTouchManager>();
    input.AddComponent<QInputManager>();

    World::MakePlayer = MakePlayer;
}

} // namespace game::content
