#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/skeleton/Repack.h"
#include "engine/tween/Shortcuts.h"
#include "support/Headless.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::skeleton::Animation;
using engine::skeleton::RegionAttachment;
using engine::skeleton::SkeletonAnimation;
using engine::skeleton::SkeletonData;
using engine::skeleton::SkeletonSystem;
using engine::skeleton::Skin;
using engine::skeleton::SlotData;
using engine::skeleton::TrackEntry;

constexpr float kTenth = 0.1f;

std::shared_ptr<const SkeletonData> CoinData() {
    auto data = std::make_shared<SkeletonData>();
    data->name = "coin";
    data->slots = {SlotData{"body", Color::White(), ""}, SlotData{"Hat", Color::White(), ""}};
    data->skins = {std::make_shared<Skin>("default")};
    data->animations = {Animation{"NutIdle", 1.0f, {}}, Animation{"NutPickup", 0.3f, {}}};
    return data;
}

class SkeletonAnimationTest : public support::HeadlessTest {};

TEST_F(SkeletonAnimationTest, PlaysItsConfiguredAnimationAndAdvancesOnTheEngineClock) {
    auto& coin = MakeWith<SkeletonAnimation>("coin", CoinData(), "NutIdle", true);
    const TrackEntry idle = coin.state().GetCurrent(0);
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle.animationName(), "NutIdle");
    EXPECT_TRUE(idle.loop());
    Step(2, kTenth);
    EXPECT_NEAR(idle.trackTime(), 0.2f, 1e-5f);
    coin.SetTimeScale(2.0f);
    coin.state().SetTimeScale(0.5f);
    idle.SetTimeScale(3.0f);
    Step(1, kTenth);
    EXPECT_NEAR(idle.trackTime(), 0.5f, 1e-5f);
    engine::Time::SetTimeScale(0.0f);
    Step(3, kTenth);
    EXPECT_NEAR(idle.trackTime(), 0.5f, 1e-5f);
}

TEST_F(SkeletonAnimationTest, OnlyActiveAndEnabledSkeletonsAdvance) {
    auto& coin = MakeWith<SkeletonAnimation>("coin", CoinData(), "NutIdle", true);
    const TrackEntry idle = coin.state().GetCurrent(0);
    coin.SetEnabled(false);
    Step(1, kTenth);
    coin.SetEnabled(true);
    coin.gameObject().SetActive(false);
    Step(1, kTenth);
    EXPECT_EQ(idle.trackTime(), 0.0f);
    coin.gameObject().SetActive(true);
    Step(1, kTenth);
    EXPECT_NEAR(idle.trackTime(), 0.1f, 1e-5f);
    EXPECT_EQ(app.GetSystem<SkeletonSystem>().Count(), 1u);
}

