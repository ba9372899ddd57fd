#include "engine/i18n/Localize.h"
#include "engine/input/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feedback/QCameraShake.h"
#include "game/feedback/QCharacterBlinker.h"
#include "game/feedback/QScreenFlasher.h"
#include "game/feedback/QTextSlammer.h"
#include "tests/game/feedback/FeedbackFixture.h"

#include <vector>

namespace feedback_test {
namespace {

using engine::Vector3;

// ---- flashes ----

class FlashTest : public FeedbackTest {
protected:
    game::QScreenFlasher& MakeFlasher() {
        engine::GameObject& image = Make("Flash");
        auto& flash = image.AddComponent<engine::Image>();
        image.SetActive(false);
        auto& flasher = Make("Flasher").AddComponent<game::QScreenFlasher>();
        flasher.flashImage = flash;
        image_ = &flash;
        return flasher;
    }
    bool Shown() const { return image_->gameObject().activeSelf(); }
    float Alpha() const { return image_->GetColor().a; }

    engine::Image* image_ = nullptr;
};

TEST_F(FlashTest, ZeroLengthFadesShowAndHideInTheSameFrame) {
    auto& flasher = MakeFlasher();
    flasher.FadeWhiteIn(0);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(image_->GetColor().r, 1.0f);
    flasher.FadeWhiteOut(0);
    EXPECT_FALSE(Shown());
}

TEST_F(FlashTest, AFadeOutWaitsInGameTimeSoASoftPauseKeepsTheImageShown) {
    auto& flasher = MakeFlasher();
    int holder = 0;
    flasher.FadeWhiteOut(0.75f);
    game::KXTime::Pause(&holder);
    RunSeconds(1.5f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f); // the tween itself runs on the frame clock
    game::KXTime::UnPause(&holder);
    RunSeconds(0.8f);
    EXPECT_FALSE(Shown());
}

// The lengths of the first full off and on runs of the alpha, in ticks.
TEST_F(FlashTest, AStrobeAlternatesForItsDurationThenHides) {
    struct Case {
        float interval;
        float onTime;
        int onTicks;
        int offTicks;
    };
    const Case cases[] = {{0.125f, -1, 8, 8}, {0.25f, 0.0625f, 4, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        auto& flasher = MakeFlasher();
        image_->SetColor(engine::Color::Black());
        flasher.FlashWhite(1, c.interval, c.onTime);
        std::vector<bool> on;
        for (int tick = 0; tick < 56; ++tick) {
            Step(1, kTick);
            on.push_back(Alpha() == 1.0f);
        }
        std::vector<int> changes;
        for (std::size_t i = 1; i < on.size(); ++i) {
            if (on[i] != on[i - 1]) {
                changes.push_back(static_cast<int>(i));
            }
        }
        ASSERT_GE(changes.size(), 3u);
        ASSERT_FALSE(on[static_cast<std::size_t>(changes[0])]); // the first change turns it off
        // A frame that lands exactly on a loop's end turns the image on a frame later; the cycle holds.
        EXPECT_NEAR(changes[1] - changes[0], c.offTicks, 1);
        EXPECT_NEAR(changes[2] - changes[1], c.onTicks, 1);
        EXPECT_EQ(changes[2] - changes[0], c.offTicks + c.onTicks);
        EXPECT_EQ(image_->GetColor().r, 0.0f); // strobes in the colour it has
        RunSeconds(0.25f);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(FlashTest, AStrobeWithNoOnOrOffTimeEndsAtOnce) {
    auto& flasher = MakeFlasher();
    auto handle = flasher.FlashWhite(1, 0, 0);
    Step();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(handle.IsRunning());
}

// ---- shakes ----

class ShakeTest : public FeedbackTest {
protected:
    void TearDown() override {
        game::QCameraShake::InContinuousShake = false;
        FeedbackTest::TearDown();
    }
    engine::GameObject& MakeShake(Vector3 rest) {
        engine::GameObject& object = Make("Shake");
        object.transform().SetLocalPosition(rest);
        object.AddComponent<game::QCameraShake>();
        return object;
    }
};

TEST_F(ShakeTest, AmountsFollowTheShorterSideOfTheScreenInEitherOrientation) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        engine::Screen::SetSize(w, h);
        MakeShake({0, 0, 0});
        EXPECT_NEAR(game::QCameraShake::smallShakeAmount.x, 32.4f, 1e-3f);
        EXPECT_NEAR(game::QCameraShake::mediumShakeAmount.y, 64.8f, 1e-3f);
        EXPECT_NEAR(game::QCameraShake::bigShakeAmount.x, 540.0f, 1e-3f);
        EXPECT_EQ(game::QCameraShake::bigShakeAmount.z, 0.0f);
    }
}

TEST_F(ShakeTest, EveryShakeEndsWhereTheObjectRestedWhenTheComponentWasMade) {
    engine::Screen::SetSize(1080, 1920);
    const Vector3 rest{5, 7, -10};
    engine::GameObject& object = MakeShake(rest);
    game::QCameraShake::MediumShake();
    RunSeconds(0.25f);
    EXPECT_NE(object.transform().localPosition(), rest);
    game::QCameraShake::SmallShake(); // cuts the medium one short from the rest position
    RunSeconds(0.25f);
    EXPECT_EQ(object.transform().localPosition(), rest);

    game::QCameraShake::BigShakeContinuous();
    game::QCameraShake::SmallShake(); // ignored during an endless shake
    RunSeconds(2.0f);
    EXPECT_TRUE(game::QCameraShake::InContinuousShake);
    game::QCameraShake::StopContinuousShake();
    EXPECT_EQ(object.transform().localPosition(), rest);
    RunSeconds(0.25f);
    EXPECT_EQ(object.transform().localPosition(), rest);
}

// ---- blinking ----

class BlinkTest : public FeedbackTest {
protected:
    engine::GameObject& MakeCharacter(bool withBlink = true) {
        engine::GameObject& root = Make("Character");
        engine::GameObject& body = Make("Body", &root.transform());
        auto& renderer = body.AddComponent<engine::MeshRenderer>();
        material_ = withBlink ? engine::Material::Create("Character", {{"_Blink", 0.0f}})
                              : engine::Material::Create("Plain");
        renderer.SetSharedMaterial(material_);
        return root;
    }
    float Blink() const { return material_->GetFloat("_Blink"); }

    std::shared_ptr<engine::Material> material_;
};

// Samples "_Blink" at each quarter second from the start.
TEST_F(BlinkTest, BlinksFlipEveryHalfPeriodAndStopAtTheDurationLeavingZero) {
    struct Case {
        float duration;
        float period;
        std::vector<float> atQuarters; // values at 0, 0.25, 0.5, ...
        bool blinkingAfter;
    };
    const Case cases[] = {
        {1.0f, 0.5f, {1, 0, 1, 0, 0, 0}, false},
        {-1.0f, 0.5f, {1, 0, 1, 0, 1, 0}, true},
        {0.25f, 1.0f, {0, 0, 0}, false}, // half a period covers the duration: on, then stopped at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        engine::GameObject& character = MakeCharacter();
        auto* blinker = game::QCharacterBlinker::AddBlinkForDuration(character, c.duration, c.period);
        ASSERT_NE(blinker, nullptr);
        for (std::size_t i = 0; i < c.atQuarters.size(); ++i) {
            EXPECT_EQ(Blink(), c.atQuarters[i]) << "at " << static_cast<float>(i) * 0.25f << " s";
            RunSeconds(0.25f);
        }
        EXPECT_EQ(blinker->Blinking(), c.blinkingAfter);
        blinker->Stop();
        EXPECT_EQ(Blink(), 0.0f);
    }
}

TEST_F(BlinkTest, APortalLengthBlinkStaysOnForHalfItsPeriod) {
    engine::GameObject& character = MakeCharacter();
    auto* blinker = game::QCharacterBlinker::AddBlinkForDuration(character, 100, 100);
    RunSeconds(49.0f, 0.25f);
    EXPECT_EQ(Blink(), 1.0f);
    RunSeconds(1.5f, 0.25f);
    EXPECT_EQ(Blink(), 0.0f);
    EXPECT_FALSE(blinker->Blinking());
}

TEST_F(BlinkTest, ASecondBlinkOnTheSameObjectReusesTheBlinkerAndRestartsItsCount) {
    engine::GameObject& character = MakeCharacter();
    auto* first = game::QCharacterBlinker::AddBlinkForDuration(character, 10, 0.5f);
    RunSeconds(0.25f); // now off after on
    RunSeconds(0.25f); // on again
    ASSERT_EQ(Blink(), 1.0f);
    auto* second = game::QCharacterBlinker::AddBlinkForDuration(character, 0.5f, 0.5f);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Blink(), 1.0f); // reset to 0, then the first step turns it on
    EXPECT_FLOAT_EQ(second->Timer(), 0.25f);
    RunSeconds(0.25f);
    EXPECT_EQ(Blink(), 0.0f);
    EXPECT_FALSE(second->Blinking());
}

TEST_F(BlinkTest, WithoutTheValueOrWithoutARendererNothingBlinks) {
    engine::GameObject& plain = MakeCharacter(false);
    auto* blinker = game::QCharacterBlinker::AddBlinkForDuration(plain, 0.5f, 0.25f);
    ASSERT_NE(blinker, nullptr);
    RunSeconds(1.0f);
    EXPECT_TRUE(blinker->Blinking()); // runs without end, without effect
    EXPECT_EQ(blinker->Timer(), 0.0f);

    EXPECT_EQ(game::QCharacterBlinker::AddBlinkForDuration(Make("Bare"), 1, 1), nullptr);
    EXPECT_TRUE(log.Contains("no mesh renderer"));
}

// ---- text slams ----

class SlamTest : public FeedbackTest {
protected:
    engine::Text& MakeBanner() {
        engine::GameObject& object = Make("Banner");
        auto& text = object.AddComponent<engine::Text>();
        object.AddComponent<engine::Localize>();
        text.SetColor(engine::Color::White().WithAlpha(0.8f));
        object.transform().SetLocalScale({2, 2, 1});
        object.SetActive(false);
        Make("Slammer").AddComponent<game::QTextSlammer>().text = text;
        return text;
    }
};

TEST_F(SlamTest, WithNoBannerASlamDoesNothing) {
    game::QTextSlammer::DoTextSlam("Popup/HighScore", true);
    Make("Slammer").AddComponent<game::QTextSlammer>();
    game::QTextSlammer::DoTextSlam("Popup/HighScore", true);
    Step();
    SUCCEED();
}

TEST_F(SlamTest, ASlamFadesInSlamsDownShakesHoldsAndHidesReadyForTheNext) {
    engine::Text& banner = MakeBanner();
    game::QTextSlammer::DoTextSlam("NEW BEST", false);
    EXPECT_TRUE(banner.gameObject().activeSelf());
    EXPECT_EQ(banner.text(), "NEW BEST");
    EXPECT_FLOAT_EQ(banner.GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 3.5f);
    RunSeconds(0.125f);
    EXPECT_FLOAT_EQ(banner.GetColor().a, 0.0f); // the fade waits 0.2 s
    RunSeconds(0.625f);
    EXPECT_NEAR(banner.GetColor().a, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 2.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(banner.gameObject().activeSelf());
    RunSeconds(1.0f);
    EXPECT_FALSE(banner.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(banner.GetColor().a, 1.0f);
}

TEST_F(SlamTest, ASecondSlamCutsTheFirstAndStartsFromTheRestingScaleAndAlpha) {
    engine::Text& banner = MakeBanner();
    game::QTextSlammer::DoTextSlam("first", false);
    RunSeconds(0.375f);
    game::QTextSlammer::DoTextSlam("second", false);
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 3.5f);
    RunSeconds(0.75f);
    EXPECT_FLOAT_EQ(banner.transform().localScale().x, 2.0f);
    EXPECT_NEAR(banner.GetColor().a, 0.8f, 1e-4f);
    RunSeconds(2.5f);
    EXPECT_FALSE(banner.gameObject().activeSelf());
    EXPECT_EQ(banner.text(), "second");
}

} // namespace
} // namespace feedback_test
