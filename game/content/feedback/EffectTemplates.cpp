/*
 * Builds the effect templates, the break and scenery records of four environments and the hat
 * sprites from small tables of size, colour and timing. A look goes through MakeEffect, which
 * registers a flat sprite, wraps it in a skeleton whose clip sets the timing, and returns a
 * template that builds the game object later. The pooled effects are kept in one static set, while
 * the break and scenery records go into the resources under a path per environment.
 * RegisterEffectContent has to run before AssignEffectTemplates, because the set holds only null
 * templates until then.
 */
#include "game/content/feedback/EffectTemplates.h"

#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/CanvasGroup.h"
#include "game/feedback/QCloudDrifter.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QParallaxController.h"
#include "game/feedback/QPoolableEffect.h"
#include "game/feedback/QSkeletonEquipmentAttacher.h"
#include "game/framework/EnumUtilities.h"
#include "game/progression/CatalogueTypes.h"
#include "game/world/EnvironmentRecords.h"
#include <array>
#include <map>
#include <memory>
#include <string>

namespace game::content {

namespace {

using engine::Color;
using engine::Vector2;
using TemplateRef = std::shared_ptr<const engine::Template>;

// How an effect is built: a flat sprite moved by a one-clip skeleton, optionally with a particle burst.
struct EffectLook {
    // Serves as template name, skeleton name and the end of the sprite key, so two looks with the
    // same name would claim the same sprite key.
    std::string name;
    Vector2 size;
    Color color;
    engine::SpriteShape shape = engine::SpriteShape::Circle;
    // Length of the main clip in seconds; the particle timing is derived from it too.
    float clipSeconds = 0.4f;
    bool looped = false;
    // Adds QPoolableEffect to the root. None of the looks built here combines it with looped.
    bool selfReturning = true;
    bool particles = false;
    // The animation the template starts with. Look() leaves it at "Play", so an effect that needs
    // another name sets it afterwards.
    std::string clip = "Play";
    // Further clips for the same skeleton, as name and seconds; the template does not start them
    // itself.
    std::vector<std::pair<std::string, float>> extraClips;
};

EffectLook Look(std::string name, Vector2 size, Color color, engine::SpriteShape shape, float clipSeconds, bool looped,
                bool selfReturning, bool particles = false) {
    EffectLook look;
    look.name = std::move(name);
    look.size = size;
    look.color = color;
    look.shape = shape;
    look.clipSeconds = clipSeconds;
    look.looped = looped;
    look.selfReturning = selfReturning;
    look.particles = particles;
    return look;
}

// Puts the sprite into a skeleton with one slot, one skin, the main clip and then the extra ones.
// The clips are given only a name and a length here, so it is their seconds that shape the effect.
std::shared_ptr<const engine::skeleton::SkeletonData> EffectSkeleton(const EffectLook& look, const std::string& sprite) {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->name = look.name;
    data->slots = {engine::skeleton::SlotData{"art", Color::White(), "art"}};
    auto skin = std::make_shared<engine::skeleton::Skin>(std::string(engine::skeleton::SkeletonData::DefaultSkinName));
    // Index 0 is the single slot made above, and the attachment carries the same "art" name as the
    // slot data, so these names must change together.
    skin->SetAttachment(0, "art", engine::skeleton::RegionAttachment::FromSprite("art", sprite, look.size.x, look.size.y, "Default"));
    data->skins = {skin};
    engine::skeleton::Animation main;
    main.name = look.clip;
    main.duration = look.clipSeconds;
    data->animations.push_back(main);
    for (const auto& [name, seconds] : look.extraClips) {
        engine::skeleton::Animation extra;
        extra.name = name;
        extra.duration = seconds;
        data->animations.push_back(extra);
    }
    return data;
}

// The sprite and the skeleton are made once, here, and the objects built from the template share
// that skeleton data. The lambda keeps its own copy of the look, so the caller's EffectLook may go
// away, and changes made to it after this call have no effect.
TemplateRef MakeEffect(const EffectLook& look) {
    const std::string sprite = "Effects/" + look.name;
    engine::SpriteCatalogue::Register(sprite, {look.size, look.color, look.shape});
    auto data = EffectSkeleton(look, sprite);
    return std::make_shared<engine::Template>(look.name, [look, data](engine::GameObject& root) {
        engine::GameObject& art = engine::GameObject::Create("Skeleton", &root.transform());
        art.AddComponent<engine::MeshRenderer>().SetSortingLayerName("Effects");
        art.AddComponent<engine::skeleton::SkeletonAnimation>(data, look.clip, look.looped);
        if (look.particles) {
            auto& burst = root.AddComponent<engine::ParticleSystem>();
            burst.SetSortingLayerName("Effects");
            burst.SetLoop(false);
            // Half the clip for emitting and half for a particle's life, so the last particle ends
            // with the clip: 0.4 s gives 0.2 s plus 0.2 s.
            burst.SetDuration(look.clipSeconds * 0.5f);
            burst.SetStartLifetime(look.clipSeconds * 0.5f);
            burst.SetStartColor(look.color);
            // A fifth of the sprite's width, so an effect 200 wide throws particles of size 40.
            burst.SetStartSize(look.size.x * 0.2f);
            burst.SetPlayOnAwake(true);
        }
        // The choice hangs on the name, so renaming the "Alert" look would silently drop its
        // CanvasGroup.
        if (look.name == "Alert") {
            root.AddComponent<engine::CanvasGroup>();
        }
        if (look.selfReturning) {
            root.AddComponent<QPoolableEffect>();
        }
    });
}

struct EffectSet {
    TemplateRef portalFlash, slideDust, buttSlamDust, slimeImpact, crateNut, alert, critterTrail, critterCollectBig,
        critterCollectSmall, mantisLoop, zapkinLoop, zapkinDisable, shatterflameShockwave, energyDeflector;
};

// One set for the whole program, created on first use with null templates. RegisterEffectContent
// fills it and AssignEffectTemplates reads it.
EffectSet& Effects() {
    static EffectSet set;
    return set;
}

// The palette of one environment. The block colour also tints the crate debris, the far colour
// also tints the motes, and dust decides whether there are motes at all.
struct EnvironmentLook {
    Environment environment;
    Color block;
    Color crystal;
    Color sky;
    Color far;
    Color near;
    bool dust;
};

// Each row names its own environment, so the order of the rows carries no meaning.
const std::array<EnvironmentLook, 4>& EnvironmentLooks() {
    static const std::array<EnvironmentLook, 4> looks = {{
        // A pale sky over the sand, so the blocks stand out from it.
        {Environment::Desert, {0.85f, 0.65f, 0.35f, 1}, {0.95f, 0.45f, 0.3f, 1}, {0.66f, 0.82f, 0.92f, 1},
         {0.88f, 0.62f, 0.4f, 1}, {0.7f, 0.45f, 0.28f, 1}, true},
        {Environment::Forest, {0.35f, 0.6f, 0.3f, 1}, {0.5f, 0.9f, 0.6f, 1}, {0.6f, 0.85f, 0.95f, 1},
         {0.3f, 0.55f, 0.35f, 1}, {0.2f, 0.4f, 0.22f, 1}, false},
        {Environment::Underground, {0.45f, 0.4f, 0.5f, 1}, {0.6f, 0.5f, 1.0f, 1}, {0.12f, 0.1f, 0.18f, 1},
         {0.22f, 0.18f, 0.3f, 1}, {0.3f, 0.25f, 0.35f, 1}, true},
        {Environment::Secret, {0.8f, 0.7f, 0.2f, 1}, {1.0f, 0.85f, 0.3f, 1}, {0.2f, 0.12f, 0.3f, 1},
         {0.35f, 0.2f, 0.45f, 1}, {0.5f, 0.3f, 0.55f, 1}, false},
    }};
    return looks;
}

// The environment name prefixes the look names because MakeEffect turns them into sprite keys;
// without it the environments would register different colours under the same key.
void RegisterBreakRecord(const EnvironmentLook& look) {
    const std::string env(ToString(look.environment));
    auto record = std::make_shared<EnvBreakPfxData>();
    record->BlockBreakTemplate = MakeEffect(Look(env + "BlockBreak", {200, 200}, look.block, engine::SpriteShape::Rectangle, 0.4f, false, true, true));
    record->CrystalBreakTemplate = MakeEffect(Look(env + "CrystalBreak", {160, 160}, look.crystal, engine::SpriteShape::Circle, 0.45f, false, true, true));
    // Crate debris reuses the block colour at 0.8 of its strength: Desert's red of 0.85 becomes
    // 0.68.
    record->CrateBreakTemplate = MakeEffect(Look(env + "CrateBreak", {200, 200}, look.block * 0.8f, engine::SpriteShape::Rectangle, 0.5f, false, true, true));
    engine::Resources::Register(EnvBreakPfxData::PathFor(look.environment), record);
}

// A layer of `tiles` stacked strips, centred on the layer. The scenery rides with the camera rig, so a
// layer's scalar is how much of the climb it lags behind.
engine::GameObject& MakeLayer(engine::Transform& parent, const std::string& name, const std::string& sprite,
                              int tiles, float tileHeight) {
    engine::GameObject& layer = engine::GameObject::Create(name, &parent);
    // Index of the layer's centre, a fraction when the count is even. Three tiles give 1, so at a
    // height of 1920 they sit at -1920, 0 and 1920; a single tile sits at 0.
    const float middle = static_cast<float>(tiles - 1) / 2.0f;
    for (int i = 0; i < tiles; ++i) {
        engine::GameObject& tile = engine::GameObject::Create(engine::Format("{0} {1}", name, i), &layer.transform());
        tile.transform().SetLocalPosition({0, (static_cast<float>(i) - middle) * tileHeight, 0});
        auto& art = tile.AddComponent<engine::SpriteRenderer>();
        art.SetSprite(sprite);
        art.SetSortingLayerName("Background");
    }
    return layer;
}

void RegisterBackgroundRecord(const EnvironmentLook& look) {
    const std::string env(ToString(look.environment));
    // Distance from one strip to the next, not the height of the art: far strips are 768 high and
    // near ones 1152, which leaves gaps of 1152 and 768 between them.
    constexpr float kTile = 1920.0f;
    const std::string sky = "Environment/" + env + "Sky";
    const std::string far = "Environment/" + env + "FarLayer";
    const std::string near = "Environment/" + env + "NearLayer";
    const std::string cloud = "Environment/" + env + "Cloud";
    engine::SpriteCatalogue::Register(sky, {{1080, 1920}, look.sky, engine::SpriteShape::Rectangle});
    engine::SpriteCatalogue::Register(far, {{1080, kTile * 0.4f}, look.far, engine::SpriteShape::Rectangle});
    engine::SpriteCatalogue::Register(near, {{300, kTile * 0.6f}, look.near, engine::SpriteShape::Rectangle});
    engine::SpriteCatalogue::Register(cloud, {{360, 120}, Color{1, 1, 1, 0.8f}, engine::SpriteShape::Circle});
    auto record = std::make_shared<BackgroundData>();
    // The template can be built from after this function has returned, so the sprite keys are
    // captured by value.
    record->BackgroundParent = std::make_shared<engine::Template>(env + "Background", [=](engine::GameObject& root) {
        auto& controller = root.AddComponent<QParallaxController>();
        engine::GameObject& skyLayer = MakeLayer(root.transform(), "Sky", sky, 1, kTile);
        engine::GameObject& farLayer = MakeLayer(root.transform(), "Far", far, 3, kTile);
        engine::GameObject& nearLayer = MakeLayer(root.transform(), "Near", near, 3, kTile);
        // Moves the strip, 300 wide, to the left edge of the sky's 1080: centred on -390 it covers
        // -540 to -240.
        nearLayer.transform().SetLocalPosition({-390, 0, 0});
        ParallaxItem skyItem; // fixed to the view
        skyItem.ObjectToParallax = skyLayer;
        ParallaxItem farItem;
        farItem.ObjectToParallax = farLayer;
        // Over 1000 units of climb the far layer lags 200 and the near one, at 0.7, lags 700. The
        // closing kTile is the spacing given to MakeLayer, the distance at which the strips
        // repeat, so the two must stay equal.
        farItem.VerticalAxis = {true, 0.2f, -1.0f, true, kTile};
        ParallaxItem nearItem;
        nearItem.ObjectToParallax = nearLayer;
        nearItem.VerticalAxis = {true, 0.7f, -1.0f, true, kTile};
        nearItem.IsForegroundElement = true;
        // The list copies the items, so they must be filled in before this line.
        controller.parallaxObjects = {skyItem, farItem, nearItem};
        auto& drifter = skyLayer.AddComponent<QCloudDrifter>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& puff = engine::GameObject::Create("Cloud", &skyLayer.transform());
            // The first cloud starts at (-200, 500) and the second at (250, 200). Their drift
            // values, 25 and -15, have opposite signs, and as children of the sky layer they stay
            // with it.
            puff.transform().SetLocalPosition({-200.0f + 450.0f * static_cast<float>(i), 500.0f - 300.0f * static_cast<float>(i), 0});
            auto& art = puff.AddComponent<engine::SpriteRenderer>();
            art.SetSprite(cloud);
            art.SetSortingLayerName("Background");
            drifter.objectsToDrift.push_back({engine::Ref<engine::SpriteRenderer>(art), i == 0 ? 25.0f : -15.0f, 0});
        }
    });
    // Desert and Underground have dust. For the others AmbientParticles keeps the record's
    // default, which readers have to allow for.
    if (look.dust) {
        record->AmbientParticles = std::make_shared<engine::Template>(env + "Ambient", [look](engine::GameObject& root) {
            auto& motes = root.AddComponent<engine::ParticleSystem>();
            motes.SetSortingLayerName("Effects");
            motes.SetLoop(true);
            motes.SetDuration(4);
            motes.SetStartLifetime(3);
            motes.SetStartColor(look.far.WithAlpha(0.5f));
            motes.SetStartSize(12);
            motes.SetPlayOnAwake(true);
        });
    }
    // The record holds a sprite key here, not a template. The registration below reads the key
    // back from the record, so the two cannot differ.
    record->VignetteSprite = "Environment/" + env + "Vignette";
    engine::SpriteCatalogue::Register(record->VignetteSprite, {{1080, 1920}, Color{0, 0, 0, 0.15f}, engine::SpriteShape::Rectangle});
    engine::Resources::Register(BackgroundData::PathFor(look.environment), record);
}

// Derives the look of each hat except None from its enum value, so reordering Hat changes the
// sprites.
void RegisterHatSprites() {
    for (const Hat hat : EnumUtilities::GetValues<Hat>()) {
        if (hat == Hat::None) {
            continue;
        }
        const int index = static_cast<int>(hat);
        // Red rises and green falls slowly with the index, while blue jumps 7 steps in 30 so that
        // neighbours differ. Index 5 gives red 0.415, green 0.775 and, since 35 % 30 is 5, blue
        // 0.485.
        const Color colour{0.3f + 0.023f * static_cast<float>(index), 0.9f - 0.025f * static_cast<float>(index),
                           0.4f + 0.017f * static_cast<float>((index * 7) % 30), 1};
        engine::SpriteCatalogue::Register(HatAttachment::SpritePathFor(hat),
                                          {{110, 60}, colour, index % 2 == 0 ? engine::SpriteShape::Rectangle : engine::SpriteShape::Circle});
    }
}

} // namespace

