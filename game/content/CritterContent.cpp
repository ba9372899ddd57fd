#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/QCritter.h"
#include "game/feedback/QSkeletonColorAdjustZub2.h"
#include "game/framework/DesignValues.h"
#include "game/world/Block.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace game::content {

namespace {

using engine::Color;
using engine::SpriteShape;

// Clip lengths of our own, in seconds; every agent clip exists on every critter.
constexpr std::pair<std::string_view, float> kCritterClips[] = {
    {"Idle", 0.6f}, {"JumpStart", 0.1f}, {"JumpMiddle", 0.15f}, {"JumpEnd", 0.1f}, {"Walk", 0.3f}, {"Explode", 0.5f},
};

// The colours and shapes that tell the critters apart.
struct CritterLook {
    Color body;
    Color accent;
    SpriteShape bodyShape;
    SpriteShape accentShape;
    engine::Vector2 accentSize;
    engine::Vector2 accentOffset;
};

// By value of Critter, None first.
const std::array<CritterLook, CritterCount> kLooks = {{
    {Color::White(), Color::White(), SpriteShape::Circle, SpriteShape::Circle, {0, 0}, {0, 0}},
    {Color{0.98f, 0.62f, 0.25f, 1}, Color{1.0f, 0.88f, 0.35f, 1}, SpriteShape::Circle, SpriteShape::Circle, {40, 40}, {-30, 100}},
    {Color{0.55f, 0.62f, 0.75f, 1}, Color{0.25f, 0.28f, 0.36f, 1}, SpriteShape::Circle, SpriteShape::Rectangle, {60, 12}, {18, 98}},
    {Color{0.58f, 0.38f, 0.24f, 1}, Color{0.96f, 0.9f, 0.74f, 1}, SpriteShape::Rectangle, SpriteShape::Rectangle, {90, 16}, {0, 112}},
    {Color{0.42f, 0.8f, 0.35f, 1}, Color{0.72f, 0.95f, 0.55f, 1}, SpriteShape::Circle, SpriteShape::Rectangle, {14, 50}, {10, 118}},
    {Color{0.5f, 0.32f, 0.7f, 1}, Color{0.12f, 0.08f, 0.2f, 1}, SpriteShape::Circle, SpriteShape::Circle, {36, 22}, {-34, 30}},
    {Color{0.25f, 0.7f, 0.68f, 1}, Color{0.14f, 0.42f, 0.42f, 1}, SpriteShape::Rectangle, SpriteShape::Rectangle, {100, 18}, {0, 18}},
    {Color{0.95f, 0.5f, 0.72f, 1}, Color{0.75f, 0.2f, 0.55f, 1}, SpriteShape::Circle, SpriteShape::Circle, {30, 30}, {36, 104}},
    {Color{0.5f, 0.86f, 0.95f, 1}, Color{0.95f, 0.98f, 1.0f, 1}, SpriteShape::Circle, SpriteShape::Rectangle, {24, 44}, {-22, 112}},
    {Color{0.9f, 0.28f, 0.2f, 1}, Color{1.0f, 0.66f, 0.2f, 1}, SpriteShape::Circle, SpriteShape::Circle, {44, 54}, {0, 112}},
    {Color{0.4f, 0.26f, 0.16f, 1}, Color{0.82f, 0.64f, 0.44f, 1}, SpriteShape::Rectangle, SpriteShape::Circle, {56, 36}, {0, 36}},
}};

// One flat part of a critter, back to front.
struct CritterPart {
    std::string_view slot;
    engine::Vector2 size;
    engine::Vector2 offset;
};

constexpr float kBodySize = 110.0f;
// The body's feet sit on the top of the block the critter stands on.
constexpr float kFeetHeight = Block::Size / 2.0f;

std::string PartSprite(Critter critter, std::string_view slot) {
    return "Creatures/Critter/" + std::string(ToString(critter)) + "/" + std::string(slot);
}

std::array<CritterPart, 4> PartsOf(const CritterLook& look) {
    return {{
        {"body", {kBodySize, kBodySize * 0.9f}, {0, 50}},
        {"accent", look.accentSize, look.accentOffset},
        {"eye", {30, 30}, {26, 66}},
        {"pupil", {12, 12}, {32, 66}},
    }};
}

void RegisterCritterSprites(Critter critter) {
    const CritterLook& look = kLooks[static_cast<std::size_t>(critter)];
    const auto parts = PartsOf(look);
    const Color colours[] = {look.body, look.accent, Color{0.98f, 0.98f, 0.95f, 1}, Color{0.08f, 0.08f, 0.1f, 1}};
    const SpriteShape shapes[] = {look.bodyShape, look.accentShape, SpriteShape::Circle, SpriteShape::Circle};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::SpriteCatalogue::Register(PartSprite(critter, parts[i].slot), {parts[i].size, colours[i], shapes[i]});
    }
}

void BuildCritter(engine::GameObject& root, Critter critter,
                  const std::shared_ptr<const engine::skeleton::SkeletonData>& data) {
    root.SetTag("Critter");
    engine::GameObject& body = engine::GameObject::Create("Skeleton", &root.transform());
    body.transform().SetLocalPosition({0.0f, kFeetHeight, 0.0f});
    body.AddComponent<engine::MeshRenderer>().SetSortingLayerName("Player");
    body.AddComponent<engine::skeleton::SkeletonAnimation>(data, "Idle", true);
    body.AddComponent<QSkeletonColorAdjustZub2>();
    auto& box = root.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({kBodySize, 100.0f});
    box.SetOffset({0.0f, (kFeetHeight + 50.0f * DesignValues::Critter::Scale) / DesignValues::Critter::Scale});
    root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    root.AddComponent<QCritter>().CritterType = critter;
}

} // namespace

std::shared_ptr<const engine::skeleton::SkeletonData> CritterSkeletonData(Critter critter) {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->name = std::string(ToString(critter));
    auto skin = std::make_shared<engine::skeleton::Skin>(std::string(engine::skeleton::SkeletonData::DefaultSkinName));
    const auto parts = PartsOf(kLooks[static_cast<std::size_t>(critter)]);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const CritterPart& part = parts[i];
        data->slots.push_back({std::string(part.slot), Color::White(), std::string(part.slot)});
        auto region = engine::skeleton::RegionAttachment::FromSprite(
            std::string(part.slot), PartSprite(critter, part.slot), part.size.x, part.size.y, "Default");
        region->x = part.offset.x;
        region->y = part.offset.y;
        region->UpdateOffset();
        skin->SetAttachment(static_cast<int>(i), std::string(part.slot), std::move(region));
    }
    data->skins = {skin};
    for (const auto& [name, length] : kCritterClips) {
        engine::skeleton::Animation clip;
        clip.name = std::string(name);
        clip.duration = length;
        data->animations.push_back(std::move(clip));
    }
    return data;
}

std::shared_ptr<const engine::Template> CritterTemplate(Critter critter) {
    RegisterCritterSprites(critter);
    auto data = CritterSkeletonData(critter);
    return std::make_shared<engine::Template>(std::string(ToString(critter)), [critter, data](engine::GameObject& root) {
        BuildCritter(root, critter, data);
    });
}

std::vector<QCritterManager::CritterTemplate> CritterTemplates() {
    std::vector<QCritterManager::CritterTemplate> templates;
    for (int value = 1; value < CritterCount; ++value) {
        const auto critter = static_cast<Critter>(value);
        templates.push_back({critter, CritterTemplate(critter)});
    }
    return templates;
}

} // namespace game::content
