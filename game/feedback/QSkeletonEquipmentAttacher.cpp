/*
 * Puts the player's equipped hat on the skeleton beside this component, at Start or whenever
 * UpdateAttachment is called. The hat's sprite path is built from its name and checked in the
 * catalogue; the skin is then prepared, the hat added to it as a region attachment, and the result
 * repacked into a new skin with its own material and texture. Each failed check leaves early with
 * a warning.
 */
#include "game/feedback/QSkeletonEquipmentAttacher.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/progression/PlayerManager.h"

namespace game {

namespace {

// These characters switch to the "Flameless" skin, but only when a hat is put on, since
// UpdateAttachment leaves before this test without one. A character not listed keeps its current
// skin.
bool WearsFlamelessInGame(PlayableCharacter character) {
    switch (character) {
    case PlayableCharacter::Vorn:
    case PlayableCharacter::VornFlux:
    case PlayableCharacter::VornSkater:
    case PlayableCharacter::RondoFlux:
    case PlayableCharacter::DashelFlux:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string HatAttachment::SpritePathFor(Hat hat) {
    return engine::Format("Sprites/Hats/{0}", ToString(hat));
}

bool HatAttachment::AddHatToSkin(engine::skeleton::Skeleton& skeleton, const std::string& sprite,
                                 PlayableCharacter character) {
    const int slot = skeleton.data().FindSlotIndex(hatSlotName);
    // The hat is stored in the skin under the slot's index, so a skeleton without a current skin
    // is turned away just like one without the slot.
    if (slot < 0 || !skeleton.skin()) {
        engine::Log::Warning(engine::Format("Skeleton '{0}' has no \"Hat\" slot; no hat shown", skeleton.data().name));
        return false;
    }
    auto region = engine::skeleton::RegionAttachment::FromSprite(std::string(hatAttachmentName), sprite,
                                                                 std::string(VertexColorShader));
    const engine::Vector2 offset = QSkeletonEquipmentAttacher::GetHatSlotOffsetForCharacter(character);
    region->rotation = 0;
    region->x = offset.x;
    region->y = offset.y;
    // The region's offsets are worked out from its rotation and position, so this has to follow
    // those assignments.
    region->UpdateOffset();
    skeleton.skin()->SetAttachment(slot, std::string(hatAttachmentName), region);
    return true;
}

// The offset is the same for every character: the hat sits at the slot's origin.
engine::Vector2 QSkeletonEquipmentAttacher::GetHatSlotOffsetForCharacter(PlayableCharacter) {
    return {0, 0};
}

float QSkeletonEquipmentAttacher::GetHatSlotRotationForCharacter(PlayableCharacter) {
    return 0;
}

void QSkeletonEquipmentAttacher::Start() {
    UpdateAttachment();
}

void QSkeletonEquipmentAttacher::UpdateAttachment() {
    const Hat hat = PlayerManager::CurrentEquippedHat();
    // With no hat equipped nothing is touched, so a hat put on by an earlier call stays.
    if (hat == Hat::None) {
        return;
    }
    skeletonAnimation = GetComponent<engine::skeleton::SkeletonAnimation>();
    auto* animation = skeletonAnimation.Get();
    if (animation == nullptr || !animation->HasData()) {
        engine::Log::Warning(engine::Format("'{0}' has no skeleton to put a hat on", gameObject().name()));
        return;
    }
    const std::string path = HatAttachment::SpritePathFor(hat);
    if (!engine::SpriteCatalogue::Contains(path)) {
        engine::Log::Warning(engine::Format("No hat sprite at {0}; the character wears no hat", path));
        hatSprite.clear();
        return;
    }
    hatSprite = path;
    engine::skeleton::Skeleton& skeleton = animation->skeleton();
    const PlayableCharacter active = PlayerManager::ActiveCharacter();
    // The skin has to be settled before the hat goes in, because AddHatToSkin writes into
    // whichever skin is current.
    if (WearsFlamelessInGame(active)) {
        skeleton.SetSkin("Flameless");
        skeleton.MakeSkinOwn(false);
    } else {
        skeleton.MakeSkinOwn(true);
    }
    // When this fails, the skin chosen above stays in use without being repacked.
    if (!HatAttachment::AddHatToSkin(skeleton, hatSprite, active)) {
        return;
    }
    // Repacking has to follow the hat, so that the new skin and its texture include it.
    auto repacked = engine::skeleton::Repack(*skeleton.skin(), "repacked", RepackedShader, 1024, 2);
    runtimeMaterial = repacked.material;
    runtimeAtlas = repacked.texture;
    skeleton.SetSkin(repacked.skin);
    skeleton.SetToSetupPose();
    // Comes last because the setup pose puts the slots back to their default attachments, which
    // would undo an earlier choice of hat.
    skeleton.SetAttachment(hatSlotName, hatAttachmentName);
}

} // namespace game
