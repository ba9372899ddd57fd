/*
 * Checks that instantiating a live object copies its hierarchy, and that broadcasts reach the
 * right components. Each component is copied through its own Clone, and one that can't give a copy
 * of its exact type is left out with a debug log line. Hooks of the copy run after the whole tree
 * is built, and the markers' journal lines name the object they ran on, which tells copy from
 * original. The remaining tests cover a broadcast that destroys one of its receivers, and the
 * logging of resource unloading and collection.
 */
#include "engine/core/BroadcastMessage.h"
#include "engine/core/GC.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "support/Headless.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

// A component with a copy of its own that notes its hooks.
class Marker : public engine::Component {
public:
    // The defaults let SpecialMarker be built without arguments. Its journal is then null and Note
    // writes nothing.
    explicit Marker(support::Journal* journal = nullptr, std::string label = {})
        : journal_(journal), label_(std::move(label)) {}
    // Copies the journal pointer, label and value through the copy constructor. Called on a
    // SpecialMarker it still makes a plain Marker, which is the loss of type that the copy has to
    // detect.
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Marker>(*this); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    int value = 0;

private:
    void Note(const std::string& hook) {
        if (journal_ != nullptr) {
            journal_->push_back(label_ + " " + hook + " on " + gameObject().name());
        }
    }
    support::Journal* journal_;
    std::string label_;
};

