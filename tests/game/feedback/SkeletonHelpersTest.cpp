#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tween/Shortcuts.h"
#include "game/feedback/QSkeletonColorAdjustZub2.h"
#include "game/feedback/QSkeletonEquipmentAttacher.h"
#include "game/feedback/QSkeletonEquipmentAttacherShop.h"
#include "game/content/PlayerTemplates.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/world/World.h"
#include "tests/game/feedback/FeedbackFixture.h"

namespace feedback_test {
namespace {

using engine::skeleton::SkeletonAnimation;
using game::Hat;
using game::PlayableCharacter;
using game::PlayerManager;

std::shared_ptr<engine::skeleton::Skin> BodySkin(const std::string& name) {
    auto skin = std::make_shared<engine::skeleton::Skin>(name);
    skin->SetAttachment(0, "body", engine::skeleton::RegionAttachment::FromSprite("body", "Body", 100, 100, "Default"));
    return skin;
}

// A character skeleton as the player's content makes it: a body, a "Hat" slot and three skins.
std::shared_ptr<const engine::skeleton::SkeletonData> CharacterData() {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->name = "character";
    data->slots = {{"body", engine::Color::White(), "body"}, {"Hat", engine::Color::White(), ""}};
    data->skins = {BodySkin("default"), BodySkin("Normal"), BodySkin("Flameless")};
    engine::skeleton::Animation idle;
    idle.name = "Idle";
    idle.duration = 1.5f;
    idle.events = {{"Step", 0.2f}, {"Land", 0.5f}, {"Step", 0.9f}};
    data->animations = {idle};
    return data;
}

class SkeletonHelpersTest : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        engine::SpriteCatalogue::Register("Sprites/Hats/Wizard", {{110, 60}});
    }

    SkeletonAnimation& MakeSkeleton(const char* name = "Character") {
        return Make(name).AddComponent<SkeletonAnimation>(CharacterData(), "Idle", true);
    }

    static std::string HatShown(const SkeletonAnimation& animation) {
        const auto* slot = animation.skeleton().FindSlot("Hat");
        return slot != nullptr && slot->attachment() ? slot->attachment()->name() : "";
    }
    static std::string Skin(const SkeletonAnimation& animation) {
        return animation.skeleton().skin() ? animation.skeleton().skin()->name() : "";
    }

    static void Own(PlayableCharacter character) {
        PlayerManager::UnlockCharacter(character);
    }
};

TEST_F(SkeletonHelpersTest, ClipQueriesAndEventLookups) {
    SkeletonAnimation& animation = MakeSkeleton();
    EXPECT_TRUE(game::SkeletonUtilities::HasClip(animation, "Idle"));
    EXPECT_FALSE(game::SkeletonUtilities::HasClip(animation, "Dance"));
    EXPECT_FLOAT_EQ(game::SkeletonUtilities::GetTimeForClip(animation, "Idle"), 1.5f);
    EXPECT_EQ(game::SkeletonUtilities::GetTimeForClip(animation, "Dance"), 0.0f);
    EXPECT_TRUE(log.Contains("'Dance'"));
    const auto& idle = animation.skeleton().data().animations[0];
    const auto* step = game::SkeletonUtilities::FindEventWithName(idle, "Step");
    ASSERT_NE(step, nullptr);
    EXPECT_FLOAT_EQ(step->time, 0.2f);
    EXPECT_EQ(game::SkeletonUtilities::FindEventWithName(idle, "step"), nullptr);
}

TEST_F(SkeletonHelpersTest, AFadeStartsFromTheAlphaTheSkeletonHasWhenItStarts) {
    SkeletonAnimation& animation = MakeSkeleton();
    game::SkeletonUtilities::DOFade(animation, 0.0f, 1.0f).SetEase(engine::tween::Ease::Linear);
    animation.SetColor(engine::Color::White().WithAlpha(0.5f)); // set after the call, before the first update
    RunSeconds(0.5f);
    EXPECT_NEAR(animation.GetColor().a, 0.25f, 0.02f);
}

