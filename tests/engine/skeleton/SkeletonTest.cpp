#include "engine/skeleton/Skeleton.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::Color;
using engine::skeleton::Attachment;
using engine::skeleton::RegionAttachment;
using engine::skeleton::Skeleton;
using engine::skeleton::SkeletonData;
using engine::skeleton::Skin;
using engine::skeleton::SlotData;

// Slots "body" (shows "torso") and "Hat" (empty); the default skin has "torso"; the skin "Flameless" has
// its own "torso" and a "flame" for the body slot.
std::shared_ptr<const SkeletonData> Data() {
    auto data = std::make_shared<SkeletonData>();
    data->name = "hero";
    data->slots = {SlotData{"body", Color(1, 0.5f, 0.5f, 1), "torso"}, SlotData{"Hat", Color::White(), ""}};
    auto defaults = std::make_shared<Skin>("default");
    defaults->SetAttachment(0, "torso", std::make_shared<Attachment>("torso"));
    defaults->SetAttachment(0, "flame", std::make_shared<Attachment>("flame"));
    auto flameless = std::make_shared<Skin>("Flameless");
    flameless->SetAttachment(0, "torso", std::make_shared<Attachment>("torso"));
    data->skins = {defaults, flameless};
    return data;
}

TEST(SkeletonTest, StartsInTheSetupPoseAndReturnsToIt) {
    const auto data = Data();
    Skeleton skeleton(data);
    engine::skeleton::Slot* body = skeleton.FindSlot("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->color, Color(1, 0.5f, 0.5f, 1));
    ASSERT_TRUE(body->attachment());
    EXPECT_EQ(body->attachment(), data->DefaultSkin()->GetAttachment(0, "torso"));
    EXPECT_FALSE(skeleton.FindSlot("Hat")->attachment());
    EXPECT_EQ(skeleton.FindSlot("tail"), nullptr);

    body->color = Color::Black();
    EXPECT_TRUE(skeleton.SetAttachment("body", "flame"));
    EXPECT_EQ(body->attachment()->name(), "flame");
    skeleton.SetToSetupPose();
    EXPECT_EQ(body->color, Color(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(body->attachment()->name(), "torso");
}

TEST(SkeletonTest, WholeColourIsItsOwnAndReadsAsATint) {
    Skeleton skeleton(Data());
    engine::HasColor& tinted = skeleton;
    EXPECT_EQ(tinted.GetColor(), Color::White());
    tinted.SetColor(Color(1, 1, 1, 0.5f));
    EXPECT_EQ(skeleton.GetColor().a, 0.5f);
    EXPECT_EQ(skeleton.FindSlot("Hat")->color, Color::White())
        << "slot colours are apart from the whole colour";
}

TEST(SkeletonTest, SkinsAreSetByNameAndAttachmentsFallBackToTheDefaultSkin) {
    const auto data = Data();
    Skeleton skeleton(data);
    EXPECT_TRUE(skeleton.SetSkin("Flameless"));
    EXPECT_EQ(skeleton.FindSlot("body")->attachment(),
              data->FindSkin("Flameless")->GetAttachment(0, "torso"));
    EXPECT_EQ(skeleton.GetAttachment(0, "flame"), data->DefaultSkin()->GetAttachment(0, "flame"));

    engine::ScopedLogCapture capture;
    EXPECT_FALSE(skeleton.SetSkin("Normal"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Skin not found: Normal"));
    EXPECT_EQ(skeleton.skin()->name(), "Flameless");
    EXPECT_FALSE(skeleton.SetAttachment("Hat", "hat"));
    EXPECT_FALSE(skeleton.SetAttachment("Tail", "hat"));
    EXPECT_TRUE(skeleton.SetAttachment("body", ""));
    EXPECT_FALSE(skeleton.FindSlot("body")->attachment());
}

TEST(SkeletonTest, AnOwnSkinKeepsChangesAwayFromOtherSkeletonsOfTheSameData) {
    const auto data = Data();
    Skeleton dressed(data);
    Skeleton other(data);
    dressed.SetSkin("Flameless");
    other.SetSkin("Flameless");

    const auto own = dressed.MakeSkinOwn(false);
    EXPECT_EQ(dressed.skin(), own);
    EXPECT_EQ(own->Count(), 1u) << "without the default skin's entries";
    EXPECT_EQ(own->GetAttachment(0, "torso"), data->FindSkin("Flameless")->GetAttachment(0, "torso"))
        << "attachments are shared, not copied";

    const int hat = data->FindSlotIndex("Hat");
    own->SetAttachment(hat, "hat",
                       RegionAttachment::FromSprite("hat", "Sprites/Hats/Crown", 64, 32, "Blend"));
    EXPECT_TRUE(dressed.SetAttachment("Hat", "hat"));
    EXPECT_FALSE(other.GetAttachment(hat, "hat"));
    EXPECT_FALSE(data->FindSkin("Flameless")->GetAttachment(hat, "hat"));

    Skeleton plain(data);
    EXPECT_EQ(plain.MakeSkinOwn(true)->Count(), 2u) << "with the default skin's entries";
}

TEST(SkeletonTest, RegionOffsetsFollowPositionRotationAndSize) {
    RegionAttachment region("hat", "Crown", 4, 2);
    EXPECT_FLOAT_EQ(region.offsets()[0], -2.0f);
    EXPECT_FLOAT_EQ(region.offsets()[1], -1.0f);
    region.x = 10;
    region.rotation = 90;
    region.UpdateOffset();
    // The bottom-left corner (-2, -1) turned a quarter to (1, -2), then moved by 10 on x.
    EXPECT_NEAR(region.offsets()[0], 11.0f, 1e-5f);
    EXPECT_NEAR(region.offsets()[1], -2.0f, 1e-5f);
    const auto copy = region.CopyNamed("hat2");
    EXPECT_EQ(copy->name(), "hat2");
    EXPECT_EQ(std::dynamic_pointer_cast<RegionAttachment>(copy)->spriteName(), "Crown");
}

TEST(SkeletonTest, EventsAreFoundByExactNameInTimelineOrder) {
    engine::skeleton::Animation a{"Punch", 0.3f, {{"hit", 0.1f}, {"Hit", 0.15f}, {"hit", 0.2f}}};
    ASSERT_NE(a.FindEvent("hit"), nullptr);
    EXPECT_FLOAT_EQ(a.FindEvent("hit")->time, 0.1f);
    EXPECT_FLOAT_EQ(a.FindEvent("Hit")->time, 0.15f);
    EXPECT_EQ(a.FindEvent("miss"), nullptr);
}

} // namespace