// A component without a copy, as the player is: the copy must never run its hooks.
class Singleton : public engine::Component {
public:
    // Shared by all instances, since no copied instance should exist to ask. Being static it also
    // outlives a test, so the test sets it before use.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

// A copy of a derived type reached only through its base's Clone would lose its kind.
class SpecialMarker : public Marker {};

class ObjectCopyTest : public support::HeadlessTest {};

TEST_F(ObjectCopyTest, CopiesTheHierarchyThroughEachComponentsClone) {
    GameObject& player = Make("Player");
    player.SetTag("Player");
    player.SetLayer(8);
    player.transform().SetPosition({10, 20, 0});
    player.transform().SetLocalScale({-1, 1, 1});
    auto& marker = player.AddComponent<Marker>(&journal, "marker");
    marker.value = 7;
    Singleton::awakes = 0;
    player.AddComponent<Singleton>();
    player.AddComponent<SpecialMarker>();
    auto& sprite = player.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite("player");
    sprite.SetSortingLayerName("Player");
    sprite.SetEnabled(false);
    GameObject& hat = Make("Hat", &player.transform());
    hat.transform().SetLocalPosition({0, 50, 0});
    hat.SetActive(false);
    hat.AddComponent<Marker>(&journal, "hat marker");
    GameObject& portal = Make("Portal");
    portal.transform().SetPosition({100, 100, 0});
    journal.clear();
    // A known starting value: any Awake on a copied Singleton would raise it to 2.
    Singleton::awakes = 1;

    // The copy keeps its local position (10, 20, 0) and is placed under a portal at (100, 100, 0),
    // which puts it at (110, 120, 0) in the world.
    GameObject& copy = engine::Instantiate(player, &portal.transform());
    EXPECT_EQ(copy.name(), "Player(Clone)");
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_EQ(copy.layer(), 8);
    EXPECT_EQ(copy.transform().parent(), &portal.transform());
    EXPECT_EQ(copy.transform().position(), (Vector3{110, 120, 0})) << "local values kept under the parent";
    EXPECT_EQ(copy.transform().localScale(), (Vector3{-1, 1, 1}));
    ASSERT_NE(copy.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Marker>()->value, 7);
    EXPECT_EQ(copy.GetComponent<Singleton>(), nullptr);
    // Left out altogether rather than copied as a plain Marker, which would quietly change what
    // the object does.
    EXPECT_EQ(copy.GetComponent<SpecialMarker>(), nullptr);
    EXPECT_EQ(Singleton::awakes, 1) << "a component left out runs no hook";
    const auto* copiedSprite = copy.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(copiedSprite, nullptr);
    EXPECT_EQ(copiedSprite->sprite(), "player");
    EXPECT_EQ(copiedSprite->sortingLayerName(), "Player");
    EXPECT_FALSE(copiedSprite->enabled());
    EXPECT_GT(copiedSprite->serial(), sprite.serial()) << "a creation order of its own";

    // Stops the test here if the child is missing, because the next line dereferences GetChild(0).
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copiedHat = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copiedHat.name(), "Hat");
    EXPECT_FALSE(copiedHat.activeSelf());
    EXPECT_EQ(copiedHat.transform().localPosition(), (Vector3{0, 50, 0}));
    // Hooks run once the copy is complete; the inactive hat's wait for its activation.
    EXPECT_EQ(journal,
              (support::Journal{"marker Awake on Player(Clone)", "marker OnEnable on Player(Clone)"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "leaves out"));
}

TEST_F(ObjectCopyTest, CopiesRectTransformsSkeletonsAndAnimators) {
    GameObject& panel = Make("Panel");
    engine::RectTransform& rect = engine::EnsureRectTransform(panel);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({300, 80});
    // Just enough data for the "Idle" animation to play: one slot, one default skin and an
    // animation one second long.
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->slots = {{"body", engine::Color::White(), ""}};
    data->skins = {std::make_shared<engine::skeleton::Skin>("default")};
    data->animations = {{"Idle", 1.0f, {}}};
    auto& skeleton = panel.AddComponent<engine::skeleton::SkeletonAnimation>(data, "Idle", true);
    skeleton.skeleton().SetColor(engine::Color(1, 0, 0, 0.5f));
    auto& animator = panel.AddComponent<engine::Animator>();
    animator.SetIdleClip({"pulse", 1, [](GameObject&, float) {}});

    GameObject& copy = engine::Instantiate(panel);
    // The copy must get a RectTransform of its own, not the plain Transform a new object starts
    // with, or the anchors, pivot and size would have nowhere to go.
    const auto* copiedRect = dynamic_cast<engine::RectTransform*>(&copy.transform());
    ASSERT_NE(copiedRect, nullptr);
    EXPECT_EQ(copiedRect->anchorMin(), (engine::Vector2{0.5f, 1}));
    EXPECT_EQ(copiedRect->pivot(), (engine::Vector2{0, 1}));
    EXPECT_EQ(copiedRect->sizeDelta(), (engine::Vector2{300, 80}));
    auto* copiedSkeleton = copy.GetComponent<engine::skeleton::SkeletonAnimation>();
    ASSERT_NE(copiedSkeleton, nullptr);
    // The skeleton data is shared by address between original and copy, while the colour belongs
    // to each skeleton and is carried over.
    EXPECT_EQ(&copiedSkeleton->skeleton().data(), data.get());
    EXPECT_EQ(copiedSkeleton->skeleton().GetColor(), engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(copiedSkeleton->state().GetCurrent(0).animationName(), "Idle");
    ASSERT_NE(copy.GetComponent<engine::Animator>(), nullptr);
    EXPECT_EQ(copy.GetComponent<engine::Animator>()->idleClip().name, "pulse");
}

// Not derived from Component, so a broadcast has to find its receivers by this interface, whatever
// component type implements it.
class AlphaReceiver {
public:
    virtual ~AlphaReceiver() = default;
    virtual void setLavaAlpha(bool transparent) = 0;
};

class LavaPart : public engine::Component, public AlphaReceiver {
public:
    void setLavaAlpha(bool transparent) override {
        seen.push_back(transparent);
        if (destroyOther != nullptr) {
            engine::DestroyImmediate(*destroyOther);
            // Cleared because the object is gone after the call above, and a second message would
            // otherwise destroy through a dangling pointer.
            destroyOther = nullptr;
        }
    }
    std::vector<bool> seen;
    GameObject* destroyOther = nullptr;
};

TEST_F(ObjectCopyTest, BroadcastReachesTheObjectAndEveryActiveDescendant) {
    GameObject& parent = Make("Lava parent");
    auto& own = parent.AddComponent<LavaPart>();
    GameObject& lava = Make("Lava", &parent.transform());
    auto& disabled = lava.AddComponent<LavaPart>();
    disabled.SetEnabled(false);
    GameObject& hidden = Make("Hidden", &parent.transform());
    auto& inactive = hidden.AddComponent<LavaPart>();
    hidden.SetActive(false);
    GameObject& doomed = Make("Doomed", &lava.transform());
    doomed.AddComponent<LavaPart>();
    // The parent's own receiver is called first, so doomed disappears after the broadcast has
    // begun but before its turn. The broadcast must skip it, which leaves two reached: own and the
    // disabled one on lava.
    own.destroyOther = &doomed; // destroyed at once by the first receiver

    const std::size_t reached = engine::BroadcastMessage<AlphaReceiver>(
        parent, [](AlphaReceiver& receiver) { receiver.setLavaAlpha(true); });
    EXPECT_EQ(reached, 2u);
    EXPECT_EQ(own.seen, (std::vector<bool>{true}));
    EXPECT_EQ(disabled.seen, (std::vector<bool>{true})) << "disabled components hear it too";
    EXPECT_TRUE(inactive.seen.empty());
}

TEST_F(ObjectCopyTest, UnloadingAndCollectingOnlyLogAtDebugLevel) {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    EXPECT_EQ(log.Count(engine::LogLevel::Debug), 2u);
    // The total equals the debug count, so neither call logs anything at another level.
    EXPECT_EQ(log.sink().Entries().size(), 2u);
}

} // namespace
