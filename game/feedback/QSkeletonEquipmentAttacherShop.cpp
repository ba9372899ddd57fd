#include "game/feedback/QSkeletonEquipmentAttacherShop.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/feedback/QSkeletonEquipmentAttacher.h"
#include "game/progression/PlayerManager.h"

namespace game {

namespace {

bool WearsFlamelessInShop(PlayableCharacter character) {
    return character == PlayableCharacter::Vorn || character == PlayableCharacter::VornFlux ||
           character == PlayableCharacter::VornSkater;
}

// The part of a sprite name after its last slash.
std::string_view BaseName(std::string_view sprite) {
    const auto slash = sprite.rfind('/');
    return slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
}

} // namespace

void QSkeletonEquipmentAttacherShop::Start() {
    skeleton = GetComponent<engine::skeleton::SkeletonAnimation>();
    PlayerManager::OnHatChange.Add(this, &QSkeletonEquipmentAttacherShop::HandleHatChange);
    PlayerManager::OnPlayerCharacterChange.Add(this, &QSkeletonEquipmentAttacherShop::HandlePlayerCharacterChange);
    subscribed = true;
}

void QSkeletonEquipmentAttacherShop::OnDestroy() {
    if (!subscribed) {
        return;
    }
    PlayerManager::OnHatChange.Remove(this, &QSkeletonEquipmentAttacherShop::HandleHatChange);
    PlayerManager::OnPlayerCharacterChange.Remove(this, &QSkeletonEquipmentAttacherShop::HandlePlayerCharacterChange);
}

void QSkeletonEquipmentAttacherShop::HandleHatChange(Hat) {
    Dress();
}

void QSkeletonEquipmentAttacherShop::HandlePlayerCharacterChange(PlayableCharacter) {
    Dress();
}

void QSkeletonEquipmentAttacherShop::Dress() {
    auto* animation = skeleton.Get();
    if (animation == nullptr || !animation->HasData()) {
        return;
    }
    engine::skeleton::Skeleton& body = animation->skeleton();
    const Hat hat = PlayerManager::CurrentEquippedHat();
    const bool wearsHat = hat != Hat::None;
    if (!PlayerManager::IsCharacterUnlocked(character)) {
        if (character == PlayableCharacter::Vorn && !wearsHat) {
            body.SetSkin("Normal");
        }
        return;
    }
    HasEquippedAtLeastOnce = true;
    if (WearsFlamelessInShop(character)) {
        body.SetSkin(wearsHat ? "Flameless" : "Normal");
        body.MakeSkinOwn(false);
    } else {
        body.MakeSkinOwn(true);
    }
    bool showHat = false;
    if (wearsHat) {
        // A hat without a sprite here shows nothing, not the hat worn before.
        hatSprite.clear();
        for (const auto& sprite : hatSprites) {
            if (BaseName(sprite) == ToString(hat)) {
                hatSprite = sprite;
            }
        }
        if (hatSprite.empty()) {
            engine::Log::Warning(engine::Format("Shop preview has no sprite for the hat {0}; it shows no hat",
                                                ToString(hat)));
        }
        showHat = !hatSprite.empty() && HatAttachment::AddHatToSkin(body, hatSprite, character);
    }
    if (!showHat && body.skin()) {
        body.skin()->RemoveAttachment(body.data().FindSlotIndex(hatSlotName), hatAttachmentName);
    }
    body.SetSkin(body.skin());
    body.SetToSetupPose();
    if (showHat) {
        body.SetAttachment(hatSlotName, hatAttachmentName);
    }
}

} // namespace game
