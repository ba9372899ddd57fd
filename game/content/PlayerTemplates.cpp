/*
 * Builds the player objects from code, one template per playable character. Registration stores a
 * coloured body sprite and a template for each character; when a template is built, it creates a
 * root with the collider, rigid body and player component, and a child that carries the skeleton.
 * The skeleton data is made anew for each built player and finds its body sprite by the name used
 * at registration. The placement constants tie the parts together: the child is raised by the
 * skeleton's origin and the body is lowered by the same amount, so the feet land at their intended
 * height.
 */
#include "game/content/PlayerTemplates.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/feedback/QSkeletonEquipmentAttacher.h"
#include "game/player/QPlayer.h"
#include "game/world/World.h"

#include <string>
#include <utility>

namespace game::content {

namespace {

using engine::skeleton::Animation;
using engine::skeleton::RegionAttachment;
using engine::skeleton::Skin;
using engine::skeleton::SlotData;

// Clip lengths of our own. The slam's impact comes past 0.5 s of its track, so its clip is longer.
const std::pair<std::string_view, float> kClips[] = {
    {QPlayer::idleClip, 1.0f},        {QPlayer::jumpStartClip, 0.1f},   {QPlayer::jumpMiddleClip, 0.15f},
    {QPlayer::jumpEndClip, 0.1f},     {QPlayer::slideStartClip, 0.1f},  {QPlayer::slideMiddleClip, 0.2f},
    {QPlayer::slideEndClip, 0.15f},   {QPlayer::punchClip, 0.25f},      {QPlayer::groundPoundClip, 0.8f},
    {QPlayer::deathClip, 0.6f},       {QPlayer::deathLoopClip, 0.5f},
};

constexpr float kBodyWidth = 120.0f;
constexpr float kBodyHeight = 170.0f;
// The player's cell holds the block it stands on, so the feet go on that block's top. The skeleton's
// origin sits just above the crown: our skeletons have no bones, and the hat, placed at the origin, then
// rests on the head.
constexpr float kFeet = Block::Size / 2.0f;
// Gap between the top of the body and the skeleton's origin, where the hat sits.
constexpr float kHatRest = 20.0f;
constexpr float kSkeletonOrigin = kFeet + kBodyHeight + kHatRest;

std::string BodySprite(PlayableCharacter character) {
    return "Player/Body/" + std::string(ToString(character));
}

// Each character gets its own flat colour, stepping round the colour wheel.
engine::Color BodyColour(PlayableCharacter character) {
    // The steps of 7 wrap round at the character count, so the hues stay distinct as long as that
    // count is not a multiple of 7.
    const float hue = static_cast<float>(static_cast<int>(character) * 7 % PlayableCharacterCount) /
                      static_cast<float>(PlayableCharacterCount);
    const auto channel = [hue](float offset) {
        float t = hue + offset;
        // Drops the whole part so the hue wraps round. With hue 0.5 and offset 2/3, t goes from
        // about 1.17 to 0.17, the ramp is about 0.33 and the channel about 0.5. Channels stay
        // between 0.3 and 0.9, never fully dark or fully bright.
        t -= static_cast<float>(static_cast<int>(t));
        const float ramp = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
        return 0.3f + 0.6f * ramp;
    };
    return {channel(0.0f), channel(1.0f / 3.0f), channel(2.0f / 3.0f), 1.0f};
}

std::shared_ptr<Skin> BodySkin(const std::string& name, PlayableCharacter character) {
    auto skin = std::make_shared<Skin>(name);
    auto body = RegionAttachment::FromSprite("body", BodySprite(character), kBodyWidth, kBodyHeight, "Default");
    // The position is relative to the skeleton's origin, so kFeet cancels out: 85 - 170 - 20 =
    // -105. The body then spans -190 to -20, with its feet back at kFeet once the child is raised.
    body->y = kFeet + kBodyHeight / 2.0f - kSkeletonOrigin;
    body->UpdateOffset();
    // Slot 0 is the body slot in PlayerSkeletonData; reordering the slots there means changing
    // this index too.
    skin->SetAttachment(0, "body", std::move(body));
    return skin;
}

void BuildPlayer(engine::GameObject& root, PlayableCharacter character) {
    root.SetTag("Player");
    engine::GameObject& body = engine::GameObject::Create("Skeleton", &root.transform());
    body.transform().SetLocalPosition({0.0f, kSkeletonOrigin, 0.0f});
    body.AddComponent<engine::MeshRenderer>().SetSortingLayerName("Player");
    body.AddComponent<engine::skeleton::SkeletonAnimation>(PlayerSkeletonData(character),
                                                            std::string(QPlayer::idleClip), true);
    // Puts the equipped hat on when the character starts.
    body.AddComponent<QSkeletonEquipmentAttacher>();
    auto& box = root.AddComponent<engine::BoxCollider2D>();
    // A trigger reports overlaps without pushing, and the kinematic body below is not moved by
    // gravity or contacts, so movement is left to code.
    box.SetIsTrigger(true);
    box.SetSize({kBodyWidth, kBodyHeight});
    box.SetOffset({0.0f, Block::Size / 2.0f});
    root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    root.AddComponent<QPlayer>();
}

} // namespace

std::shared_ptr<const engine::skeleton::SkeletonData> PlayerSkeletonData(PlayableCharacter character) {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->name = "PC " + std::string(ToString(character));
    // The order matters because BodySkin fills slots by index. None of the skins made here puts
    // anything in the hat slot.
    data->slots = {SlotData{"body", engine::Color::White(), "body"}, SlotData{"Hat", engine::Color::White(), ""}};
    // All three skins show the same body sprite, so changing between them keeps the look, yet each
    // name can be found.
    data->skins = {BodySkin("default", character), BodySkin("Normal", character), BodySkin("Flameless", character)};
    // The clips carry a name and a length but no keyframes, so they give the player timing while
    // the body itself stays still.
    for (const auto& [name, length] : kClips) {
        Animation clip;
        clip.name = std::string(name);
        clip.duration = length;
        data->animations.push_back(std::move(clip));
    }
    return data;
}

void RegisterPlayerTemplates() {
    for (int i = 0; i < PlayableCharacterCount; ++i) {
        const auto character = static_cast<PlayableCharacter>(i);
        engine::SpriteCatalogue::Register(BodySprite(character), {{kBodyWidth, kBodyHeight}, BodyColour(character)});
        engine::Resources::Register(
            World::PlayerTemplatePath(character),
            std::make_shared<engine::Template>(std::string(ToString(character)),
                                               [character](engine::GameObject& root) { BuildPlayer(root, character); }));
    }
}

} // namespace game::content
