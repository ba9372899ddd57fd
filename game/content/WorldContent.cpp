/*
 * Makes the building blocks of the game world in code: flat-coloured sprites, one-slot skeletons
 * with timed clips, and the object templates that use them. RegisterWorldContent registers the
 * sprites, then one record per environment that names the templates its levels may use.
 * ConfigureWorldView gives the world view the templates for items, doors, elevators, portals and
 * mines. Both get them through WorldTemplate, which reads one shared table made on first use. The
 * skeletons come later still, when a builder first asks for one, and are then shared by all
 * objects of that kind.
 */
#include "game/content/WorldContent.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/runtime/QBrittleBlock.h"
#include "game/runtime/QElevatorAnimations.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QMultihitCrystal.h"
#include "game/runtime/QPhaseBlock.h"
#include "game/runtime/QPhysicalItem.h"
#include "game/runtime/QTurretBlock.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/EnvironmentRecords.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game::content {

namespace {

using engine::Color;
using engine::SpriteInfo;
using engine::SpriteShape;
using engine::skeleton::SkeletonData;

// Side of one grid cell in world units. Sprite sizes and turret hit boxes are fractions of it, so
// they scale together.
constexpr float kCell = 192.0f;

// The flat colours of one environment: ground, its top layer, crates and crystals.
struct Palette {
    Color ground;
    Color top;
    Color crate;
    Color crystal;
};

// The key is the environment number that goes into the sprite names, so key 2 yields names such as
// Zub2_W2_Block1. The table is built on the first call and the same one is returned afterwards.
const std::map<int, Palette>& Palettes() {
    static const std::map<int, Palette> palettes = {
        {1, {{0.85f, 0.68f, 0.42f}, {0.96f, 0.86f, 0.58f}, {0.62f, 0.40f, 0.20f}, {0.98f, 0.55f, 0.30f}}},
        {2, {{0.42f, 0.32f, 0.22f}, {0.36f, 0.68f, 0.28f}, {0.55f, 0.36f, 0.18f}, {0.50f, 0.90f, 0.60f}}},
        {3, {{0.30f, 0.30f, 0.38f}, {0.48f, 0.46f, 0.56f}, {0.45f, 0.34f, 0.26f}, {0.45f, 0.75f, 1.00f}}},
        {4, {{0.40f, 0.26f, 0.50f}, {0.72f, 0.52f, 0.86f}, {0.58f, 0.38f, 0.30f}, {1.00f, 0.80f, 0.35f}}},
    };
    return palettes;
}

// Scales the three colour channels and leaves alpha alone. Below 1 darkens and above 1 lightens;
// no clamping happens here.
Color Shade(const Color& c, float amount) {
    return {c.r * amount, c.g * amount, c.b * amount, c.a};
}

// By default a sprite is a plain rectangle one full cell in size, which is what the ground blocks
// rely on.
void Sprite(const std::string& name, Color color, engine::Vector2 size = {kCell, kCell},
            SpriteShape shape = SpriteShape::Rectangle, engine::SpriteMark mark = engine::SpriteMark::None) {
    SpriteInfo info;
    info.size = size;
    info.color = color;
    info.shape = shape;
    info.mark = mark;
    engine::SpriteCatalogue::Register(name, info);
}

void RegisterSprites() {
    for (const auto& [env, p] : Palettes()) {
        for (int image = 1; image <= 4; ++image) {
            // The four variants get factors 0.94, 1.00, 1.06 and 1.12, so neighbouring blocks of
            // one ground can differ slightly.
            Sprite(engine::Format("Zub2_W{0}_Block{1}", env, image), Shade(p.ground, 0.88f + 0.06f * image));
        }
        for (int image = 1; image <= 3; ++image) {
            // Factors 0.98, 1.06 and 1.14. At nine tenths of a cell, 172.8 units, a crate is
            // slightly smaller than a block.
            Sprite(engine::Format("Zub2_W{0}_Crate{1}", env, image), Shade(p.crate, 0.9f + 0.08f * image),
                   {kCell * 0.9f, kCell * 0.9f});
        }
        for (int image = 1; image <= 2; ++image) {
            // A topper is a strip as wide as the cell and a quarter as high, 192 by 48.
            Sprite(engine::Format("Zub2_W{0}_Topper{1}", env, image), Shade(p.top, 0.95f + 0.05f * image),
                   {kCell, kCell * 0.25f});
        }
        Sprite(engine::Format("Zub2_W{0}_Crystals1", env), p.crystal, {kCell * 0.8f, kCell * 0.8f});
        // The second crystal is smaller, 96 units against 153.6, and a fifth darker than the
        // first.
        Sprite(engine::Format("Zub2_W{0}_Crystals2", env), Shade(p.crystal, 0.8f),
               {kCell * 0.5f, kCell * 0.5f});
    }
    // Both bullseye colours are partly transparent, so what lies behind them still shows.
    Sprite("Zub2_Bullseye_White", {1, 1, 1, 0.8f}, {kCell * 0.8f, kCell * 0.8f}, SpriteShape::Circle);
    Sprite("Zub2_Bullseye_Red", {0.95f, 0.15f, 0.12f, 0.8f}, {kCell * 0.8f, kCell * 0.8f},
           SpriteShape::Circle);
    // Our own parts, drawn by the skeletons' slots.
    // Coins are round and gold; the hazards carry their marks so that each is told apart at a glance.
    using engine::SpriteMark;
    Sprite("World_Nut", {1.00f, 0.80f, 0.22f}, {kCell * 0.45f, kCell * 0.45f}, SpriteShape::Circle,
           SpriteMark::Ring);
    Sprite("World_Key", {1.00f, 0.85f, 0.20f}, {kCell * 0.3f, kCell * 0.55f});
    Sprite("World_Door", {0.45f, 0.28f, 0.16f}, {kCell * 0.7f, kCell * 0.95f}, SpriteShape::Rectangle,
           SpriteMark::Keyhole);
    Sprite("World_ElevatorPlatform", {0.70f, 0.72f, 0.78f}, {kCell * 0.95f, kCell * 0.2f},
           SpriteShape::Rectangle, SpriteMark::Arrow);
    Sprite("World_Bubble", {0.70f, 0.90f, 1.00f, 0.35f}, {kCell * 0.9f, kCell * 1.1f}, SpriteShape::Circle);
    // Larger than a cell on purpose: 230.4 wide and 345.6 high.
    Sprite("World_Portal", {0.55f, 0.30f, 0.95f, 0.85f}, {kCell * 1.2f, kCell * 1.8f}, SpriteShape::Circle);
    Sprite("World_Brittle", {0.80f, 0.70f, 0.55f}, {kCell, kCell}, SpriteShape::Rectangle, SpriteMark::Crack);
    Sprite("World_Phase", {0.55f, 0.80f, 0.95f, 0.9f}, {kCell, kCell}, SpriteShape::Rectangle,
           SpriteMark::Glass);
    Sprite("World_Mine", {0.25f, 0.25f, 0.25f}, {kCell * 0.6f, kCell * 0.3f}, SpriteShape::Rectangle,
           SpriteMark::Cross);
    Sprite("World_TurretChassis", {0.35f, 0.35f, 0.40f}, {kCell * 0.7f, kCell * 0.7f}, SpriteShape::Rectangle,
           SpriteMark::Barrel);
    // Same size as the turret jet's hit box in AddTurret, 48 by 192; change the two together.
    Sprite("World_TurretJet", {1.00f, 0.45f, 0.10f, 0.9f}, {kCell * 0.25f, kCell * 1.0f});
}

// A skeleton of one slot showing one sprite, with clips of fixed lengths of ours.
std::shared_ptr<SkeletonData> OneSlotSkeleton(const std::string& name, const std::string& sprite,
                                              const std::vector<std::pair<std::string, float>>& clips) {
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    // The one slot has index 0, and the skin below fills it by that index.
    data->slots.push_back({"body", Color::White(), "body"});
    auto skin = std::make_shared<engine::skeleton::Skin>(std::string(SkeletonData::DefaultSkinName));
    skin->SetAttachment(0, "body", engine::skeleton::RegionAttachment::FromSprite("body", sprite, "Sprites"));
    data->skins.push_back(skin);
    // A clip here is a name and a length without keyframes. Code that plays clips gets its timing
    // from them, while the sprite does not move.
    for (const auto& [clip, length] : clips) {
        engine::skeleton::Animation animation;
        animation.name = clip;
        animation.duration = length;
        data->animations.push_back(animation);
    }
    return data;
}

// One set of skeleton data per kind of object. The clip names are the keys by which templates and
// block components ask for clips, so renaming one here means renaming it wherever it is played.
struct Skeletons {
    std::shared_ptr<SkeletonData> nut =
        OneSlotSkeleton("Nut", "World_Nut", {{"NutIdle", 1.0f}, {"NutPickup", 0.4f}});
    std::shared_ptr<SkeletonData> key =
        OneSlotSkeleton("Key", "World_Key", {{"KeyIdle", 1.2f}, {"KeyPickup", 0.5f}});
    std::shared_ptr<SkeletonData> door =
        OneSlotSkeleton("SecretRoomDoor", "World_Door",
                        {{"LockedIdle", 1.0f}, {"UnlockedIdle", 1.0f}, {"UnlockedDissapear", 0.4f}});
    std::shared_ptr<SkeletonData> platform = OneSlotSkeleton(
        "ElevatorPlatform", "World_ElevatorPlatform",
        {{"ElevatorIdle", 1.0f}, {"ElevatorTakeOff", 0.3f}, {"ElevatorUp", 0.5f}, {"ElevatorStop", 0.3f}});
    std::shared_ptr<SkeletonData> bubble = OneSlotSkeleton(
        "ElevatorBubble", "World_Bubble",
        {{"BubbleEmpty", 1.0f}, {"BubbleIn", 0.25f}, {"BubbleIdle", 0.8f}, {"BubbleOut", 0.25f}});
    // The break and regrow clips have their own lengths, 0.3 and 0.4 seconds; the resting ones
    // last 1 second.
    std::shared_ptr<SkeletonData> brittle = OneSlotSkeleton("BrittleBlock", "World_Brittle",
                                                            {{"Idle", 1.0f},
                                                             {"IdleCrystals", 1.0f},
                                                             {"Shake", 0.2f},
                                                             {"Break", 0.3f},
                                                             {"Empty", 1.0f},
                                                             {"Regen", 0.4f},
                                                             {"ShakeCrystals", 0.2f}});
    std::shared_ptr<SkeletonData> phase = OneSlotSkeleton("PhaseBlock", "World_Phase",
                                                          {{"SolidLoop", 1.0f},
                                                           {"TelegraphLoop", 0.3f},
                                                           {"PassThroughLoop", 1.0f},
                                                           {"Disappear", 0.3f},
                                                           {"Reappear", 0.3f}});
    std::shared_ptr<SkeletonData> mine = OneSlotSkeleton(
        "MineBlock", "World_Mine",
        {{"ArmedIdle", 1.0f}, {"ArmedBeep", 0.5f}, {"DetonatedExplosion", 0.5f}, {"DetonatedIdle", 1.0f}});
    // Every name begins with Turret, the prefix AddTurret gives the block for its chassis.
    std::shared_ptr<SkeletonData> chassis = OneSlotSkeleton(
        "TurretChassis", "World_TurretChassis",
        {{"TurretOn", 1.0f}, {"TurretOff", 1.0f}, {"TurretOnSingle", 1.0f}, {"TurretOffSingle", 1.0f}});
    std::shared_ptr<SkeletonData> jet = OneSlotSkeleton("TurretJet", "World_TurretJet",
                                                        {{"JetStart", 0.15f},
                                                         {"JetLoop", 0.5f},
                                                         {"JetEnd", 0.15f},
                                                         {"JetOff", 1.0f},
                                                         {"TelegraphStart", 0.2f},
                                                         {"TelegraphLoop", 0.4f}});
};

// Built on the first call, which comes from inside a template's builder. Objects made later share
// the same data, so a change to it would show on all of them.
const Skeletons& AllSkeletons() {
    static const Skeletons skeletons;
    return skeletons;
}

// Adds the renderer first, on the given sorting layer, and then the animation with its starting
// clip. The returned reference is what the builders store in their block's animation fields.
engine::skeleton::SkeletonAnimation& AddSkeleton(engine::GameObject& object,
                                                 const std::shared_ptr<SkeletonData>& data, const char* clip,
                                                 const char* layer) {
    object.AddComponent<engine::MeshRenderer>().SetSortingLayerName(layer);
    return object.AddComponent<engine::skeleton::SkeletonAnimation>(data, clip, true);
}

// Leaves the sprite itself unset; the portal's builder names its own, and for the other templates
// it is left to whoever places the object.
void AddSprite(engine::GameObject& object, const char* layer, int order = 0) {
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.SetSortingLayerName(layer);
    sprite.SetSortingOrder(order);
}

// The position is relative to the parent, so the child moves along with it.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector3 local = {}) {
    engine::GameObject& child = engine::GameObject::Create(name, &parent.transform());
    child.transform().SetLocalPosition(local);
    return child;
}