void RegisterEffectContent() {
    EffectSet& set = Effects();
    EffectLook portalFlash = Look("PortalFlash", {400, 400}, {1, 1, 1, 0.9f}, engine::SpriteShape::Circle, 0.5f, false, false);
    // The clip name must be set before MakeEffect, which copies the look and builds the skeleton
    // from it.
    portalFlash.clip = "PortalFlash";
    set.portalFlash = MakeEffect(portalFlash);
    EffectLook slideDust = Look("SlideDust", {180, 80}, {0.85f, 0.8f, 0.7f, 0.8f}, engine::SpriteShape::Circle, 0.3f, true, false);
    slideDust.clip = "SlideVFX"; // the slide times its dust by this clip
    set.slideDust = MakeEffect(slideDust);
    set.buttSlamDust = MakeEffect(Look("ButtSlamDust", {420, 120}, {0.85f, 0.8f, 0.7f, 0.8f}, engine::SpriteShape::Circle, 0.45f, false, false));
    set.slimeImpact = MakeEffect(Look("SlimeImpact", {220, 160}, {0.45f, 0.9f, 0.3f, 1}, engine::SpriteShape::Circle, 0.5f, false, true, true));
    EffectLook nut = Look("CrateNut", {70, 70}, {1.0f, 0.8f, 0.2f, 1}, engine::SpriteShape::Circle, 0.6f, true, false);
    nut.clip = "Spin";
    // The nut starts on its looping "Spin"; "NutPickup" sits in the same skeleton and has to be
    // started separately.
    nut.extraClips = {{"NutPickup", 0.3f}};
    set.crateNut = MakeEffect(nut);
    set.alert = MakeEffect(Look("Alert", {60, 120}, {1.0f, 0.25f, 0.2f, 1}, engine::SpriteShape::Label, 0.3f, true, false));
    set.critterTrail = MakeEffect(Look("CritterTrail", {90, 90}, {1, 1, 0.6f, 0.7f}, engine::SpriteShape::Circle, 0.6f, false, true, true));
    set.critterCollectBig = MakeEffect(Look("CritterCollectBig", {420, 420}, {1, 0.95f, 0.5f, 1}, engine::SpriteShape::Circle, 0.7f, false, true, true));
    set.critterCollectSmall = MakeEffect(Look("CritterCollectSmall", {240, 240}, {1, 0.95f, 0.5f, 1}, engine::SpriteShape::Circle, 0.5f, false, true, true));
    set.mantisLoop = MakeEffect(Look("MantisLoop", {500, 500}, {0.4f, 1.0f, 0.5f, 0.35f}, engine::SpriteShape::Circle, 1.0f, true, false));
    set.zapkinLoop = MakeEffect(Look("ZapkinLoop", {500, 500}, {0.4f, 0.7f, 1.0f, 0.35f}, engine::SpriteShape::Circle, 1.0f, true, false));
    set.zapkinDisable = MakeEffect(Look("ZapkinDisable", {200, 200}, {0.4f, 0.7f, 1.0f, 0.6f}, engine::SpriteShape::Rectangle, 0.8f, true, false));
    set.shatterflameShockwave = MakeEffect(Look("ShatterflameShockwave", {600, 600}, {1.0f, 0.5f, 0.2f, 0.8f}, engine::SpriteShape::Circle, 0.6f, false, false));
    set.energyDeflector = MakeEffect(Look("EnergyDeflector", {260, 260}, {0.5f, 0.9f, 1.0f, 0.5f}, engine::SpriteShape::Circle, 1.0f, true, false));
    // These records are found through the resources by environment path and have no member in the
    // set.
    for (const auto& look : EnvironmentLooks()) {
        RegisterBreakRecord(look);
        RegisterBackgroundRecord(look);
    }
    RegisterHatSprites();
}

void AssignEffectTemplates(QEffectsPool& pool) {
    // Each member of EffectSet has its pool field below, so a new pooled effect needs a member, a
    // MakeEffect call and a line here.
    const EffectSet& set = Effects();
    pool.portalFlashTemplate = set.portalFlash;
    pool.slideDustTemplate = set.slideDust;
    pool.buttSlamDustTemplate = set.buttSlamDust;
    pool.slimeImpactTemplate = set.slimeImpact;
    pool.crateNutTemplate = set.crateNut;
    pool.alertTemplate = set.alert;
    pool.critterTrailTemplate = set.critterTrail;
    pool.critterCollectBigTemplate = set.critterCollectBig;
    pool.critterCollectSmallTemplate = set.critterCollectSmall;
    pool.mantisLoopTemplate = set.mantisLoop;
    pool.zapkinLoopTemplate = set.zapkinLoop;
    pool.zapkinDisableTemplate = set.zapkinDisable;
    pool.shatterflameShockwaveTemplate = set.shatterflameShockwave;
    pool.energyDeflectorTemplate = set.energyDeflector;
}

} // namespace game::content
