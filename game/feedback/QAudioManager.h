/*
 * Gives callers one chainable interface for a single sound or a stack of them. The static Create
 * functions hand out shared handles over one engine source each; a caller sets one up, plays it,
 * and stops it or lets a watch release it. Stacks are built by the caller from such handles and
 * pass their calls on. The component itself supplies the parent object for sources and runs the
 * watch routines, while the pool, channels and mute flags are static and reachable without it.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace game {

// The mute group of a sound handle.
enum class AudioType { Music = 0, Sfx = 1 };

// The one audio service: lends pooled sound sources as handles, keeps music in numbered channels, applies
// the mute switches, starts sounds on the audio clock and fades volumes in real time. Made on first use
// on the shared host object; it keeps itself alive across scene loads.
class QAudioManager : public engine::Component {
public:
    // A lent sound. Setters return the handle so calls chain.
    class IAudioWrapper {
    public:
        virtual ~IAudioWrapper() = default;
        virtual double Delay() const = 0;
        virtual IAudioWrapper& SetType(AudioType type) = 0;
        virtual IAudioWrapper& SetClip(engine::AudioClipRef clip) = 0;
        virtual IAudioWrapper& SetVolume(float volume) = 0;
        virtual IAudioWrapper& SetPitch(float pitch) = 0;
        // Seconds on the audio clock from Play to the start of the sound. Set it before Play;
        // changing it afterwards does not move a start already scheduled.
        virtual IAudioWrapper& SetDelay(double delay) = 0;
        virtual IAudioWrapper& Set3DSound(const engine::Vector3& position, float maxDistance,
                                          engine::AudioRolloffMode mode) = 0;
        virtual IAudioWrapper& Set2DSound() = 0;
        virtual IAudioWrapper& SetMute(bool mute) = 0;
        virtual IAudioWrapper& SetLoop(bool loop) = 0;
        // A positive time fades from silence up to the volume set beforehand.
        virtual IAudioWrapper& Play(float fadeInTime = 0.0f) = 0;
        virtual engine::tween::Tween FadeToVolume(float volume, float duration) = 0;
        virtual IAudioWrapper& Pause() = 0;
        virtual IAudioWrapper& UnPause() = 0;
        virtual void Stop() = 0;
        // Fades to silence and then releases the sound, so the handle must not be reused
        // afterwards.
        virtual void Stop(float fadeTime) = 0;
        // For sounds that end by themselves: releases the handle then, and calls onRelease
        // afterwards.
        virtual void ReleaseWhenFinished(std::function<void()> onRelease = {}) = 0;
    };

    // A handle over one engine source, which it keeps for its whole life.
    class SingleSourceAudioWrapper final : public IAudioWrapper,
                                           public std::enable_shared_from_this<SingleSourceAudioWrapper> {
    public:
        // Stores the type without applying its mute flag; SetType does that.
        SingleSourceAudioWrapper(engine::AudioSource& source, AudioType type);

        // Null once the engine source is destroyed. The setters then do nothing, so a stale handle
        // can still be called.
        engine::AudioSource* Source() const { return source.Get(); }
        AudioType Type() const { return type; }
        // Free: back in the pool.
        bool InPool() const { return inPool; }

        double Delay() const override { return delay; }
        // The overrides return the concrete type, so a chain begun on a Handle can still reach
        // members the interface lacks.
        SingleSourceAudioWrapper& SetType(AudioType value) override;
        SingleSourceAudioWrapper& SetClip(engine::AudioClipRef clip) override;
        SingleSourceAudioWrapper& SetVolume(float volume) override;
        SingleSourceAudioWrapper& SetPitch(float pitch) override;
        SingleSourceAudioWrapper& SetDelay(double value) override;
        SingleSourceAudioWrapper& Set3DSound(const engine::Vector3& position, float maxDistance,
                                             engine::AudioRolloffMode mode) override;
        SingleSourceAudioWrapper& Set2DSound() override;
        SingleSourceAudioWrapper& SetMute(bool mute) override;
        SingleSourceAudioWrapper& SetLoop(bool loop) override;
        SingleSourceAudioWrapper& Play(float fadeInTime = 0.0f) override;
        engine::tween::Tween FadeToVolume(float volume, float duration) override;
        // Waits fadeDelay before fading. Play uses it to hold the fade back until the sound
        // starts.
        engine::tween::Tween FadeToVolume(float volume, float duration, float fadeDelay);
        SingleSourceAudioWrapper& Pause() override;
        SingleSourceAudioWrapper& UnPause() override;
        void Stop() override;
        void Stop(float fadeTime) override;
        void ReleaseWhenFinished(std::function<void()> onRelease = {}) override;

    private:
        // The service needs the private state to lend a handle, watch it and reset it.
        friend class QAudioManager;
        engine::Ref<engine::AudioSource> source;
        AudioType type;
        double delay = 0;
        // Audio clock time at which the last Play was due to start; stays 0 until the first Play.
        double scheduledStart = 0;
        // Set on release and cleared on lending. It keeps one handle from being queued in the pool
        // twice.
        bool inPool = false;
        // The fade-out whose completion releases the handle. Stored so that a newer fade-out or
        // new music on the channel can cancel it.
        engine::tween::Tween stopFade;
        engine::RoutineHandle releaseWatch;
    };

    // A handle made of layers that play together.
    // Owned through a shared pointer, which its delayed steps hold weakly.
    class MultiSourceAudioWrapper final : public IAudioWrapper,
                                          public std::enable_shared_from_this<MultiSourceAudioWrapper> {
    public:
        // Shares ownership of the layers. Both forms of Stop empty it, so a stopped stack needs
        // new layers before it can play again.
        std::vector<std::shared_ptr<IAudioWrapper>> Layers;
        MultiSourceAudioWrapper& AddLayer(std::shared_ptr<IAudioWrapper> layer);

        // A stack has no delay of its own; Play reads the delays of the single sources inside it.
        double Delay() const override { return 0; }
        MultiSourceAudioWrapper& SetType(AudioType type) override;
        MultiSourceAudioWrapper& SetClip(engine::AudioClipRef clip) override;
        MultiSourceAudioWrapper& SetVolume(float volume) override;
        MultiSourceAudioWrapper& SetPitch(float pitch) override;
        MultiSourceAudioWrapper& SetDelay(double value) override;
        MultiSourceAudioWrapper& Set3DSound(const engine::Vector3& position, float maxDistance,
                                            engine::AudioRolloffMode mode) override;
        MultiSourceAudioWrapper& Set2DSound() override;
        MultiSourceAudioWrapper& SetMute(bool mute) override;
        MultiSourceAudioWrapper& SetLoop(bool loop) override;
        MultiSourceAudioWrapper& Play(float fadeInTime = 0.0f) override;
        engine::tween::Tween FadeToVolume(float volume, float duration) override;
        MultiSourceAudioWrapper& Pause() override;
        MultiSourceAudioWrapper& UnPause() override;
        void Stop() override;
        void Stop(float fadeTime) override;
        void ReleaseWhenFinished(std::function<void()> onRelease = {}) override;

    private:
        std::vector<SingleSourceAudioWrapper*> unwrap() const;
    };

    using Handle = std::shared_ptr<SingleSourceAudioWrapper>;

    // Change these through MuteAudio: writing them directly leaves sounds already lent as they
    // were.
    static inline bool MusicMuted = false;
    static inline bool SfxMuted = false;

    // The live service, made on first use unless the last one was destroyed.
    static QAudioManager* Instance();
    // The live service or none; never makes one.
    static QAudioManager* RawInstance();

    static void MuteAudio(AudioType type, bool mute);
    // Silences everything without touching the stored flags (around a full-screen video).
    static void ForceMuteAudio(bool mute);

    // Returns null when no service is available, as do the other functions that create a handle.
    static Handle CreateMusic(int channel, engine::AudioClipRef clip);
    static Handle CreateAndPlayMusic(int channel, engine::AudioClipRef clip, float volume, float pitch,
                                     double delay);
    static Handle CreateAndPlayOnTimeMusic(int channel, engine::AudioClipRef clip, float volume, float pitch,
                                           double delay);
    static Handle GetMusic(int channel);
    static void FadeMusicVolume(int channel, float volume, float duration, float delay);
    static int GetChannel(const IAudioWrapper* handle);

    static Handle CreateSfx(engine::AudioClipRef clip);
    static Handle CreateSfx(engine::AudioClipRef clip, const engine::Vector3& position, float maxDistance,
                            engine::AudioRolloffMode mode);
    static void CreateAndPlaySfx(engine::AudioClipRef clip, float volume, float pitch, double delay);
    static Handle CreateAndPlayLoopingSfx(engine::AudioClipRef clip, float volume, float pitch, double delay);
    static void CrossFade(const std::shared_ptr<IAudioWrapper>& from, const std::shared_ptr<IAudioWrapper>& to,
                          float fadeOutTime, float fadeOutDelay, float fadeInTime, float fadeInDelay);

    // Free handles, oldest freed first (for tests and tools).
    static int PoolCount();
    // Counts effects from their creation, so it includes those not yet played or still waiting out
    // a delay.
    static int PlayingSfxCount();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static Handle acquireAudioSource();
    static void setMuteAudioSourcesOfType(AudioType type, bool muted);
    static void releaseHandle(SingleSourceAudioWrapper& handle);
    // Takes both arguments by value, because the routine runs over many frames and must own what
    // it uses.
    static engine::Routine WatchUntilFinished(Handle handle, std::function<void()> onRelease);

    static inline engine::Ref<QAudioManager> instance;
    // Tells a destroyed service from one not made yet: only in the second case may Instance create
    // one.
    static inline bool destroyed = false;
    static inline std::list<Handle> audioSourcePool;
    // At most one handle per channel number; releasing the handle frees the channel.
    static inline std::map<int, Handle> musicSources;
    static inline std::unordered_set<Handle> playingSfx;
};

} // namespace game