using Templates = std::map<std::string, std::shared_ptr<engine::Template>, std::less<>>;

// Adding a name twice replaces the earlier template without notice, so names must be unique in the
// table.
void Add(Templates& templates, const char* name, engine::Template::Builder builder) {
    templates[name] = std::make_shared<engine::Template>(name, std::move(builder));
}

// Both turret kinds share this builder, which takes the number of jets. The count is captured by
// value, since the builder runs long after this call returns.
void AddTurret(Templates& templates, const char* name, int jets) {
    Add(templates, name, [jets](engine::GameObject& root) {
        root.SetTag("Turret");
        auto& turret = root.AddComponent<QTurretBlock>();
        // These prefixes match the skeletons' clip names: Turret with On or Off for the chassis,
        // Jet with Start, Loop, End or Off for the flames.
        turret.chasisAnimPrefix = "Turret";
        turret.animPrefix = "Jet";
        turret.anim = AddSkeleton(root, AllSkeletons().chassis, "TurretOff", "Blocks");
        for (int k = 0; k < jets; ++k) {
            engine::GameObject& jet = Child(root, "Jet");
            // Four jets stand at 0, 90, 180 and 270 degrees. The rotation turns the child's hit
            // box and flame together, so each jet can be set up as if it pointed up.
            jet.transform().SetEulerAngles({0, 0, 90.0f * static_cast<float>(k)});
            // The jet's flame reaches one cell out from the turret.
            auto& hitBox = jet.AddComponent<engine::BoxCollider2D>();
            hitBox.SetIsTrigger(true);
            hitBox.SetSize({kCell * 0.25f, kCell});
            // The box is one cell long and centred one cell out, so it covers 96 to 288 units from
            // the turret's centre: from the edge of its own cell to the far edge of the next.
            hitBox.SetOffset({0, kCell});
            // Off at first to match the starting clip JetOff, so an unlit jet touches nothing.
            hitBox.SetEnabled(false);
            // Pairs each flame with its own hit box, in order of angle, so the turret can switch
            // the two together.
            turret.hands.push_back({AddSkeleton(jet, AllSkeletons().jet, "JetOff", "Blocks"), &hitBox});
        }
    });
}

