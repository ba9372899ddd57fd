#include "game/content/CreatureContent.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/creatures/QProjectileEnemy.h"
#include "game/framework/DesignValues.h"
#include "game/world/Block.h"

#include <string>
#include <string_view>

namespace game::content {

namespace {

using engine::Color;
using engine::SpriteShape;

// Clip lengths of our own, in seconds.
constexpr std::pair<std::string_view, float> kToadClips[] = {
    {"Idle", 0.75f},          {"IdleBlink", 0.75f},       {"JumpAnticipation", 0.2f}, {"JumpStart", 0.1f},
    {"JumpMiddle", 0.2f},     {"JumpEnd", 0.15f},         {"JumpAttackStart", 0.1f},  {"JumpAttackMiddle", 0.2f},
    {"JumpAttackEnd", 0.15f}, {"WalkStart", 0.1f},        {"Walk", 0.3f},             {"WalkEnd", 0.1f},
    {"Turn", 0.4f},           {"Death", 0.4f},            {"DeathLoop", 0.5f},
};

// One flat part of the toad, back to front: slot name, size, offset from the feet, colour, shape.
struct ToadPart {
    std::string_view slot;
    engine::Vector2 size;
    engine::Vector2 offset;
    Color color;
    SpriteShape shape;
};

const Color kSlime{0.45f, 0.78f, 0.32f, 1.0f};
const Color kSlimeDark{0.30f, 0.58f, 0.22f, 1.0f};

const ToadPart kToadParts[] = {
    {"tail", {40, 30}, {-62, 30}, kSlimeDark, SpriteShape::Circle},
    {"back leg", {44, 34}, {-38, 14}, kSlimeDark, SpriteShape::Circle},
    {"back arm", {26, 30}, {22, 14}, kSlimeDark, SpriteShape::Circle},
    {"body", {124, 84}, {0, 46}, kSlime, SpriteShape::Circle},
    {"front leg", {48, 34}, {-30, 12}, kSlime, SpriteShape::Circle},
    {"front arm", {28, 32}, {38, 12}, kSlime, SpriteShape::Circle},
    {"eyes", {56, 34}, {24, 86}, Color{0.97f, 0.97f, 0.92f, 1.0f}, SpriteShape::Circle},
    {"pupil", {14, 14}, {16, 88}, Color{0.08f, 0.08f, 0.1f, 1.0f}, SpriteShape::Circle},
    {"pupil2", {14, 14}, {36, 88}, Color{0.08f, 0.08f, 0.1f, 1.0f}, SpriteShape::Circle},
    {"pupil3", {6, 6}, {26, 92}, Color{0.08f, 0.08f, 0.1f, 1.0f}, SpriteShape::Circle},
    {"eye lids", {58, 12}, {24, 101}, kSlimeDark, SpriteShape::Rectangle},
};

// The body's feet sit on the top of the block the toad stands on.
constexpr float kFeetHeight = Block::Size / 2.0f;

std::string PartSprite(std::string_view slot) {
    return "Creatures/GroundEnemy/" + std::string(slot);
}

std::shared_ptr<engine::skeleton::Skin> ToadSkin() {
    auto skin = std::make_shared<engine::skeleton::Skin>(std::string(engine::skeleton::SkeletonData::DefaultSkinName));
    for (std::size_t i = 0; i < std::size(kToadParts); ++i) {
        const ToadPart& part = kToadParts[i];
        auto region = engine::skeleton::RegionAttachment::FromSprite(std::string(part.slot), PartSprite(part.slot),
                                                                    part.size.x, part.size.y, "Default");
        region->x = part.offset.x;
        region->y = part.offset.y;
        region->UpdateOffset();
        skin->SetAttachment(static_cast<int>(i), std::string(part.slot), std::move(region));
    }
    return skin;
}

void RegisterToadSprites() {
    for (const ToadPart& part : kToadParts) {
        engine::SpriteCatalogue::Register(PartSprite(part.slot), {part.size, part.color, part.shape});
    }
}

void BuildGroundEnemy(engine::GameObject& root, const std::shared_ptr<const engine::skeleton::SkeletonData>& data) {
    root.SetTag("Enemy");
    engine::GameObject& body = engine::GameObject::Create("Skeleton", &root.transform());
    body.transform().SetLocalPosition({0.0f, kFeetHeight, 0.0f});
    body.AddComponent<engine::MeshRenderer>().SetSortingLayerName("Player");
    body.AddComponent<engine::skeleton::SkeletonAnimation>(data, "Idle", false);
    auto& box = root.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({100.0f, 70.0f});
    box.SetOffset({0.0f, (kFeetHeight + 35.0f * DesignValues::GroundEnemy::Scale) / DesignValues::GroundEnemy::Scale});
    root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    root.AddComponent<QGroundEnemy>();
}

void BuildProjectile(engine::GameObject& root) {
    root.SetTag("Enemy");
    root.AddComponent<engine::SpriteRenderer>().SetSprite("Creatures/Projectile");
    auto& disc = root.AddComponent<engine::CircleCollider2D>();
    disc.SetIsTrigger(true);
    disc.SetRadius(40.0f);
    root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    root.AddComponent<QProjectileEnemy>();
}

} // namespace

std::shared_ptr<const engine::skeleton::SkeletonData> GroundEnemySkeletonData() {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->name = "GroundEnemy";
    for (const ToadPart& part : kToadParts) {
        data->slots.push_back({std::string(part.slot), Color::White(), std::string(part.slot)});
    }
    data->skins = {ToadSkin()};
    for (const auto& [name, length] : kToadClips) {
        engine::skeleton::Animation clip;
        clip.name = std::string(name);
        clip.duration = length;
        data->animations.push_back(std::move(clip));
    }
    return data;
}

std::shared_ptr<const engine::Template> GroundEnemyTemplate() {
    RegisterToadSprites();
    auto data = GroundEnemySkeletonData();
    return std::make_shared<engine::Template>("GroundEnemy", [data](engine::GameObject& root) { BuildGroundEnemy(root, data); });
}

std::shared_ptr<const engine::Template> ProjectileEnemyTemplate() {
    engine::SpriteCatalogue::Register("Creatures/Projectile", {{90, 90}, Color{0.55f, 0.85f, 0.35f, 1.0f}, SpriteShape::Circle});
    return std::make_shared<engine::Template>("ProjectileEnemy", BuildProjectile);
}

} // namespace game::content