TEST_F(SkeletonAnimationTest, APickupReturnsItsCoinOnceWhenItsAnimationCompletes) {
    auto& coin = MakeWith<SkeletonAnimation>("coin", CoinData(), "NutIdle", true);
    int released = 0;
    const TrackEntry pickup = coin.state().SetAnimation(0, "NutPickup", false);
    pickup.OnComplete().AddCallback(&coin, [&](TrackEntry) { ++released; });
    coin.state().AddAnimation(0, "NutIdle", true, 0.0f);
    Step(5, kTenth);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(coin.state().GetCurrent(0).animationName(), "NutIdle");
    EXPECT_NEAR(coin.state().GetCurrent(0).trackTime(), 0.2f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, SkeletonDestroyedInsideAnotherSkeletonsNoticeIsSafe) {
    auto& first = MakeWith<SkeletonAnimation>("first", CoinData(), "NutPickup", false);
    auto& second = MakeWith<SkeletonAnimation>("second", CoinData(), "NutPickup", false);
    first.state().OnComplete().AddCallback(&first, [&](TrackEntry) {
        engine::DestroyImmediate(second.gameObject());
        MakeWith<SkeletonAnimation>("third", CoinData(), "NutIdle", true);
    });
    Step(4, kTenth);
    EXPECT_EQ(app.GetSystem<SkeletonSystem>().Count(), 2u);
}

TEST_F(SkeletonAnimationTest, DataComesByResourcePath) {
    engine::Resources::Register<SkeletonData>("Skeletons/Coin",
                                              std::const_pointer_cast<SkeletonData>(CoinData()));
    auto& anim = MakeWith<SkeletonAnimation>("coin");
    anim.SetAnimationName("NutIdle");
    EXPECT_FALSE(anim.HasData());
    EXPECT_FALSE(anim.state().GetCurrent(0));
    ASSERT_TRUE(anim.LoadSkeletonData("Skeletons\\Coin"));
    EXPECT_EQ(anim.state().GetCurrent(0).animationName(), "NutIdle");
    EXPECT_NE(anim.skeleton().FindSlot("Hat"), nullptr);
    EXPECT_FALSE(anim.LoadSkeletonData("Skeletons/Missing"));
    EXPECT_TRUE(anim.HasData());
}

TEST_F(SkeletonAnimationTest, FadesReachTheWholeSkeletonAndEndWithIt) {
    auto& lava = MakeWith<SkeletonAnimation>("lava", CoinData(), "NutIdle", true);
    lava.skeleton().SetColor(Color(1, 0.5f, 0.5f, 0.8f));
    engine::tween::DOFade(lava, 0.0f, 0.4f).SetEase(engine::tween::Ease::Linear);
    Step(2, kTenth);
    EXPECT_NEAR(lava.skeleton().GetColor().a, 0.4f, 1e-4f) << "from the alpha it had when the fade started";
    EXPECT_EQ(lava.skeleton().GetColor().r, 1.0f);
    EXPECT_EQ(engine::tween::KillTweensOf(lava), 1u);

    const auto fade = engine::tween::DOFade(lava, 1.0f, 1.0f);
    engine::Destroy(lava.gameObject());
    Step(2, kTenth);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(SkeletonAnimationTest, TweensOfTheRunningSkeletonEndWithItsOwnerOrARebuild) {
    // The running skeleton is no engine object; its tweens must still end when it goes.
    for (const bool destroy : {true, false}) {
        auto& lava = MakeWith<SkeletonAnimation>("lava", CoinData(), "NutIdle", true);
        const auto color = engine::tween::DOColor(lava.skeleton(), Color(0, 0, 0, 1), 1.0f);
        const auto fade = engine::tween::DOFade(lava.skeleton(), 0.0f, 1.0f);
        Step(1, kTenth);
        if (destroy) {
            engine::DestroyImmediate(lava.gameObject());
        } else {
            lava.SetSkeletonData(CoinData());
        }
        Step(2, kTenth);
        EXPECT_FALSE(color.IsActive()) << (destroy ? "destroyed" : "rebuilt");
        EXPECT_FALSE(fade.IsActive()) << (destroy ? "destroyed" : "rebuilt");
        if (!destroy) {
            EXPECT_EQ(lava.skeleton().GetColor(), Color::White()) << "the new skeleton is left alone";
        }
    }
}

TEST_F(SkeletonAnimationTest, ATargetWithoutALifeIsRefused) {
    struct Plain final : engine::HasColor {
        Color color = Color::White();
        Color GetColor() const override { return color; }
        void SetColor(const Color& c) override { color = c; }
    } plain;
    const auto fade = engine::tween::DOFade(plain, 0.0f, 0.2f);
    Step(3, kTenth);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(plain.color.a, 1.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no life token"));
}

TEST_F(SkeletonAnimationTest, NewDataSetFromTheSkeletonsOwnNoticeIsSafe) {
    auto& coin = MakeWith<SkeletonAnimation>("coin", CoinData(), "NutPickup", false);
    const TrackEntry pickup = coin.state().GetCurrent(0);
    int completions = 0;
    coin.state().OnComplete().AddCallback(&coin, [&](TrackEntry) {
        ++completions;
        coin.SetAnimationName("NutIdle");
        coin.SetSkeletonData(CoinData()); // frees the state that is raising this notice
    });
    int starts = 0;
    coin.state().OnStart().AddCallback(&coin, [&](TrackEntry) { ++starts; });
    Step(5, kTenth);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(starts, 0) << "the replaced state raises nothing more";
    EXPECT_TRUE(pickup.IsEnded());
    const TrackEntry idle = coin.state().GetCurrent(0);
    EXPECT_EQ(idle.animationName(), "NutIdle");
    const float before = idle.trackTime();
    Step(2, kTenth);
    EXPECT_NEAR(idle.trackTime(), before + 0.2f, 1e-5f);
}

TEST_F(SkeletonAnimationTest, AHatIsAddedToAnOwnSkinRepackedAndShown) {
    auto data = std::make_shared<SkeletonData>(*CoinData());
    auto normal = std::make_shared<Skin>("Normal");
    normal->SetAttachment(0, "body", std::make_shared<RegionAttachment>("body", "Body", 100, 200));
    data->skins.push_back(normal);
    data->slots[0].attachmentName = "body";
    auto& hero = MakeWith<SkeletonAnimation>("hero", data, "NutIdle", true);
    auto& skeleton = hero.skeleton();
    ASSERT_TRUE(skeleton.SetSkin("Normal"));
    const auto own = skeleton.MakeSkinOwn(true);
    auto hat = RegionAttachment::FromSprite("hat", "Crown", 64, 32, "Sprites/Skeleton");
    hat->rotation = 0;
    hat->UpdateOffset();
    own->SetAttachment(data->FindSlotIndex("Hat"), "hat", hat);

    const auto repacked = engine::skeleton::Repack(*own, "repacked", "Repacked", 1024, 2);
    ASSERT_TRUE(repacked.skin && repacked.material && repacked.texture);
    EXPECT_EQ(repacked.skin->name(), "repacked");
    EXPECT_EQ(repacked.material->shaderName, "Repacked");
    EXPECT_EQ(repacked.material->texture, repacked.texture);
    EXPECT_EQ(repacked.texture->regions.size(), 2u);
    EXPECT_LE(repacked.texture->width, 1024);
    EXPECT_EQ(repacked.texture->height, 2 + 200 + 2);

    skeleton.SetSkin(repacked.skin);
    skeleton.SetToSetupPose();
    ASSERT_TRUE(skeleton.SetAttachment("Hat", "hat"));
    const auto shown = std::dynamic_pointer_cast<RegionAttachment>(skeleton.FindSlot("Hat")->attachment());
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, hat) << "the repacked skin holds copies";
    EXPECT_EQ(shown->spriteName(), "Crown");
    EXPECT_EQ(shown->atlasPage, "repacked");
    EXPECT_EQ(skeleton.FindSlot("body")->attachment()->name(), "body");
    EXPECT_FALSE(hat->atlasPage.size()) << "the original is untouched";
}

TEST_F(SkeletonAnimationTest, RegionsThatCannotFitKeepTheirOwnImage) {
    Skin skin("big");
    skin.SetAttachment(0, "huge", std::make_shared<RegionAttachment>("huge", "Huge", 2000, 10));
    skin.SetAttachment(0, "small", std::make_shared<RegionAttachment>("small", "Small", 10, 10));
    const auto repacked = engine::skeleton::Repack(skin, "repacked", "Repacked", 1024, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not fit"));
    EXPECT_EQ(repacked.texture->regions.size(), 1u);
    EXPECT_EQ(repacked.skin->Count(), 2u);
    EXPECT_EQ(repacked.skin->GetAttachment(0, "huge"), skin.GetAttachment(0, "huge"));
}

} // namespace
