/*
 * Builds the lava, the portal manager and the high-score banner for a run out of plain coloured
 * shapes. Each maker registers the sprites first, so the makers can be called in any order, then
 * creates its objects, gives them one-slot skeletons and hands the parts to the public fields of
 * the component that runs them. The makers return references to objects created through the
 * engine, not to anything held here.
 */
#include "game/content/scenes/RunLayouts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/content/feedback/GameSounds.h"
#include "game/runtime/QHighScoreMarker.h"
#include "game/runtime/QLavaBehaviour.h"
#include "game/runtime/QPortalManager.h"

#include <memory>
#include <string>

namespace game::content {

namespace {

using engine::Color;
using engine::skeleton::SkeletonAnimation;
using engine::skeleton::SkeletonData;

// The lava's body: a wide glowing slab whose top is the lava's top row.
constexpr float LavaWidth = 1800;
// The mesh, the trigger and the place of the surface strip all come from this value, so what is
// seen and what sets off the trigger stay the same height.
constexpr float LavaHeight = 2400;
// The strip is centred on the slab's top edge, so half of it, 60 units, rises above the trigger.
constexpr float LavaSurfaceHeight = 120;
constexpr int CountdownOrder = 30;
constexpr float CountdownSize = 220;
constexpr float CountdownY = -520;

// The interface camera looks at a spot of its own, far from the world, so the main camera never sees what
// it draws.
constexpr float InterfaceSpotY = -100000;
// The interface camera's mask and the backdrop's layer both use this number; if they differed, the
// camera would not draw the backdrop.
constexpr int InterfaceLayer = 5;
constexpr float BackdropWidth = 1200;
constexpr float BackdropHeight = 2000;

constexpr float BannerWidth = 3000;
constexpr float BannerHeight = 60;

// A skeleton of one slot showing one sprite, looping one clip.
std::shared_ptr<const SkeletonData> OneSlotSkeleton(const std::string& name, const std::string& sprite,
                                                    const std::string& clip, float seconds) {
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    // The third entry names the attachment the slot shows, so it has to match the key given to the
    // skin below, where index 0 is this slot.
    data->slots.push_back({"art", Color::White(), "art"});
    auto skin = std::make_shared<engine::skeleton::Skin>(std::string(SkeletonData::DefaultSkinName));
    skin->SetAttachment(0, "art", engine::skeleton::RegionAttachment::FromSprite("art", sprite, "Default"));
    data->skins.push_back(skin);
    engine::skeleton::Animation animation;
    animation.name = clip;
    animation.duration = seconds;
    data->animations.push_back(animation);
    return data;
}

// Every maker calls this for itself, so the registrations repeat with the same names and values.
void RegisterRunSprites() {
    using engine::SpriteCatalogue;
    using engine::SpriteShape;
    SpriteCatalogue::Register("Lava_Surface", {{LavaWidth, LavaSurfaceHeight}, Color::FromBytes(255, 200, 60), SpriteShape::Rectangle});
    SpriteCatalogue::Register("UI_LavaTimer", {{CountdownSize, CountdownSize}, Color::FromBytes(120, 220, 255), SpriteShape::Circle});
    SpriteCatalogue::Register("Portal_Backdrop", {{BackdropWidth, BackdropHeight}, Color::FromBytes(70, 30, 140), SpriteShape::Rectangle});
    SpriteCatalogue::Register("HighScore_Banner", {{BannerWidth, BannerHeight}, Color::FromBytes(255, 215, 70, 200), SpriteShape::Rectangle});
}

SkeletonAnimation& AddSkeleton(engine::GameObject& object, std::shared_ptr<const SkeletonData> data,
                               const std::string& clip, const std::string& sortingLayer, int order = 0) {
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSortingLayerName(sortingLayer);
    renderer.SetSortingOrder(order);
    return object.AddComponent<SkeletonAnimation>(std::move(data), clip, true);
}

engine::GameObject& MakeCountdown(QLavaBehaviour& lava) {
    engine::GameObject& canvas = MakeInterfaceCanvas("Lava Countdown Canvas", CountdownOrder);
    auto& group = canvas.AddComponent<engine::CanvasGroup>();
    // Alpha hides the countdown while its objects stay active, so raising the alpha is enough to
    // show it.
    group.SetAlpha(0);
    engine::GameObject& timer = engine::GameObject::Create("Lava Timer", &canvas.transform());
    engine::RectTransform& rect = engine::EnsureRectTransform(timer);
    rect.SetSizeDelta({CountdownSize, CountdownSize});
    rect.SetAnchoredPosition({0, CountdownY});
    auto& image = timer.AddComponent<engine::Image>();
    image.SetSprite("UI_LavaTimer");
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(engine::FillMethod::Radial360);
    image.SetRaycastTarget(false);
    engine::Text& text = MakeTermText("Lava Timer Text", timer.transform(), "3", 110, false);
    lava.parentCanvas = group;
    lava.timerImage = image;
    lava.timerText = text;
    return canvas;
}

} // namespace

// The mesh, trigger and rule sit on the body, a child of the returned root, so a caller that wants
// the rule has to look below the root. Moving the root carries the body and the strip with it.
engine::GameObject& MakeLava() {
    RegisterRunSprites();
    engine::GameObject& lava = engine::GameObject::Create("Lava");
    engine::GameObject& body = engine::GameObject::Create("Lava Body", &lava.transform());
    auto& mesh = body.AddComponent<engine::MeshRenderer>();
    // The origin sits at the slab's bottom, so its top is the origin plus the height.
    mesh.SetLocalBounds(engine::Bounds({0, LavaHeight / 2, 0}, {LavaWidth, LavaHeight, 0}));
    mesh.SetColor(Color::FromBytes(255, 96, 32));
    mesh.SetSortingLayerName("Foreground");
    auto& trigger = body.AddComponent<engine::BoxCollider2D>();
    trigger.SetIsTrigger(true);
    trigger.SetSize({LavaWidth, LavaHeight});
    // The box is centred on its offset: 2400 high and moved up by 1200, it covers 0 to 2400, the
    // same span as the mesh.
    trigger.SetOffset({0, LavaHeight / 2});
    auto& rule = body.AddComponent<QLavaBehaviour>();

    engine::GameObject& surface = engine::GameObject::Create("Lava Surface", &body.transform());
    surface.transform().SetLocalPosition({0, LavaHeight, 0});
    // Order 1 in the slab's own sorting layer draws the strip over the slab.
    rule.anim = AddSkeleton(surface, OneSlotSkeleton("Lava", "Lava_Surface", "Idle", 1.0f), "Idle", "Foreground", 1);
    MakeCountdown(rule);
    return lava;
}

QPortalManager& MakePortalManager() {
    RegisterRunSprites();
    engine::GameObject& cameraObject = engine::GameObject::Create("UI Camera");
    cameraObject.SetTag("UICamera");
    // The camera stands 10 units in front of the manager, which shares its far spot at z 0.
    cameraObject.transform().SetPosition({0, InterfaceSpotY, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetCullingMask(engine::LayerMask::MaskOf(InterfaceLayer));
    camera.SetDepth(1);
    // Clearing depth alone keeps the picture of cameras with a lower depth, so the backdrop is
    // laid over the world.
    camera.SetClearFlags(engine::CameraClearFlags::Depth);

    engine::GameObject& object = engine::GameObject::Create("Portal Manager");
    object.transform().SetPosition({0, InterfaceSpotY, 0});
    auto& portal = object.AddComponent<QPortalManager>();
    engine::GameObject& backdrop = engine::GameObject::Create("Portal Backdrop", &object.transform());
    backdrop.SetLayer(InterfaceLayer);
    portal.portalBgs.emplace_back(
        AddSkeleton(backdrop, OneSlotSkeleton("PortalBackdrop", "Portal_Backdrop", "Idle", 2.0f), "Idle", "Portal"));
    // Inactive from the start; the manager reaches it through the skeleton stored in portalBgs.
    backdrop.SetActive(false);
    portal.portalStartSfx = GameSound("portalStart");
    portal.portalLoopSfx = GameSound("portalLoop");
    portal.portalEndSfx = GameSound("portalEnd");
    return portal;
}

// The marker component sits on the parent and the banner is a child, so switching the banner off
// leaves the component active.
QHighScoreMarker& MakeHighScoreBanner() {
    RegisterRunSprites();
    engine::GameObject& marker = engine::GameObject::Create("High Score Marker");
    engine::GameObject& banner = engine::GameObject::Create("High Score Banner", &marker.transform());
    AddSkeleton(banner, OneSlotSkeleton("HighScoreBanner", "HighScore_Banner", "Idle", 1.0f), "Idle", "Effects");
    // Hidden until the marker places it.
    banner.SetActive(false);
    auto& component = marker.AddComponent<QHighScoreMarker>();
    component.bannerParent = banner.transform();
    return component;
}

} // namespace game::content