Templates MakeTemplates() {
    Templates templates;
    // Crates share the block's shape, so a released crate serves as a plain block.
    for (const char* name : {"Block", "Crate"}) {
        Add(templates, name, [](engine::GameObject& root) { AddSprite(root, "Blocks"); });
    }
    Add(templates, "Topper", [](engine::GameObject& root) {
        root.SetTag("Topper");
        // Order 1 draws over the blocks at order 0 on the same layer, and crystals at order 2 draw
        // over both.
        AddSprite(root, "Blocks", 1);
    });
    Add(templates, "Crystal", [](engine::GameObject& root) {
        root.SetTag("Crystal");
        AddSprite(root, "Blocks", 2);
        auto& crystal = root.AddComponent<QMultihitCrystal>();
        // Looks up the renderer that AddSprite has just added, so that call has to come first.
        crystal.crystalSprite = root.GetComponent<engine::SpriteRenderer>();
        crystal.meshRend = root.GetComponent<engine::MeshRenderer>();
    });
    Add(templates, "BrittleBlock", [](engine::GameObject& root) {
        root.AddComponent<QBrittleBlock>().anim = AddSkeleton(root, AllSkeletons().brittle, "Idle", "Blocks");
    });
    Add(templates, "PhaseBlock", [](engine::GameObject& root) {
        root.AddComponent<QPhaseBlock>().anim =
            AddSkeleton(root, AllSkeletons().phase, "SolidLoop", "Blocks");
    });
    // The two turrets are built alike and differ in name only; the records choose which one an
    // environment gets.
    AddTurret(templates, "Turret", 4);
    AddTurret(templates, "SpinnerTurret", 4);
    // Starts armed, on the resting clip.
    Add(templates, "MineBlock", [](engine::GameObject& root) {
        root.SetTag("MineBlock");
        root.AddComponent<QMineBlock>().anim = AddSkeleton(root, AllSkeletons().mine, "ArmedIdle", "Blocks");
    });
    Add(templates, "Nut", [](engine::GameObject& root) {
        // Nuts and keys are built the same way: an item component plus a skeleton on the Effects
        // layer, starting on the idle clip.
        root.AddComponent<QPhysicalItem>();
        AddSkeleton(root, AllSkeletons().nut, "NutIdle", "Effects");
    });
    Add(templates, "Key", [](engine::GameObject& root) {
        root.AddComponent<QPhysicalItem>();
        AddSkeleton(root, AllSkeletons().key, "KeyIdle", "Effects");
    });
    Add(templates, "SecretRoomDoor",
        [](engine::GameObject& root) { AddSkeleton(root, AllSkeletons().door, "LockedIdle", "Blocks"); });
    Add(templates, "Elevator", [](engine::GameObject& root) {
        auto& elevator = root.AddComponent<QElevatorAnimations>();
        // The bubble is two skeletons at the same spot, one on Blocks and one on Foreground, so
        // anything drawn on a layer between them appears inside it. Both start on the empty clip.
        elevator.rearBubbleAnim = AddSkeleton(Child(root, "RearBubble", {0, 96, 0}), AllSkeletons().bubble,
                                              "BubbleEmpty", "Blocks");
        // Lies 80 units below the centre. The platform is 38.4 high, so it spans about -99 to -61,
        // close to the cell's lower edge at -96.
        elevator.platformAnim = AddSkeleton(Child(root, "Platform", {0, -80, 0}), AllSkeletons().platform,
                                            "ElevatorIdle", "Blocks");
        elevator.frontBubbleAnim = AddSkeleton(Child(root, "FrontBubble", {0, 96, 0}), AllSkeletons().bubble,
                                               "BubbleEmpty", "Foreground");
    });
    Add(templates, "Portal", [](engine::GameObject& root) {
        AddSprite(root, "Portal");
        // The portal has one fixed look, so its sprite is set here by the name used in
        // RegisterSprites.
        root.GetComponent<engine::SpriteRenderer>()->SetSprite("World_Portal");
    });
    return templates;
}

