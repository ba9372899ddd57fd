#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/KXTime.h"
#include "support/Headless.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::QScreenFade;

class ScreenFadeTest : public support::HeadlessTest {
protected:
    void SetUp() override {
        game::KXTime::RemoveAll();
        game::content::RegisterPrefabs();
        LoadScene("Fades", [](engine::Scene&) {});
    }
    void TearDown() override { game::KXTime::RemoveAll(); }

    static float Alpha() { return QScreenFade::Instance->backing->color().a; }
    static float TextAlpha() { return QScreenFade::Instance->loadingText->color().a; }
    static bool Blocked() { return QScreenFade::Instance->BlocksInput(); }
    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

    // A callback that notes when it ran and how the cover stood then.
    struct Call {
        std::optional<double> at;
        float alpha = -1;
        bool blocked = false;
    };
    std::function<void()> Note(Call& call) {
        return [&call] {
            call.at = Now();
            call.alpha = Alpha();
            call.blocked = Blocked();
        };
    }
    // Steps until the time has passed, one frame beyond, so a wait that ends on the mark has run.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds / kFrame - 1e-6)) + 1); }
};

constexpr double Tolerance = 1.5 / 60.0;

TEST_F(ScreenFadeTest, AFadeToBlackCallsBackOnTimeWithTheCoverUpAndKeepsInputBlocked) {
    Call call;
    const double start = Now();
    QScreenFade::StartFadeToBlack(1.0f, false, Note(call));
    ASSERT_TRUE(QScreenFade::Instance);
    EXPECT_EQ(Alpha(), 0.0f) << "a fade starts from its own start alpha";
    EXPECT_TRUE(Blocked());
    StepSeconds(0.5);
    EXPECT_FALSE(call.at);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    StepSeconds(0.6);
    ASSERT_TRUE(call.at);
    EXPECT_NEAR(*call.at - start, 1.0, Tolerance);
    EXPECT_EQ(call.alpha, 1.0f);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Blocked()) << "only a later fade to clear hands input back";
}

TEST_F(ScreenFadeTest, FadesRunInRealTimeThroughBothKindsOfPause) {
    const int holder = 0;
    for (const bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "deep pause" : "soft pause");
        deep ? game::KXTime::DeepPause(&holder) : game::KXTime::Pause(&holder);
        Call call;
        const double start = Now();
        QScreenFade::StartFadeToBlack(0.5f, false, Note(call));
        StepSeconds(0.5);
        ASSERT_TRUE(call.at);
        EXPECT_NEAR(*call.at - start, 0.5, Tolerance);
        EXPECT_EQ(Alpha(), 1.0f);
        game::KXTime::RemoveAll();
    }
}

