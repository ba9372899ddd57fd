#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/feedback/QAudioManager.h"
#include "game/world/EnvironmentRecords.h"
#include <memory>
#include <vector>

namespace game {

// The gameplay scene's sound moments: each call fixes clip, volume, pitch, delay and 3D range and hands
// the sound to the audio service. Music and ambience come from the current environment's audio record.
class QZubAudioManager : public engine::Component {
public:
    using Clip = engine::AudioClipRef;
    using LoopHandle = std::shared_ptr<QAudioManager::IAudioWrapper>;

    // Set when created; kept when its scene ends.
    static inline engine::Ref<QZubAudioManager> Instance;

    static constexpr int mainMusicChannel = 0;
    static constexpr int secretMusicChannel = 1;
    static constexpr int ambienceChannel = 2;
    static constexpr int resultsChannel = 3;

    // Set on the scene object.
    Clip secretRoomMusic;
    Clip blockBreakSFX;
    Clip crateBreakSFX;
    Clip crateMultiBurstSFX;
    Clip coinPickupSFX;
    Clip critterAlertSFX;
    Clip mantisLoopSFX;
    Clip zapkinLoopSFX;
    Clip zapkinDisableSFX;
    Clip shatterflameExplodeSFX;
    std::vector<Clip> crystalHitSFX;
    Clip doorOpenSFX;
    Clip doorLockedSFX;
    Clip elevatorRiseSFX;
    Clip elevatorStopSFX;
    Clip enemyAlertSFX;
    Clip enemyDeathSFX;
    Clip enemyHopSFX;
    Clip incomingBlockLaunchSFX;
    Clip incomingBlockLandSFX;
    Clip keyPickupSFX;
    Clip critterCollectSFX;
    Clip playerButtSlamSFX;
    Clip playerDeathSFX;
    std::vector<Clip> playerJumpSFX;
    Clip playerSlideSFX;
    Clip playerProjectileHitSFX;
    Clip playerShieldHitSFX;
    Clip secretRoomReachedSFX;
    Clip phaseBlockIn;
    Clip phaseBlockOut;
    Clip brittleBlockCrumble;
    Clip brittleBlockReform;
    Clip spinnerTurretIdle;
    Clip resultsScoreTick;
    Clip resultsWhoosh;
    Clip resultsNotifPop1;
    Clip resultsNotifPop2;

    // The current environment's record; none when it is missing.
    const std::shared_ptr<EnvironmentAudio>& EnvAudio() const { return envAudio; }
    // Loads the record of EnvironmentManager::Environment; the start hook does this.
    void LoadEnvironmentAudio();

    void StartMusic();
    void StartAmbience();
    void StartSecretRoomMusic();
    void StartResultsMusic();
    void StopMainMusicAndAmbience(float fadeDuration);
    void StopSecretMusic(float fadeDuration);
    void StopResultsMusic(float fadeDuration);
    void PauseMainMusicAndAmbience(float fadeDuration, bool pause);
    void DimMusicAndAmbience();
    void RestoreMusicAndAmbience();

    void PlayBlockBreakSFX();
    void PlayCrateBreakSFX();
    void PlayCrateMultiBurstSFX();
    void PlayCoinCollectSFX();
    void PlayKeyCollectSFX();
    void PlayCritterCollectSFX();
    void PlayCrystalHitSFX();
    void PlayDoorOpenSFX();
    void PlayDoorLockedSFX();
    void StartElevatorSFX();
    void StopElevatorSFX();
    void PlayCritterJumpSFX(const engine::Vector3& position);
    void PlayCritterAlertSFX(const engine::Vector3& position);
    LoopHandle PlayMantisLoopSFX();
    LoopHandle PlayZapkinLoopSFX();
    void PlayZapkinDisableSFX();
    void PlayShatterflameExplodeSFX();
    void PlayEnemyAlertSFX(const engine::Vector3& position);
    void PlayEnemyJumpSFX(const engine::Vector3& position);
    void PlayEnemyDeathSFX(const engine::Vector3& position);
    void PlayTurretOneShot(const engine::Vector3& position);
    LoopHandle PlaySpinTurretIdle(const engine::Vector3& position);
    void PlayPhaseBlockIn(const engine::Vector3& position);
    void PlayPhaseBlockOut(const engine::Vector3& position);
    void PlayBrittleBlockSFX();
    void PlayBrittleReformSFX();
    void PlayIncomingBlockLaunchSFX();
    void PlayIncomingBlockLandSFX();
    void PlayPlayerButtSlamSFX();
    void PlayPlayerDeathSFX(float delay);
    void PlayNewBestSting();
    void PlayPlayerJumpSFX();
    void PlayPlayerSlideSFX();
    void PlayPlayerProjectileHitSFX(float delay, float volume);
    void PlayPlayerShieldHitSFX();
    void PlaySecretRoomReachedSFX();
    void PlayResultsScoreTickSFX();
    void PlayResultsWhoosh(float pitch);
    void PlayResultsPopSFX(float volume, float pitch);
    void PlayResultsNotifPopSFX();

    int PitchCount() const { return pitchCount; }

    void Awake() override;
    void Start() override;

private:
    void play2D(const Clip& clip, float volume, float pitch, double delay = 0);
    void play3D(const Clip& clip, const engine::Vector3& position, float volume, float pitch, double delay,
                float maxDistance);
    void startChannel(int channel, const Clip& clip, float volume);
    static void stopChannel(int channel, float fadeDuration);
    engine::Routine tickCooldown();
    engine::Routine tickThrottle();

    std::shared_ptr<EnvironmentAudio> envAudio;
    int pitchCount = 0;
    engine::RoutineHandle pitchCooldownRoutine;
    bool throttleTicking = false;
};

} // namespace game