// The table is made once and never changed afterwards, so references into it stay valid for the
// life of the program.
const Templates& AllTemplates() {
    static const Templates templates = MakeTemplates();
    return templates;
}

// Phase blocks belong to the desert, brittle ones to the forest and spinning turrets underground; four-way
// turrets come everywhere outdoors. Secret rooms have plain blocks, toppers, crystals and crates only.
std::shared_ptr<EnvironmentData> RecordFor(Environment environment) {
    auto record = std::make_shared<EnvironmentData>();
    record->BlockTemplate = WorldTemplate("Block");
    record->TopperBlockTemplate = WorldTemplate("Topper");
    record->CrystalTemplate = WorldTemplate("Crystal");
    record->CrateTemplate = WorldTemplate("Crate");
    // Sets the hazards on top of the four common templates. A field not assigned in a case keeps
    // the value it has in a new record, so the secret room gets no hazard template here.
    switch (environment) {
    case Environment::Desert:
        record->PhaseBlock = WorldTemplate("PhaseBlock");
        record->TurretBlock = WorldTemplate("Turret");
        break;
    case Environment::Forest:
        record->BrittleBlock = WorldTemplate("BrittleBlock");
        record->TurretBlock = WorldTemplate("Turret");
        break;
    case Environment::Underground:
        record->TurretBlock = WorldTemplate("SpinnerTurret");
        break;
    case Environment::Secret:
        break;
    }
    return record;
}

} // namespace

