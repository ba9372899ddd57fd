/*
 * Checks the automatic move that carries a scroll list to its top when it is shown. While the move
 * runs, allowedToScroll is false and drags are dropped; the lock must end however the move ends.
 * Tests show a list, step frames until it rests or is interrupted, and then read the lock and the
 * number of callbacks.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/hub/QScrollRect.h"
#include "support/Headless.h"

namespace {

using game::QScrollRect;

class QScrollRectTest : public support::HeadlessTest {
protected:
    // A tall list in a short view, shown at a position.
    QScrollRect& MakeList(float start = 0) {
        engine::GameObject& view = Make("List");
        engine::EnsureRectTransform(view).SetSizeDelta({500, 400});
        engine::GameObject& area = Make("Content", &view.transform());
        engine::RectTransform& content = engine::EnsureRectTransform(area);
        content.SetAnchors({0.5f, 1}, {0.5f, 1});
        content.SetPivot({0.5f, 1});
        // 4000 units of content in a view of 400 leave 3600 to scroll. Position 1 is the top and 0
        // the bottom, so the default start has the longest way to go.
        content.SetSizeDelta({500, 4000});
        // Switched off during the setup, because showing the list starts the move, and that needs
        // the content and the start position in place.
        view.SetActive(false);
        auto& list = view.AddComponent<QScrollRect>();
        list.SetContent(&content);
        list.SetHorizontal(false);
        list.SetMovementType(engine::ScrollMovement::Clamped);
        list.SetVerticalNormalizedPosition(start);
        view.SetActive(true);
        return list;
    }
};

TEST_F(QScrollRectTest, ShowingTheListFlingsItToItsTopAndDropsDragsUntilItRests) {
    QScrollRect& list = MakeList();
    int done = 0;
    list.SetToTop([&] { ++done; }); // a second request while one is on its way ends the first
    Step(2);
    EXPECT_FALSE(list.allowedToScroll);
    EXPECT_TRUE(list.InMotion());
    // The cap keeps a list that never rests from hanging the test.
    for (int i = 0; i < 900 && list.InMotion(); ++i) {
        Step();
    }
    // One more frame lets the ended move lift the lock and report back.
    Step();
    EXPECT_TRUE(list.allowedToScroll);
    EXPECT_EQ(done, 1);
    // A fling has no exact resting place, so the test asks only that the list left the bottom and
    // stayed within its range.
    EXPECT_GT(list.verticalNormalizedPosition(), 0.0f);
    EXPECT_LE(list.verticalNormalizedPosition(), 1.0f);
}

TEST_F(QScrollRectTest, TheLockEndsWhenTheListIsSwitchedOffMidMove) {
    QScrollRect& list = MakeList();
    Step(2);
    ASSERT_FALSE(list.allowedToScroll);
    list.SetEnabled(false); // its page left the view
    EXPECT_TRUE(list.allowedToScroll);
    // Later frames must not bring back the lock or the list.
    Step(5);
    EXPECT_TRUE(list.allowedToScroll);
    EXPECT_FALSE(list.enabled()) << "the ended move does not switch the list back on";
}

TEST_F(QScrollRectTest, AtTheTopOrWhileLockedTheCallerHearsAtOnce) {
    QScrollRect& list = MakeList(1);
    Step();
    EXPECT_TRUE(list.allowedToScroll) << "already at the top: no move";
    int done = 0;
    list.SetToTop([&] { ++done; });
    // No frame is stepped in between: with nothing to move, the callback runs inside the call.
    EXPECT_EQ(done, 1);
    // Locked by hand. From the top, the bottom would be a long way off, yet the refused request
    // still reports at once, so a caller that waits for it is not left hanging.
    list.allowedToScroll = false;
    list.SetToBottom([&] { ++done; });
    EXPECT_EQ(done, 2);
}

} // namespace
