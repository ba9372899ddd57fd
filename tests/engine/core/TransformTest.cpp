#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

using Transforms = support::HeadlessTest;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(Transforms, WorldAndLocalPointsThroughAParentChain) {
    struct Case {
        const char* name;
        Vector3 parentPosition;
        float parentTurn;
        Vector3 parentScale;
        Vector3 childLocal;
        Vector3 childWorld;
    };
    const Case cases[] = {
        {"moved", {10, 20, 5}, 0, {1, 1, 1}, {1, 2, 3}, {11, 22, 8}},
        {"turned a quarter", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"scaled", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 1}, {2, 3, 1}},
        {"mirrored", {5, 0, 0}, 0, {-1, 1, 1}, {2, 0, 0}, {3, 0, 0}},
        {"all at once", {100, 0, 0}, 180, {2, 2, 1}, {1, 1, 0}, {98, -2, 0}},
    };
    for (const Case& c : cases) {
        auto& parent = Make("p");
        parent.transform().SetPosition(c.parentPosition);
        parent.transform().SetLocalEulerAngles({0, 0, c.parentTurn});
        parent.transform().SetLocalScale(c.parentScale);
        auto& child = Make("c", &parent.transform());
        child.transform().SetLocalPosition(c.childLocal);
        ExpectNear(child.transform().position(), c.childWorld, c.name);
        ExpectNear(parent.transform().TransformPoint(c.childLocal), c.childWorld, c.name);
        ExpectNear(parent.transform().InverseTransformPoint(c.childWorld), c.childLocal, c.name);
        child.transform().SetPosition(c.childWorld + Vector3{0, 0, 1});
        ExpectNear(child.transform().position(), c.childWorld + Vector3{0, 0, 1}, c.name);
    }
}

TEST_F(Transforms, SetParentKeepsWorldPlacementOrLocalValues) {
    auto& parent = Make("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    auto& a = Make("a");
    a.transform().SetPosition({10, 4, 0});
    a.transform().SetLocalEulerAngles({0, 0, 30});
    a.transform().SetLocalScale({4, 4, 1});
    a.transform().SetParent(&parent.transform());
    ExpectNear(a.transform().position(), {10, 4, 0}, "world position stays");
    ExpectNear(a.transform().localPosition(), {2, 0, 0}, "local follows");
    EXPECT_NEAR(a.transform().eulerAngles().z, 30, 1e-4);
    EXPECT_NEAR(a.transform().localEulerAngles().z, -60, 1e-4);
    ExpectNear(a.transform().lossyScale(), {4, 4, 1}, "scale stays");

    auto& b = Make("b");
    b.transform().SetLocalPosition({1, 0, 0});
    b.transform().SetParent(&parent.transform(), false);
    ExpectNear(b.transform().localPosition(), {1, 0, 0}, "local kept");
    ExpectNear(b.transform().position(), {10, 2, 0}, "world moved");

    a.transform().SetParent(nullptr);
    ExpectNear(a.transform().position(), {10, 4, 0}, "back to a root");
    EXPECT_EQ(parent.transform().childCount(), 1);
}

TEST_F(Transforms, ChildrenAreOrderedAndFoundByIndexOrName) {
    auto& root = Make("root");
    auto& a = Make("a", &root.transform());
    auto& b = Make("b", &root.transform());
    auto& deep = Make("deep", &b.transform());
    EXPECT_EQ(root.transform().GetChild(0), &a.transform());
    EXPECT_EQ(root.transform().GetChild(1), &b.transform());
    EXPECT_EQ(root.transform().GetChild(2), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of bounds"));
    EXPECT_EQ(root.transform().Find("b"), &b.transform());
    EXPECT_EQ(root.transform().Find("b/deep"), &deep.transform());
    EXPECT_EQ(root.transform().Find("deep"), nullptr) << "only direct children without a path";
    EXPECT_EQ(root.transform().Find("a/none"), nullptr);
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(&deep.transform().root(), &root.transform());
}

TEST_F(Transforms, CyclesAreRefused) {
    auto& a = Make("a");
    auto& b = Make("b", &a.transform());
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    a.transform().SetParent(&a.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "descendant"));
}

TEST_F(Transforms, ReparentingUnderAnInactiveParentDisablesAndTheRotationKeepsXAndY) {
    auto& hidden = Make("hidden");
    hidden.SetActive(false);
    auto& object = Make("o");
    object.transform().SetLocalEulerAngles({10, 180, 45});
    object.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(object.activeInHierarchy());
    EXPECT_EQ(object.transform().localEulerAngles().x, 10);
    EXPECT_EQ(object.transform().localEulerAngles().y, 180);
    ExpectNear(object.transform().right(), {0.7071f, 0.7071f, 0}, "only z turns");
}

} // namespace