// The table's comparator lets the lookup take the plain name without building a string. The
// returned pointer shares ownership with the table, so callers of the same name get the same
// template.
std::shared_ptr<const engine::Template> WorldTemplate(const char* name) {
    const Templates& templates = AllTemplates();
    if (const auto found = templates.find(name); found != templates.end()) {
        return found->second;
    }
    // A misspelt name is logged and yields null, and the caller stores that null without a check,
    // so look in the log when an object does not appear.
    engine::Log::Error(engine::Format("No world template named {0}", name));
    return nullptr;
}

void RegisterWorldContent() {
    RegisterSprites();
    // An environment has to be listed here to get a record; adding one to the enum alone leaves
    // its path unregistered.
    for (const Environment environment :
         {Environment::Desert, Environment::Forest, Environment::Underground, Environment::Secret}) {
        engine::Resources::Register(EnvironmentData::PathFor(environment), RecordFor(environment));
    }
}

// These templates are the same in every environment, so they go to the view and not into the
// records. The call does not depend on RegisterWorldContent for the templates, since the table
// builds itself on first use, but the sprites they show are registered there.
void ConfigureWorldView(QWorldManager& view) {
    view.nutTemplate = WorldTemplate("Nut");
    view.keyTemplate = WorldTemplate("Key");
    view.secretRoomDoorTemplate = WorldTemplate("SecretRoomDoor");
    view.elevatorTemplate = WorldTemplate("Elevator");
    view.portalTemplate = WorldTemplate("Portal");
    view.mineTemplate = WorldTemplate("MineBlock");
}

} // namespace game::content
