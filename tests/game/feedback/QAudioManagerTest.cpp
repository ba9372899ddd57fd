/*
 * Exercises the audio service's handles through their life: taken from the pool or a music
 * channel, configured, played, faded, and returned to the pool for the next sound. Because handles
 * are reused, many tests check that a fade, a watch or a setting of one sound does not reach the
 * next one on the same handle. Sounds run on a null device and time advances by stepped frames, so
 * the clip lengths, delays and fades given here decide what is expected at each moment.
 */
#include "engine/core/Time.h"
#include "game/feedback/QAudioManager.h"
#include "tests/game/feedback/FeedbackFixture.h"

#include <cmath>

namespace feedback_test {
namespace {

using game::AudioType;
using game::QAudioManager;

// Gives these tests a suite name of their own; the base fixture supplies a new service and cleared
// mute flags for each.
class AudioServiceTest : public FeedbackTest {};

// The pool is a queue: handles freed in the order b, a, c come back as b, then a.
TEST_F(AudioServiceTest, TheHandleFreedFirstIsReusedFirstAndCarriesNothingOfItsLastSound) {
    auto a = QAudioManager::CreateSfx(Clip("a"));
    auto b = QAudioManager::CreateSfx(Clip("b"));
    auto c = QAudioManager::CreateSfx(Clip("c"));
    // Every setting is moved off its default on the handle that is reused second, so anything not
    // reset would show in the checks below.
    a->SetVolume(0.3f).SetPitch(1.4f).SetLoop(true).SetDelay(2.0);
    b->Stop();
    a->Stop();
    c->Stop();
    EXPECT_EQ(QAudioManager::PoolCount(), 3);

    // Created without a clip, so a clip left over from the last sound could not be hidden by a new
    // one.
    auto first = QAudioManager::CreateSfx(nullptr);
    auto second = QAudioManager::CreateSfx(nullptr);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_EQ(second->Source()->clip(), nullptr);
    EXPECT_FLOAT_EQ(second->Source()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(second->Source()->pitch(), 1.0f);
    EXPECT_FALSE(second->Source()->loop());
    EXPECT_EQ(second->Delay(), 0.0);
}

// Two plain stops and a fading one may add the handle only once. A duplicate entry would hand the
// same handle to two sounds, and each would then change or stop the other.
TEST_F(AudioServiceTest, AHandleIsNeverInThePoolTwice) {
    auto sound = QAudioManager::CreateSfx(Clip("a"));
    sound->Stop();
    sound->Stop();
    sound->Stop(0.5f);
    EXPECT_EQ(QAudioManager::PoolCount(), 1);
    auto reused = QAudioManager::CreateSfx(Clip("b"));
    auto fresh = QAudioManager::CreateSfx(Clip("c"));
    EXPECT_NE(reused, fresh);
}

TEST_F(AudioServiceTest, MusicOnABusyChannelReusesItsHandleAndTakesNothingFromThePool) {
    auto first = QAudioManager::CreateMusic(0, Clip("intro"));
    auto again = QAudioManager::CreateMusic(0, Clip("loop"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->Source()->clip()->name(), "loop");
    EXPECT_TRUE(again->Source()->loop());
    EXPECT_EQ(QAudioManager::GetChannel(again.get()), 0);
    EXPECT_EQ(QAudioManager::GetChannel(nullptr), -1);
    EXPECT_EQ(QAudioManager::GetMusic(1), nullptr);
}

// The channel gives up its handle when the fade ends, not when Stop is called: with a 0.5 s fade
// it is still held at 0.25 s and is free, with the handle pooled, at 0.75 s.
TEST_F(AudioServiceTest, AChannelFadingOutStaysBusyUntilItsFadeEnds) {
    auto music = QAudioManager::CreateAndPlayMusic(0, Clip("song", 10), 1, 1, 0);
    music->Stop(0.5f);
    RunSeconds(0.25f);
    EXPECT_EQ(QAudioManager::GetMusic(0), music);
    RunSeconds(0.5f);
    EXPECT_EQ(QAudioManager::GetMusic(0), nullptr);
    EXPECT_TRUE(music->InPool());
}

// The title-to-hub change: new music on a channel whose old music is still fading out.
TEST_F(AudioServiceTest, ReusingAChannelDuringItsFadeOutKeepsTheNewMusicPlaying) {
    auto old = QAudioManager::CreateAndPlayMusic(0, Clip("title", 10), 1, 1, 0);
    old->Stop(1.0f);
    RunSeconds(0.5f);
    auto next = QAudioManager::CreateAndPlayMusic(0, Clip("hub", 10), 1, 1, 0);
    // Runs to 1.5 s, beyond the 1.0 s at which the old fade would have ended. If that fade were
    // still active, it would lower the new music's volume or release its channel.
    RunSeconds(1.0f);
    ASSERT_EQ(QAudioManager::GetMusic(0), next);
    EXPECT_TRUE(next->Source()->isPlaying());
    EXPECT_EQ(next->Source()->clip()->name(), "hub");
    EXPECT_FLOAT_EQ(next->Source()->volume(), 1.0f);
}

// Setting a flag to the value it already has touches nothing, while a real change is applied to
// live sounds and remembered for later ones. A forced mute goes over the top without changing
// either flag.
TEST_F(AudioServiceTest, MuteSwitchesReachLiveSoundsOnlyWhenTheyChangeAndForceMuteKeepsTheFlags) {
    auto music = QAudioManager::CreateMusic(0, Clip("m"));
    auto sound = QAudioManager::CreateSfx(Clip("s"));
    sound->SetMute(true); // a direct mute, which an unchanged flag leaves alone
    QAudioManager::MuteAudio(AudioType::Sfx, false);
    EXPECT_TRUE(sound->Source()->mute());

    QAudioManager::MuteAudio(AudioType::Music, true);
    EXPECT_TRUE(music->Source()->mute());
    EXPECT_TRUE(QAudioManager::MusicMuted);
    auto later = QAudioManager::CreateMusic(1, Clip("later"));
    EXPECT_TRUE(later->Source()->mute());

    QAudioManager::ForceMuteAudio(true);
    auto duringForce = QAudioManager::CreateSfx(Clip("during"));
    EXPECT_FALSE(duringForce->Source()->mute()); // only the stored flags apply to new sounds
    QAudioManager::ForceMuteAudio(false);
    EXPECT_TRUE(music->Source()->mute()); // the music flag is still set
    // Ending the forced mute puts each live sound back to its type's flag, so the direct mute set
    // at the start is lost as well.
    EXPECT_FALSE(sound->Source()->mute());
    EXPECT_TRUE(QAudioManager::MusicMuted);
    EXPECT_FALSE(QAudioManager::SfxMuted);
}

TEST_F(AudioServiceTest, StartsOnTheSameFrameKeepTheirExactOffsetsOnTheAudioClock) {
    QAudioManager::CreateAndPlayMusic(0, Clip("intro", 8.333333), 1, 1, 0.3)->SetLoop(false);
    QAudioManager::CreateAndPlayMusic(1, Clip("loop", 4), 1, 1, 8.633333);
    Step();
    const auto& starts = device().starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[1].dspTime - starts[0].dspTime, 8.333333, 1e-9);
}

TEST_F(AudioServiceTest, VolumeFadesRunInRealTimeThroughEveryPause) {
    auto music = QAudioManager::CreateAndPlayMusic(0, Clip("m", 10), 1, 1, 0);
    // Only its address matters: it identifies who holds the pause, and the same address must be
    // given to release it.
    int holder = 0;
    game::KXTime::DeepPause(&holder);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    music->FadeToVolume(0.2f, 0.5f);
    RunSeconds(0.25f);
    // Halfway from 1.0 to 0.2 is 0.6, reached although the time scale is zero; a fade on scaled
    // time would still be at 1.0.
    EXPECT_NEAR(music->Source()->volume(), 0.6f, 0.03f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(music->Source()->volume(), 0.2f);
    game::KXTime::DeepUnPause(&holder);
}

TEST_F(AudioServiceTest, AFadeInStartsWhenTheDelayedSoundStarts) {
    auto music = QAudioManager::CreateMusic(0, Clip("m", 10));
    music->SetVolume(0.8f).SetDelay(0.5).Play(0.5f);
    EXPECT_FLOAT_EQ(music->Source()->volume(), 0.0f);
    // The 0.5 s delay has just run out, so the volume is still near zero. A fade counted from the
    // call to Play would already be at 0.8 here.
    RunSeconds(0.5f);
    EXPECT_NEAR(music->Source()->volume(), 0.0f, 0.03f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(music->Source()->volume(), 0.8f);
}

TEST_F(AudioServiceTest, AOneShotIsReleasedOnlyAfterItHasPlayedAndEnded) {
    QAudioManager::CreateAndPlaySfx(Clip("pop", 0.25), 1, 1, 0.5);
    Step();
    // A sound still waiting out its delay counts as playing; taking its silence for an end would
    // release it before it was heard.
    EXPECT_EQ(QAudioManager::PlayingSfxCount(), 1);
    RunSeconds(0.5f);
    EXPECT_EQ(QAudioManager::PlayingSfxCount(), 1); // started, still playing
    // The clip runs from 0.5 s to 0.75 s, so by about 0.9 s it has ended and its handle is back in
    // the pool.
    RunSeconds(0.4f);
    EXPECT_EQ(QAudioManager::PlayingSfxCount(), 0);
    EXPECT_EQ(QAudioManager::PoolCount(), 1);
}

// Without a clip the source never starts, so a release that waited for playback to begin would
// hold the handle forever.
TEST_F(AudioServiceTest, ASoundWithNoClipCountsAsEndedAndIsReleased) {
    QAudioManager::CreateAndPlaySfx(nullptr, 1, 1, 0);
    Step(2);
    EXPECT_EQ(QAudioManager::PlayingSfxCount(), 0);
    EXPECT_EQ(QAudioManager::PoolCount(), 1);
}

TEST_F(AudioServiceTest, ALoopingSoundIsNeverReleasedByItself) {
    auto loop = QAudioManager::CreateAndPlayLoopingSfx(Clip("hum", 0.25), 1, 1, 0);
    loop->ReleaseWhenFinished();
    // Eight times the clip's length, so the watch has had many chances to mistake a loop's wrap
    // for its end.
    RunSeconds(2.0f);
    EXPECT_FALSE(loop->InPool());
    EXPECT_TRUE(loop->Source()->isPlaying());
}

TEST_F(AudioServiceTest, StoppingAWatchedSoundCancelsItsWatchSoItNeverCutsTheNextUser) {
    int released = 0;
    auto sound = QAudioManager::CreateSfx(Clip("short", 0.25));
    sound->Play(0);
    sound->ReleaseWhenFinished([&] { ++released; });
    Step();
    // Stopping by hand drops the watch together with its callback, which is why the count stays at
    // zero.
    sound->Stop();
    auto stranger = QAudioManager::CreateAndPlayLoopingSfx(Clip("long", 5), 1, 1, 0);
    // The case only means something if the new sound has the same handle, which holds because it
    // is the only one in the pool.
    ASSERT_EQ(stranger, sound);
    RunSeconds(1.0f);
    EXPECT_EQ(released, 0);
    EXPECT_FALSE(stranger->InPool());
    EXPECT_TRUE(stranger->Source()->isPlaying());
}

TEST_F(AudioServiceTest, ASecondServiceRemovesItselfAndTheLiveOneKeepsItsChannels) {
    auto music = QAudioManager::CreateMusic(0, Clip("m"));
    QAudioManager* live = QAudioManager::Instance();
    Make("Other").AddComponent<QAudioManager>();
    // Gives the duplicate a frame to be removed before the services are counted.
    Step();
    EXPECT_EQ(QAudioManager::Instance(), live);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<QAudioManager>().size(), 1u);
    EXPECT_EQ(QAudioManager::GetMusic(0), music);
}

// Each layer fades to its own volume, not to a common one: the low layer is near zero when its
// 0.25 s delay runs out, and at 0.75 s the two stand at 0.5 and 1.0.
TEST_F(AudioServiceTest, AMultiHandleStartsItsLayersTogetherFromTheEarliestDelay) {
    auto multi = std::make_shared<QAudioManager::MultiSourceAudioWrapper>();
    auto low = QAudioManager::CreateSfx(Clip("low", 5));
    auto high = QAudioManager::CreateSfx(Clip("high", 5));
    low->SetVolume(0.5f).SetDelay(0.25);
    high->SetVolume(1.0f).SetDelay(0.5);
    multi->AddLayer(low).AddLayer(high);
    multi->Play(0.25f);
    RunSeconds(0.25f);
    EXPECT_NEAR(low->Source()->volume(), 0.0f, 0.05f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(low->Source()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(high->Source()->volume(), 1.0f);
    // Stopping also empties the layer list and returns the handles, so layers have to be added
    // again before another use.
    multi->Stop();
    EXPECT_TRUE(multi->Layers.empty());
    EXPECT_TRUE(low->InPool());
}

} // namespace
} // namespace feedback_test
