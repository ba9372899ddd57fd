#include "engine/physics/PhysicsWorld.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;
using Journal = std::vector<std::string>;

// Writes "<object> enter|stay|exit <other object>" for every notice its object gets.
class ContactRecorder : public engine::Component {
public:
    explicit ContactRecorder(Journal& journal) : journal_(journal) {}
    std::function<void(engine::Collider2D&)> onEnter;

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        Note("enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerStay2D(engine::Collider2D& other) override { Note("stay", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Note("exit", other); }

private:
    void Note(const char* what, const engine::Collider2D& other) {
        journal_.push_back(name() + " " + what + " " + other.name());
    }
    Journal& journal_;
};

class PhysicsTest : public testing::Test {
protected:
    GameObject& Box(const std::string& name, Vector2 position, Vector2 size, bool trigger,
                    bool body = false) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition({position.x, position.y, 0});
        auto& box = object.AddComponent<engine::BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        if (body) {
            object.AddComponent<engine::Rigidbody2D>();
        }
        object.AddComponent<ContactRecorder>(journal);
        return object;
    }
    // Frames of exactly one physics step each.
    void Steps(int steps) { app.RunFrames(steps, engine::Time::kFixedDeltaTime); }
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;
    engine::App app;
};

TEST_F(PhysicsTest, AMovingBodyEntersStaysEveryStepAndExitsOnBothSides) {
    GameObject& shot = Box("shot", {-300, 0}, {40, 40}, true, true);
    Box("player", {0, 0}, {100, 100}, true);
    shot.GetComponent<engine::Rigidbody2D>()->SetVelocity({5000, 0}); // 100 units a step

    Steps(1); // x -200: apart
    EXPECT_TRUE(Take().empty());
    Steps(1); // x -100: edges 30 apart
    EXPECT_TRUE(Take().empty());
    Steps(1); // x 0
    EXPECT_EQ(Take(), (Journal{"shot enter player", "player enter shot"}));
    app.Frame(2 * engine::Time::kFixedDeltaTime); // one frame of two steps: x 100 and 200, both apart
    EXPECT_EQ(Take(), (Journal{"shot exit player", "player exit shot"}));

    shot.transform().SetPosition({0, 0, 0});
    shot.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    app.Frame(3 * engine::Time::kFixedDeltaTime);
    EXPECT_EQ(Take(), (Journal{"shot enter player", "player enter shot", "shot stay player",
                               "player stay shot", "shot stay player", "player stay shot"}));

    engine::Time::SetTimeScale(0); // no physics steps while time stands still
    app.RunFrames(10, 0.02f);
    EXPECT_TRUE(Take().empty());
    engine::Time::SetTimeScale(1);
}

TEST_F(PhysicsTest, ContactsNeedATriggerAndABodyAndNeverJoinPartsOfOneBody) {
    Box("static trigger a", {0, 0}, {100, 100}, true);
    Box("static trigger b", {10, 0}, {100, 100}, true);
    Box("solid body a", {1000, 0}, {100, 100}, false, true);
    Box("solid b", {1010, 0}, {100, 100}, false);
    GameObject& body = Box("body", {2000, 0}, {100, 100}, true, true);
    GameObject& part = GameObject::Create("part", &body.transform());
    part.AddComponent<engine::BoxCollider2D>().SetSize({100, 100});
    Steps(3);
    EXPECT_TRUE(Take().empty());

    Box("lava", {1005, 0}, {100, 100}, true); // a static trigger meets the body
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"solid body a enter lava", "lava enter solid body a"}));
}

TEST_F(PhysicsTest, LeavingThePhysicsExitsAtOnceAndComingBackEntersAgain) {
    GameObject& key = Box("key", {0, 0}, {100, 100}, true);
    GameObject& player = Box("player", {0, 0}, {100, 100}, true, true);
    Steps(1);
    Take();

    key.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"key exit player", "player exit key"}))
        << "the key's object itself stays active";
    Steps(2);
    EXPECT_TRUE(Take().empty());
    key.GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"key enter player", "player enter key"}));

    key.SetActive(false); // released to its pool
    EXPECT_EQ(Take(), (Journal{"player exit key"}));
    key.SetActive(true);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"key enter player", "player enter key"}));

    engine::Destroy(key);
    app.Frame(0.001f); // no step: the exit comes from the destroy at the frame's end
    EXPECT_EQ(Take(), (Journal{"player exit key"}));
    Steps(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(app.GetSystem<engine::PhysicsWorld>().colliderCount(), 1u);
    (void)player;
}