TEST_F(ScreenFadeTest, AFadeToClearReleasesInputAtItsCallbackPoint) {
    struct Case {
        const char* name;
        float percentCall;
        double expectedAt;
        float alphaAtCall;
    };
    const std::vector<Case> cases = {
        {"at the end", 1.0f, 1.0, 0.0f},
        {"half way", 0.5f, 0.5, 0.5f},
        {"at the start", 0.0f, 0.0, 1.0f},
        {"above 1 acts as 1", 3.0f, 1.0, 0.0f},
        {"below 0 acts as 0", -2.0f, 0.0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Call call;
        const double start = Now();
        QScreenFade::StartFadeToClear(1.0f, false, Note(call), c.percentCall);
        StepSeconds(1.0);
        ASSERT_TRUE(call.at);
        EXPECT_NEAR(*call.at - start, c.expectedAt, Tolerance);
        EXPECT_NEAR(call.alpha, c.alphaAtCall, 0.05f);
        EXPECT_FALSE(call.blocked);
        EXPECT_EQ(Alpha(), 0.0f) << "the cover reaches clear at the fade's end";
        EXPECT_FALSE(Blocked());
    }
}

TEST_F(ScreenFadeTest, AFadeToClearWithoutACallbackStillReleasesInput) {
    QScreenFade::StartFadeToClear(1.0f, false);
    StepSeconds(0.9);
    EXPECT_TRUE(Blocked());
    StepSeconds(0.2);
    EXPECT_FALSE(Blocked());
}

TEST_F(ScreenFadeTest, TheLoadingTextAddsItsFifthOfASecondAtTheBlackEnd) {
    Call toBlack;
    double start = Now();
    QScreenFade::StartFadeToBlack(0.5f, true, Note(toBlack));
    StepSeconds(0.55);
    EXPECT_FALSE(toBlack.at) << "the text fades in before the callback";
    EXPECT_EQ(Alpha(), 1.0f);
    StepSeconds(0.2);
    ASSERT_TRUE(toBlack.at);
    EXPECT_NEAR(*toBlack.at - start, 0.7, Tolerance);
    EXPECT_NEAR(TextAlpha(), 1.0f, 0.05f);

    Call toClear;
    start = Now();
    QScreenFade::StartFadeToClear(0.5f, true, Note(toClear));
    StepSeconds(0.15);
    EXPECT_EQ(Alpha(), 1.0f) << "the cover stays up while the text goes";
    StepSeconds(0.6);
    ASSERT_TRUE(toClear.at);
    EXPECT_NEAR(*toClear.at - start, 0.7, Tolerance);
}

TEST_F(ScreenFadeTest, WithoutTheLoadingTextTheTextIsHiddenAndTimingUnchanged) {
    QScreenFade::Instance = nullptr;
    QScreenFade::CreateInstance();
    QScreenFade::Instance->loadingText->SetColor(engine::Color::White());
    Call call;
    const double start = Now();
    QScreenFade::StartFadeToBlack(0.5f, false, Note(call));
    EXPECT_EQ(TextAlpha(), 0.0f);
    StepSeconds(0.5);
    ASSERT_TRUE(call.at);
    EXPECT_NEAR(*call.at - start, 0.5, Tolerance);
}

TEST_F(ScreenFadeTest, AZeroTimeFadeEndsAtOnce) {
    Call call;
    QScreenFade::StartFadeToBlack(0.0f, false, Note(call));
    ASSERT_TRUE(call.at) << "no frame passes";
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(ScreenFadeTest, ANewFadeEndsTheRunningOneWithoutItsCallback) {
    Call first;
    int cutOff = 0;
    QScreenFade::StartFadeToBlack(1.0f, false, Note(first), 1.0f, [&cutOff] { ++cutOff; });
    StepSeconds(0.5);
    ASSERT_NEAR(Alpha(), 0.5f, 0.05f);

    Call second;
    QScreenFade::StartFadeToClear(1.0f, false, Note(second));
    EXPECT_EQ(cutOff, 1) << "the cut-off fade hears about it at once";
    EXPECT_EQ(Alpha(), 1.0f) << "a fade to clear jumps to opaque first";
    StepSeconds(0.3);
    EXPECT_LT(Alpha(), 0.8f) << "the stopped fade's tween no longer pulls the cover to black";
    StepSeconds(1.0);
    EXPECT_FALSE(first.at);
    ASSERT_TRUE(second.at);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(cutOff, 1);

    Call third;
    QScreenFade::StartFadeToBlack(1.0f, false, Note(third));
    EXPECT_EQ(Alpha(), 0.0f) << "a fade to black jumps to clear first";
}

TEST_F(ScreenFadeTest, AFadeToClearStoppedBeforeItsCallbackLeavesInputBlocked) {
    Call call;
    QScreenFade::StartFadeToClear(1.0f, false, Note(call));
    StepSeconds(0.5);
    QScreenFade::StopAllFades();
    StepSeconds(1.0);
    EXPECT_FALSE(call.at);
    EXPECT_TRUE(Blocked());
}

TEST_F(ScreenFadeTest, ACallbackThatStartsTheNextFadeHandsItTheCover) {
    // What is left of the first fade after its callback must not touch the second fade.
    Call second;
    QScreenFade::StartFadeToClear(0.25f, false, [&] { QScreenFade::StartFadeToBlack(1.0f, false, Note(second)); });
    StepSeconds(0.35);
    EXPECT_NEAR(Alpha(), 0.1f, 0.05f) << "the second fade's tween was not completed by the first";
    EXPECT_TRUE(Blocked()) << "the first fade's end did not release the second's input block";
    StepSeconds(0.9);
    ASSERT_TRUE(second.at);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(ScreenFadeTest, ThereIsOnlyEverOneCover) {
    QScreenFade::CreateInstance();
    engine::Ref<QScreenFade> first = QScreenFade::Instance;
    QScreenFade::CreateInstance();
    auto* source = engine::Resources::Load<engine::Template>(QScreenFade::TemplatePath).get();
    engine::Instantiate(*source);
    Step();
    EXPECT_EQ(QScreenFade::Instance, first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<QScreenFade>().size(), 1u);
}

TEST_F(ScreenFadeTest, ACoverGoneWithItsSceneIsMadeAgainByTheNextRequest) {
    QScreenFade::StartFadeToBlack(0.2f, false);
    StepSeconds(0.3);
    LoadScene("Next", [](engine::Scene&) {});
    EXPECT_FALSE(QScreenFade::Instance);
    Call call;
    QScreenFade::StartFadeToClear(0.2f, false, Note(call));
    ASSERT_TRUE(QScreenFade::Instance);
    EXPECT_EQ(Alpha(), 1.0f) << "a fresh cover's fade to clear begins opaque";
    StepSeconds(0.2);
    EXPECT_TRUE(call.at);
}

} // namespace
