#include "UiTestSupport.h"
#include "engine/ui/LayoutGroup.h"

namespace {

using engine::RectAxis;
using engine::RectTransform;
using engine::UiRect;
using engine::Vector2;
using engine::Vector3;

class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() {
        parent = &engine::EnsureRectTransform(engine::GameObject::Create("parent"));
        parent->SetSizeDelta({400, 200}); // centred pivot: the rectangle spans x -200..200, y -100..100
        child = &engine::EnsureRectTransform(engine::GameObject::Create("child", parent));
    }

    engine::App app;
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

TEST_F(RectTransformTest, StretchedRectangleFollowsTheParent) {
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({-20, -10});
    EXPECT_EQ(child->rect(), (UiRect{-190, -95, 380, 190}));
    parent->SetSizeDelta({600, 200});
    EXPECT_EQ(child->rect().size(), (Vector2{580, 190}));
}

TEST_F(RectTransformTest, AnchoredPositionIsTheOffsetFromTheAnchor) {
    child->SetAnchors({1, 1}, {1, 1});
    child->SetPivot({1, 1});
    child->SetSizeDelta({50, 20});
    child->SetAnchoredPosition({-10, -5});
    EXPECT_EQ(child->localPosition(), (Vector3{190, 95, 0}));
    EXPECT_EQ(child->rect(), (UiRect{-50, -20, 50, 20}));

    // The parent grows: the child keeps to its corner.
    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(child->anchoredPosition(), (Vector2{-10, -5}));
    EXPECT_EQ(child->localPosition(), (Vector3{290, 145, 0}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    child->SetAnchors({0, 0.5f}, {0, 0.5f}); // left middle of the parent: (-200, 0)
    child->SetAnchoredPosition({30, 0});
    EXPECT_FLOAT_EQ(child->localPosition().x, -170);
    child->SetLocalPosition({-100, 40, 3});
    EXPECT_EQ(child->anchoredPosition(), (Vector2{100, 40}));
    child->SetPosition(child->position() + Vector3{5, 0});
    EXPECT_EQ(child->anchoredPosition(), (Vector2{105, 40}));
    EXPECT_FLOAT_EQ(child->localPosition().z, 3);
}

TEST_F(RectTransformTest, PivotAndAnchorChangesKeepTheAnchoredPosition) {
    child->SetSizeDelta({100, 100});
    child->SetAnchoredPosition({0, 0});
    child->SetPivot({0, 0}); // the pivot point stays put, so the rectangle moves up and right
    EXPECT_EQ(child->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(child->GetWorldCorners()[0], (Vector3{0, 0, 0}));
    child->SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(child->GetWorldCorners()[0], (Vector3{-200, -100, 0}));
}

TEST_F(RectTransformTest, SetsASizeKeepingTheAnchors) {
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->sizeDelta().x, -300);
    EXPECT_FLOAT_EQ(child->rect().width, 100);
    child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    child->SetSizeWithCurrentAnchors(RectAxis::Vertical, 70);
    EXPECT_FLOAT_EQ(child->rect().height, 70);
}

TEST_F(RectTransformTest, WorldCornersFollowPlaceScaleAndTurn) {
    parent->SetPosition({1000, 500, 0});
    parent->SetLocalScale({2, 2, 1});
    child->SetSizeDelta({10, 20});
    child->SetPivot({0, 0});
    child->SetAnchoredPosition({0, 0});
    const auto corners = child->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{1000, 500, 0}));
    EXPECT_EQ(corners[1], (Vector3{1000, 540, 0}));
    EXPECT_EQ(corners[2], (Vector3{1020, 540, 0}));
    EXPECT_EQ(corners[3], (Vector3{1020, 500, 0}));
    EXPECT_TRUE(child->ContainsWorldPoint({1010, 520}));
    EXPECT_FALSE(child->ContainsWorldPoint({1021, 520}));
    EXPECT_EQ(child->WorldToLocal({1010, 520}), (Vector2{5, 10}));

    parent->SetLocalEulerAngles({0, 0, 90}); // a quarter turn: local x runs up the screen
    const Vector3 turned = child->LocalToWorld({10, 0});
    EXPECT_NEAR(turned.x, 1000, 1e-3);
    EXPECT_NEAR(turned.y, 520, 1e-3);
}

TEST_F(RectTransformTest, ANewParentNeverMovesTheRectangle) {
    RectTransform& other = engine::EnsureRectTransform(engine::GameObject::Create("other"));
    other.SetSizeDelta({100, 100});
    other.SetPosition({1000, 0, 0});
    child->SetAnchors({0, 0}, {0, 0});
    child->SetAnchoredPosition({10, 20}); // local (-190, -80)
    child->SetParent(&other, false);
    EXPECT_EQ(child->localPosition(), (Vector3{-190, -80, 0}));
    EXPECT_EQ(child->anchoredPosition(), (Vector2{-140, -30})); // read against the new corner (-50, -50)

    child->SetParent(parent, true);
    EXPECT_EQ(child->position(), (Vector3{810, -80, 0}));
    EXPECT_EQ(child->anchoredPosition(), (Vector2{1010, 20}));
    // From then on the new parent's changes carry it as usual.
    parent->SetSizeDelta({600, 200});
    EXPECT_EQ(child->position(), (Vector3{710, -80, 0}));
}

TEST_F(RectTransformTest, AddingARectangleReplacesTheTransformAndKeepsItsPlace) {
    engine::GameObject& plain = engine::GameObject::Create("plain", parent);
    plain.transform().SetLocalPosition({12, 34, 0});
    RectTransform& made = engine::EnsureRectTransform(plain);
    EXPECT_EQ(&made, &plain.transform());
    EXPECT_EQ(&engine::EnsureRectTransform(plain), &made);
    EXPECT_EQ(made.anchoredPosition(), (Vector2{12, 34}));
    EXPECT_EQ(made.parent(), parent);
}

TEST_F(RectTransformTest, HorizontalLayoutPlacesChildrenSideBySide) {
    auto& group = parent->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({5, 0, 0, 0});
    for (float width : {50.0f, 30.0f}) {
        auto& item = engine::EnsureRectTransform(engine::GameObject::Create("item", parent));
        item.SetSizeDelta({width, 40});
    }
    child->gameObject().SetActive(false); // inactive children take no place
    group.SetChildAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    group.LayOut();
    const auto first = static_cast<RectTransform*>(parent->GetChild(1));
    const auto second = static_cast<RectTransform*>(parent->GetChild(2));
    EXPECT_EQ(first->GetWorldCorners()[0], (Vector3{-195, -20, 0}));
    EXPECT_EQ(second->GetWorldCorners()[0], (Vector3{-135, -20, 0}));
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 5 + 50 + 10 + 30);

    group.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Top);
    group.LayOut(); // the row of 90 (plus padding) is centred: it starts at -200 + 5 + (395 - 90) / 2
    EXPECT_FLOAT_EQ(first->GetWorldCorners()[0].x, -200 + 5 + 152.5f);
    EXPECT_FLOAT_EQ(first->GetWorldCorners()[1].y, 100);
}

} // namespace