TEST_F(PhysicsTest, AHandlerThatEndsTheContactLetsBothSidesHearEnterBeforeExit) {
    GameObject& critter = Box("critter", {0, 0}, {100, 100}, true);
    GameObject& player = Box("player", {0, 0}, {100, 100}, true, true);
    // The one that hears first switches the other's collider off, as catching a critter does.
    auto disableOther = [](engine::Collider2D& other) { other.SetEnabled(false); };
    critter.GetComponent<ContactRecorder>()->onEnter = disableOther;
    player.GetComponent<ContactRecorder>()->onEnter = disableOther;
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"critter enter player", "player enter critter", "critter exit player",
                               "player exit critter"}));
    Steps(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, AColliderDestroyedInItsOwnEnterHearsNothingMoreThatStep) {
    for (const bool wholeObject : {true, false}) {
        GameObject& coin = Box("coin", {0, 0}, {100, 100}, true);
        GameObject& player = Box("player", {0, 0}, {100, 100}, true, true);
        Box("magnet", {10, 0}, {100, 100}, true); // keeps the player busy with another contact
        coin.GetComponent<ContactRecorder>()->onEnter = [&, wholeObject](engine::Collider2D&) {
            if (wholeObject) {
                engine::Destroy(coin);
            } else {
                engine::Destroy(coin.GetComponent<engine::BoxCollider2D>());
            }
        };
        app.Frame(5 * engine::Time::kFixedDeltaTime); // five steps in one frame
        const Journal heard = Take();
        // It leaves the simulation at once: the contact's enter and then its exit, on both sides, no stays.
        Journal coinHeard;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(coinHeard),
                     [](const std::string& line) { return line.find("coin") != std::string::npos; });
        EXPECT_EQ(coinHeard,
                  (Journal{"coin enter player", "player enter coin", "coin exit player", "player exit coin"}))
            << (wholeObject ? "object" : "collider");
        app.Frame(0.001f);
        engine::DestroyImmediate(player);
        engine::DestroyImmediate(GameObject::Find("magnet"));
        if (!wholeObject) {
            engine::DestroyImmediate(coin);
        }
        Take();
    }
}

TEST_F(PhysicsTest, NoticesReachTheBodysObjectWhenTheColliderSitsOnAChild) {
    GameObject& enemy = GameObject::Create("enemy");
    enemy.AddComponent<engine::Rigidbody2D>();
    enemy.AddComponent<ContactRecorder>(journal);
    GameObject& hitBox = GameObject::Create("hit box", &enemy.transform());
    hitBox.AddComponent<engine::BoxCollider2D>().SetSize({50, 50});
    hitBox.AddComponent<ContactRecorder>(journal);
    Box("player", {10, 0}, {50, 50}, true);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"hit box enter player", "enemy enter player", "player enter hit box"}));
}

TEST_F(PhysicsTest, ATurningJetSweepsItsHitBoxRound) {
    GameObject& chassis = GameObject::Create("chassis");
    chassis.AddComponent<engine::Rigidbody2D>();
    GameObject& jet = GameObject::Create("jet", &chassis.transform());
    jet.transform().SetLocalPosition({150, 0, 0});
    auto& hitBox = jet.AddComponent<engine::BoxCollider2D>();
    hitBox.SetSize({200, 20});
    hitBox.SetIsTrigger(true);
    Box("player", {0, 150}, {60, 60}, true);
    Steps(1);
    EXPECT_TRUE(Take().empty());
    chassis.transform().SetLocalEulerAngles({0, 0, 90}); // the jet now points up
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player enter jet"}));
}

TEST_F(PhysicsTest, RaysSeeOnlyTheLayersOfTheirMaskNearestFirst) {
    engine::LayerMask::ResetNames();
    engine::LayerMask::SetLayerName(8, "Ground");
    GameObject& near = Box("near wall", {100, 0}, {20, 200}, false);
    GameObject& ground = Box("ground", {300, 0}, {20, 200}, false);
    GameObject& far = Box("far ground", {500, 0}, {20, 200}, false);
    GameObject& trigger = Box("trigger", {200, 0}, {20, 200}, true);
    ground.SetLayer(8);
    far.SetLayer(8);
    trigger.SetLayer(8);
    GameObject& ignored = Box("ignored", {50, 0}, {20, 200}, false);
    ignored.SetLayer(engine::LayerMask::kIgnoreRaycastLayer);
    (void)near;

    const int groundMask = engine::LayerMask::GetMask({"Ground"});
    engine::RaycastHit2D hits[10];
    int count = engine::Physics2D::RaycastNonAlloc({0, 0}, {2, 0}, hits, 1000, groundMask);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(hits[0].collider->name(), "trigger");
    EXPECT_EQ(hits[1].collider->name(), "ground");
    EXPECT_EQ(hits[2].collider->name(), "far ground");
    EXPECT_FLOAT_EQ(hits[1].distance, 290);
    EXPECT_EQ(hits[1].point, (Vector2{290, 0}));
    EXPECT_EQ(hits[1].normal, (Vector2{-1, 0}));
    EXPECT_FLOAT_EQ(hits[1].fraction, 0.29f);

    count = engine::Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, std::span(hits, 2), 1000, groundMask);
    EXPECT_EQ(count, 2) << "no more than the buffer holds";

    engine::Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(engine::Physics2D::Raycast({0, 0}, {1, 0}, 1000, groundMask).collider->name(), "ground");
    engine::Physics2D::SetQueriesHitTriggers(true);

    // The default mask sees every layer but "Ignore Raycast".
    EXPECT_EQ(engine::Physics2D::Raycast({0, 0}, {1, 0}).collider->name(), "near wall");
    EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {1, 0}, 80)) << "too short";
    EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {0, 0})) << "no direction";
    ground.SetActive(false);
    EXPECT_EQ(engine::Physics2D::RaycastAll({0, 0}, {1, 0}, 1000, groundMask).size(), 2u);
    engine::LayerMask::ResetNames();
}

} // namespace
