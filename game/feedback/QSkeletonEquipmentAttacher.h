#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/skeleton/Repack.h"
#include "game/progression/CatalogueTypes.h"
#include <memory>
#include <string>
#include <string_view>

namespace engine::skeleton {
class Skeleton;
class SkeletonAnimation;
} // namespace engine::skeleton

namespace game {

// What the in-game and the shop hat attachers share.
namespace HatAttachment {
inline constexpr std::string_view hatSlotName = "Hat";
inline constexpr std::string_view hatAttachmentName = "hat";
// The sprite toolkit's vertex-colour blending shader, which hat regions are drawn with.
inline constexpr std::string_view VertexColorShader = "Sprites/VertexColorBlend";
// "Sprites/Hats/" and the hat's name.
std::string SpritePathFor(Hat hat);
// Adds the hat region to the skeleton's own skin; false (with a log line) when the skeleton has no hat
// slot.
bool AddHatToSkin(engine::skeleton::Skeleton& skeleton, const std::string& sprite, PlayableCharacter character);
} // namespace HatAttachment

// Puts the equipped hat on the playing character's skeleton when it starts.
class QSkeletonEquipmentAttacher : public engine::Component {
public:
    static constexpr std::string_view hatSlotName = HatAttachment::hatSlotName;
    static constexpr std::string_view hatAttachmentName = HatAttachment::hatAttachmentName;

    std::string RepackedShader = "Skeleton/Repacked";
    std::shared_ptr<engine::skeleton::AtlasTexture> runtimeAtlas;
    std::shared_ptr<engine::skeleton::AtlasMaterial> runtimeMaterial;
    // The hat's sprite; empty when none is worn or its sprite is missing.
    std::string hatSprite;

    void UpdateAttachment();

    static engine::Vector2 GetHatSlotOffsetForCharacter(PlayableCharacter character);
    static float GetHatSlotRotationForCharacter(PlayableCharacter character);

    void Start() override;

private:
    engine::Ref<engine::skeleton::SkeletonAnimation> skeletonAnimation;
};

} // namespace game
