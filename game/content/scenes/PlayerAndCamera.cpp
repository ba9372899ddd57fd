#include "game/content/scenes/PlayerAndCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QInputManager.h"
#include "game/player/QPlayer.h"
#include "game/player/QTouchManager.h"
#include "game/world/World.h"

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
}

} // namespace

void AddPlayerAndCamera(GameplaySceneParts&) {
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 0.0f, kCameraDepth});
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<QCameraCreepAndFollow>();

    engine::GameObject& input = engine::GameObject::Create("Input");
    input.AddComponent<QTouchManager>();
    input.AddComponent<QInputManager>();

    World::MakePlayer = MakePlayer;
}

} // namespace game::content
