#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/Repack.h"
#include "game/progression/CatalogueTypes.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace game {

// Dresses a character preview of the hub's shop in the equipped hat, following the profile's hat and
// character changes.
class QSkeletonEquipmentAttacherShop : public engine::Component {
public:
    // Sprite names, each ending in the name of a hat.
    std::vector<std::string> hatSprites;
    PlayableCharacter character = PlayableCharacter::Tuskar;
    std::string RepackedShader;
    std::shared_ptr<engine::skeleton::AtlasTexture> runtimeAtlas;
    std::shared_ptr<engine::skeleton::AtlasMaterial> runtimeMaterial;
    bool HasEquippedAtLeastOnce = false;
    static constexpr std::string_view hatSlotName = "Hat";
    static constexpr std::string_view hatAttachmentName = "hat";
    std::string hatSprite;

    PlayableCharacter Character() const { return character; }

    void HandleHatChange(Hat hat);
    void HandlePlayerCharacterChange(PlayableCharacter changed);

    void Start() override;
    void OnDestroy() override;

private:
    void Dress();

    engine::Ref<engine::skeleton::SkeletonAnimation> skeleton;
    bool subscribed = false;
};

} // namespace game
