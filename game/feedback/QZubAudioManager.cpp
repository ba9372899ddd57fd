#include "game/feedback/QZubAudioManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/ListExtensions.h"
#include "game/player/QPlayer.h"
#include "game/runtime/EnvironmentManager.h"

namespace game {

namespace {

constexpr float kWorldSoundRange = 2000.0f;
constexpr float kTurretShotRange = 1500.0f;
constexpr float kTurretIdleRange = 1200.0f;
constexpr float kPhaseBlockRange = 1000.0f;

float RandomPitch(float low, float high) {
    return engine::Random::Range(low, high);
}

bool PlayerAlive() {
    return QPlayer::Instance && QPlayer::Instance->Alive;
}

} // namespace

void QZubAudioManager::Awake() {
    Instance = this;
}

void QZubAudioManager::Start() {
    LoadEnvironmentAudio();
}

void QZubAudioManager::LoadEnvironmentAudio() {
    const std::string path = engine::Format("Audio/{0}EnvironmentAudio", ToString(EnvironmentManager::Environment));
    envAudio = engine::Resources::Load<EnvironmentAudio>(path);
    if (!envAudio) {
        engine::Log::Warning(engine::Format(
            "No environment audio at {0}: the music, stings and turret shots of this scene stay silent", path));
    }
}

// ---- channels ----

void QZubAudioManager::startChannel(int channel, const Clip& clip, float volume) {
    if (!clip) {
        return;
    }
    QAudioManager::CreateAndPlayMusic(channel, clip, volume, 1.0f, 0.0);
}

void QZubAudioManager::stopChannel(int channel, float fadeDuration) {
    if (auto handle = QAudioManager::GetMusic(channel)) {
        handle->Stop(fadeDuration);
    }
}

void QZubAudioManager::StartMusic() {
    if (envAudio) {
        startChannel(mainMusicChannel, envAudio->GameplayMusic, DesignValues::Volumes::MusicGameplay);
    }
}

void QZubAudioManager::StartAmbience() {
    if (envAudio) {
        startChannel(ambienceChannel, envAudio->Ambience, DesignValues::Volumes::AmbienceGameplay);
    }
}

void QZubAudioManager::StartSecretRoomMusic() {
    startChannel(secretMusicChannel, secretRoomMusic, DesignValues::Volumes::MusicSecret);
}

void QZubAudioManager::StartResultsMusic() {
    if (envAudio) {
        startChannel(resultsChannel, envAudio->ResultsMusic, DesignValues::Volumes::MusicResults);
    }
}

void QZubAudioManager::StopMainMusicAndAmbience(float fadeDuration) {
    stopChannel(mainMusicChannel, fadeDuration);
    stopChannel(ambienceChannel, fadeDuration);
}

void QZubAudioManager::StopSecretMusic(float fadeDuration) {
    stopChannel(secretMusicChannel, fadeDuration);
}

void QZubAudioManager::StopResultsMusic(float fadeDuration) {
    stopChannel(resultsChannel, fadeDuration);
}

void QZubAudioManager::PauseMainMusicAndAmbience(float fadeDuration, bool pause) {
    (void)fadeDuration; // the music pauses at once
    if (auto handle = QAudioManager::GetMusic(mainMusicChannel)) {
        if (pause) {
            handle->Pause();
        } else {
            handle->UnPause();
        }
    }
}

void QZubAudioManager::DimMusicAndAmbience() {
    const float duration = DesignValues::FadeDurations::Pause;
    QAudioManager::FadeMusicVolume(mainMusicChannel, DesignValues::Volumes::MusicPaused, duration, 0);
    QAudioManager::FadeMusicVolume(secretMusicChannel, DesignValues::Volumes::MusicPaused, duration, 0);
    QAudioManager::FadeMusicVolume(ambienceChannel, DesignValues::Volumes::AmbiencePaused, duration, 0);
}

void QZubAudioManager::RestoreMusicAndAmbience() {
    const float duration = DesignValues::FadeDurations::Unpause;
    QAudioManager::FadeMusicVolume(mainMusicChannel, DesignValues::Volumes::MusicGameplay, duration, 0);
    QAudioManager::FadeMusicVolume(secretMusicChannel, DesignValues::Volumes::MusicSecret, duration, 0);
    QAudioManager::FadeMusicVolume(ambienceChannel, DesignValues::Volumes::AmbienceGameplay, duration, 0);
}

// ---- one-shots ----

void QZubAudioManager::play2D(const Clip& clip, float volume, float pitch, double delay) {
    QAudioManager::CreateAndPlaySfx(clip, volume, pitch, delay);
}

void QZubAudioManager::play3D(const Clip& clip, const engine::Vector3& position, float volume, float pitch,
                              double delay, float maxDistance) {
    auto handle = QAudioManager::CreateSfx(clip);
    if (!handle) {
        return;
    }
    handle->SetVolume(volume).SetPitch(pitch).SetDelay(delay);
    handle->Set3DSound(position, maxDistance, engine::AudioRolloffMode::Linear).Play(0);
    handle->ReleaseWhenFinished();
}

void QZubAudioManager::PlayBlockBreakSFX() {
    play2D(blockBreakSFX, 0.5f, RandomPitch(0.9f, 1.5f));
}

void QZubAudioManager::PlayCrateBreakSFX() {
    play2D(crateBreakSFX, 0.5f, RandomPitch(0.9f, 1.5f));
}

void QZubAudioManager::PlayCrateMultiBurstSFX() {
    play2D(crateMultiBurstSFX, 0.25f, RandomPitch(0.9f, 1.5f));
}

void QZubAudioManager::PlayCoinCollectSFX() {
    play2D(coinPickupSFX, 0.6f, RandomPitch(0.9f, 1.1f));
}

void QZubAudioManager::PlayKeyCollectSFX() {
    play2D(keyPickupSFX, 0.8f, 1.0f);
}

void QZubAudioManager::PlayCritterCollectSFX() {
    play2D(critterCollectSFX, 0.8f, 1.0f);
}

void QZubAudioManager::PlayCrystalHitSFX() {
    // The clip draws on the shared generator whether or not anything is heard, so that muting the game
    // never changes the worlds it generates.
    const Clip clip = ListExtensions::RandomElement(crystalHitSFX);
    play2D(clip, 0.6f, RandomPitch(0.9f, 1.1f));
}

void QZubAudioManager::PlayDoorOpenSFX() {
    play2D(doorOpenSFX, 0.7f, 1.0f);
}

void QZubAudioManager::PlayDoorLockedSFX() {
    play2D(doorLockedSFX, 0.95f, 1.0f);
}

void QZubAudioManager::StartElevatorSFX() {
    play2D(elevatorRiseSFX, 0.7f, 1.0f);
}

void QZubAudioManager::StopElevatorSFX() {
    play2D(elevatorStopSFX, 0.7f, 1.0f);
}

void QZubAudioManager::PlayCritterJumpSFX(const engine::Vector3& position) {
    play3D(enemyHopSFX, position, 0.55f, 1.8f, 0, kWorldSoundRange);
}

void QZubAudioManager::PlayCritterAlertSFX(const engine::Vector3& position) {
    play3D(critterAlertSFX, position, 0.9f, 1.0f, 0, kWorldSoundRange);
}

QZubAudioManager::LoopHandle QZubAudioManager::PlayMantisLoopSFX() {
    return QAudioManager::CreateAndPlayLoopingSfx(mantisLoopSFX, 0.2f, 1.0f, 0);
}

QZubAudioManager::LoopHandle QZubAudioManager::PlayZapkinLoopSFX() {
    return QAudioManager::CreateAndPlayLoopingSfx(zapkinLoopSFX, 0.25f, 1.0f, 0);
}

void QZubAudioManager::PlayZapkinDisableSFX() {
    play2D(zapkinDisableSFX, 0.55f, 1.0f);
}

void QZubAudioManager::PlayShatterflameExplodeSFX() {
    play2D(shatterflameExplodeSFX, 1.0f, 1.0f);
}

void QZubAudioManager::PlayEnemyAlertSFX(const engine::Vector3& position) {
    play3D(enemyAlertSFX, position, 1.0f, 1.0f, 0, kWorldSoundRange);
    play3D(enemyHopSFX, position, 0.2f, 1.0f, 0, kWorldSoundRange);
}

void QZubAudioManager::PlayEnemyJumpSFX(const engine::Vector3& position) {
    play3D(enemyHopSFX, position, 0.8f, 1.0f, 0, kWorldSoundRange);
}

void QZubAudioManager::PlayEnemyDeathSFX(const engine::Vector3& position) {
    play3D(enemyDeathSFX, position, 0.55f, 1.0f, 0, kWorldSoundRange);
    play3D(playerProjectileHitSFX, position, 0.55f, 1.0f, 0.1, kWorldSoundRange);
}

void QZubAudioManager::PlayTurretOneShot(const engine::Vector3& position) {
    if (envAudio) {
        play3D(envAudio->TurretOneShot, position, envAudio->TurretOneShotVolume, 1.0f, 0, kTurretShotRange);
    }
}

QZubAudioManager::LoopHandle QZubAudioManager::PlaySpinTurretIdle(const engine::Vector3& position) {
    auto handle = QAudioManager::CreateSfx(spinnerTurretIdle);
    if (!handle) {
        return nullptr;
    }
    handle->SetVolume(0.7f).SetPitch(1.0f).SetLoop(true);
    handle->Set3DSound(position, kTurretIdleRange, engine::AudioRolloffMode::Linear).Play(0);
    return handle;
}

void QZubAudioManager::PlayPhaseBlockIn(const engine::Vector3& position) {
    play3D(phaseBlockIn, position, 0.7f, 1.0f, 0.2, kPhaseBlockRange);
}

void QZubAudioManager::PlayPhaseBlockOut(const engine::Vector3& position) {
    play3D(phaseBlockOut, position, 0.7f, 1.0f, 0, kPhaseBlockRange);
}

void QZubAudioManager::PlayBrittleBlockSFX() {
    play2D(brittleBlockCrumble, 0.85f, 1.0f);
}

void QZubAudioManager::PlayBrittleReformSFX() {
    play2D(brittleBlockReform, 0.45f, 1.0f);
}

void QZubAudioManager::PlayIncomingBlockLaunchSFX() {
    if (PlayerAlive()) {
        play2D(incomingBlockLaunchSFX, 0.5f, RandomPitch(1.0f, 1.3f));
    }
}

void QZubAudioManager::PlayIncomingBlockLandSFX() {
    if (PlayerAlive()) {
        play2D(incomingBlockLandSFX, 0.5f, RandomPitch(0.9f, 1.1f));
    }
}

void QZubAudioManager::PlayPlayerButtSlamSFX() {
    play2D(playerButtSlamSFX, 1.0f, RandomPitch(0.8f, 0.9f));
}

void QZubAudioManager::PlayPlayerDeathSFX(float delay) {
    play2D(playerDeathSFX, 0.8f, 1.0f, delay);
    if (envAudio) {
        play2D(envAudio->DeathSting, 1.0f, 1.0f, static_cast<double>(delay) + 0.25);
    }
}

void QZubAudioManager::PlayNewBestSting() {
    if (envAudio) {
        play2D(envAudio->HighScoreSting, 1.0f, 1.0f);
    }
}

void QZubAudioManager::PlayPlayerJumpSFX() {
    const Clip clip = ListExtensions::RandomElement(playerJumpSFX);
    play2D(clip, 0.6f, RandomPitch(0.9f, 1.1f));
}

void QZubAudioManager::PlayPlayerSlideSFX() {
    play2D(playerSlideSFX, 0.8f, RandomPitch(0.9f, 1.1f));
}

void QZubAudioManager::PlayPlayerProjectileHitSFX(float delay, float volume) {
    play2D(playerProjectileHitSFX, volume, 1.0f, delay);
}

void QZubAudioManager::PlayPlayerShieldHitSFX() {
    play2D(playerShieldHitSFX, 0.8f, 1.0f);
}

void QZubAudioManager::PlaySecretRoomReachedSFX() {
    play2D(secretRoomReachedSFX, 0.8f, 1.0f);
}

void QZubAudioManager::PlayResultsScoreTickSFX() {
    if (throttleTicking) {
        return;
    }
    play2D(resultsScoreTick, 1.0f, 0.85f + 0.02f * static_cast<float>(pitchCount));
    ++pitchCount;
    if (pitchCooldownRoutine.IsRunning()) {
        StopRoutine(pitchCooldownRoutine);
    }
    pitchCooldownRoutine = StartRoutine(tickCooldown());
    throttleTicking = true;
    StartRoutine(tickThrottle());
}

engine::Routine QZubAudioManager::tickCooldown() {
    co_await engine::Seconds(1.0f);
    pitchCooldownRoutine.Reset();
    pitchCount = 0;
}

engine::Routine QZubAudioManager::tickThrottle() {
    co_await engine::Seconds(0.1f);
    throttleTicking = false;
}

void QZubAudioManager::PlayResultsWhoosh(float pitch) {
    play2D(resultsWhoosh, 0.5f, pitch);
}

void QZubAudioManager::PlayResultsPopSFX(float volume, float pitch) {
    play2D(resultsNotifPop1, volume, pitch);
}

void QZubAudioManager::PlayResultsNotifPopSFX() {
    play2D(resultsNotifPop1, 0.75f, 1.1f);
    play2D(resultsNotifPop2, 1.0f, 1.1f, 0.01);
}

} // namespace game