TEST_F(SkeletonHelpersTest, TheTintHoldsEveryFrameOverAnyOtherChange) {
    SkeletonAnimation& animation = MakeSkeleton();
    auto& tint = animation.gameObject().AddComponent<game::QSkeletonColorAdjustZub2>();
    tint.UpdateColor({0.5f, 0.5f, 0.5f, 1});
    Step();
    animation.SetColor(engine::Color::White().WithAlpha(0.2f));
    Step();
    EXPECT_EQ(animation.GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(SkeletonHelpersTest, InGameTheEquippedHatIsPutOnWithTheRightSkin) {
    struct Case {
        PlayableCharacter character;
        Hat hat;
        std::string skin;
        std::string shown;
    };
    const Case cases[] = {
        {PlayableCharacter::Tuskar, Hat::None, "", ""}, // the template skin: none of its own
        {PlayableCharacter::Vorn, Hat::Wizard, "repacked", "hat"},
        {PlayableCharacter::RondoFlux, Hat::Wizard, "repacked", "hat"},
        {PlayableCharacter::Tuskar, Hat::Wizard, "repacked", "hat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::ToString(c.character)));
        PlayerManager::Instance().activeCharacter = c.character;
        PlayerManager::Instance().equippedHat = c.hat;
        SkeletonAnimation& animation = MakeSkeleton();
        auto& attacher = animation.gameObject().AddComponent<game::QSkeletonEquipmentAttacher>();
        Step();
        EXPECT_EQ(Skin(animation), c.skin);
        EXPECT_EQ(HatShown(animation), c.shown);
        EXPECT_EQ(attacher.runtimeMaterial != nullptr, c.hat != Hat::None);
    }
}

// The characters the game spawns are made from their templates, so each template must carry the attacher.
TEST_F(SkeletonHelpersTest, EveryCharacterTemplateWearsTheEquippedHat) {
    game::content::RegisterPlayerTemplates();
    PlayerManager::Instance().equippedHat = Hat::Wizard;
    for (int i = 0; i < game::PlayableCharacterCount; ++i) {
        const auto character = static_cast<PlayableCharacter>(i);
        SCOPED_TRACE(std::string(game::ToString(character)));
        PlayerManager::Instance().activeCharacter = character;
        const auto source = engine::Resources::Load<engine::Template>(game::World::PlayerTemplatePath(character));
        ASSERT_NE(source, nullptr);
        engine::GameObject& player = engine::Instantiate(*source);
        auto* animation = player.GetComponentInChildren<SkeletonAnimation>();
        ASSERT_NE(animation, nullptr);
        EXPECT_NE(animation->GetComponent<game::QSkeletonEquipmentAttacher>(), nullptr);
        Step();
        EXPECT_EQ(HatShown(*animation), "hat");
        EXPECT_EQ(Skin(*animation), "repacked");
        // The hat sits at the skeleton's origin, which must be the head: at or above the body's top.
        const auto* slot = animation->skeleton().FindSlot("body");
        ASSERT_NE(slot, nullptr);
        const auto* body = dynamic_cast<const engine::skeleton::RegionAttachment*>(slot->attachment().get());
        ASSERT_NE(body, nullptr);
        EXPECT_LE(body->y + body->height / 2, 0.0f);
        EXPECT_GT(animation->transform().position().y, player.transform().position().y + body->height);
        engine::Destroy(player);
        Step();
    }
}

TEST_F(SkeletonHelpersTest, AHatWithoutASpriteIsNotShownInGameAndSaysSoOnce) {
    PlayerManager::Instance().equippedHat = Hat::Pirate3Point;
    SkeletonAnimation& animation = MakeSkeleton();
    animation.gameObject().AddComponent<game::QSkeletonEquipmentAttacher>();
    Step();
    EXPECT_EQ(HatShown(animation), "");
    EXPECT_EQ(Skin(animation), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Sprites/Hats/Pirate3Point"));
}

TEST_F(SkeletonHelpersTest, ShopPreviewsFollowTheHatAndTheCharacterTheyShow) {
    Own(PlayableCharacter::Vorn);
    Own(PlayableCharacter::DashelFlux);
    SkeletonAnimation& vorn = MakeSkeleton("Vorn");
    auto& vornPreview = vorn.gameObject().AddComponent<game::QSkeletonEquipmentAttacherShop>();
    vornPreview.character = PlayableCharacter::Vorn;
    vornPreview.hatSprites = {"Sprites/Hats/Wizard"};
    SkeletonAnimation& dashel = MakeSkeleton("Dashel");
    auto& dashelPreview = dashel.gameObject().AddComponent<game::QSkeletonEquipmentAttacherShop>();
    dashelPreview.character = PlayableCharacter::DashelFlux;
    dashelPreview.hatSprites = {"Sprites/Hats/Wizard"};
    SkeletonAnimation& locked = MakeSkeleton("Locked");
    auto& lockedPreview = locked.gameObject().AddComponent<game::QSkeletonEquipmentAttacherShop>();
    lockedPreview.character = PlayableCharacter::Zell;
    lockedPreview.hatSprites = {"Sprites/Hats/Wizard"};
    Step();

    PlayerManager::UnlockHat(Hat::None);
    PlayerManager::UnlockHat(Hat::Wizard);
    PlayerManager::EquipHat(Hat::Wizard);
    EXPECT_EQ(Skin(vorn), "Flameless");
    EXPECT_EQ(HatShown(vorn), "hat");
    EXPECT_EQ(Skin(dashel), "default"); // made its own with the default entries, no flameless in the shop
    EXPECT_EQ(HatShown(dashel), "hat");
    EXPECT_EQ(HatShown(locked), "");
    EXPECT_TRUE(vornPreview.HasEquippedAtLeastOnce);
    EXPECT_FALSE(lockedPreview.HasEquippedAtLeastOnce);

    PlayerManager::EquipHat(Hat::None);
    EXPECT_EQ(Skin(vorn), "Normal");
    EXPECT_EQ(HatShown(vorn), "");
    EXPECT_EQ(HatShown(dashel), "");
}

TEST_F(SkeletonHelpersTest, AShopPreviewWithoutTheHatsSpriteShowsNoHatRatherThanTheLastOne) {
    Own(PlayableCharacter::Tuskar);
    SkeletonAnimation& preview = MakeSkeleton();
    auto& shop = preview.gameObject().AddComponent<game::QSkeletonEquipmentAttacherShop>();
    shop.character = PlayableCharacter::Tuskar;
    shop.hatSprites = {"Sprites/Hats/Wizard"};
    Step();
    PlayerManager::UnlockHat(Hat::Wizard);
    PlayerManager::UnlockHat(Hat::Pirate3Point);
    PlayerManager::EquipHat(Hat::Wizard);
    ASSERT_EQ(HatShown(preview), "hat");
    PlayerManager::EquipHat(Hat::Pirate3Point);
    EXPECT_EQ(HatShown(preview), "");
    EXPECT_EQ(shop.hatSprite, "");
}

} // namespace
} // namespace feedback_test
