#include "game/content/HazardContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/runtime/QIncomingBlock.h"

namespace game::content {

std::shared_ptr<const engine::Template> IncomingMarkerTemplate() {
    static const auto marker =
        std::make_shared<engine::Template>("IncomingBlock", [](engine::GameObject& root) {
            auto& block = root.AddComponent<QIncomingBlock>();
            engine::GameObject& bullseye = engine::GameObject::Create("Bullseye", &root.transform());
            auto& sprite = bullseye.AddComponent<engine::SpriteRenderer>();
            sprite.SetSortingLayerName("Effects");
            sprite.SetSprite(QIncomingBlock::whiteSpriteName);
            block.sprite = &sprite;
        });
    return marker;
}

} // namespace game::content
