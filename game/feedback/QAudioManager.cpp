/*
 * Lends engine sound sources as reusable handles and takes them back when their sound is over. A
 * Create call takes a handle from the pool or makes one, files it under a music channel or among
 * the playing effects, and sets its clip and mute; Play then schedules it on the audio clock.
 * Stopping, a finished fade-out and the watch routine all end in releaseHandle, which resets the
 * source and returns the handle to the pool. A layered handle owns no source and works through its
 * layers. Callers must let go of a handle once it is stopped, because the next Create may lend it
 * to someone else.
 */
#include "game/feedback/QAudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "game/framework/QRoutine.h"
#include "game/framework/SingletonScriptGenerator.h"
#include <algorithm>
#include <limits>

namespace game {

using Single = QAudioManager::SingleSourceAudioWrapper;
using Multi = QAudioManager::MultiSourceAudioWrapper;

namespace {

bool MutedByFlag(AudioType type) {
    return type == AudioType::Sfx ? QAudioManager::SfxMuted : QAudioManager::MusicMuted;
}

} // namespace

// ---- single-source handle ----

Single::SingleSourceAudioWrapper(engine::AudioSource& owned, AudioType kind) : source(owned), type(kind) {}

// Applies the stored mute flag of the new type, overwriting an earlier SetMute. It does not move
// the handle between the music channels and the playing effects.
Single& Single::SetType(AudioType value) {
    type = value;
    return SetMute(MutedByFlag(value));
}

Single& Single::SetClip(engine::AudioClipRef clip) {
    if (auto* s = source.Get()) {
        s->SetClip(std::move(clip));
    }
    return *this;
}

Single& Single::SetVolume(float volume) {
    if (auto* s = source.Get()) {
        s->SetVolume(volume);
    }
    return *this;
}

Single& Single::SetPitch(float pitch) {
    if (auto* s = source.Get()) {
        s->SetPitch(pitch);
    }
    return *this;
}

Single& Single::SetDelay(double value) {
    delay = value;
    return *this;
}

// Blend 1 makes the sound fully positional, and Doppler level 0 keeps movement from bending its
// pitch. Releasing a handle does not undo this, which is why CreateMusic and CreateSfx call
// Set2DSound on each handle they lend.
Single& Single::Set3DSound(const engine::Vector3& position, float maxDistance, engine::AudioRolloffMode mode) {
    if (auto* s = source.Get()) {
        s->SetSpatialBlend(1);
        s->SetDopplerLevel(0);
        s->SetRolloffMode(mode);
        s->SetMaxDistance(maxDistance);
        s->transform().SetPosition(position);
    }
    return *this;
}

Single& Single::Set2DSound() {
    if (auto* s = source.Get()) {
        s->SetSpatialBlend(0);
    }
    return *this;
}

Single& Single::SetMute(bool mute) {
    if (auto* s = source.Get()) {
        s->SetMute(mute);
    }
    return *this;
}

Single& Single::SetLoop(bool loop) {
    if (auto* s = source.Get()) {
        s->SetLoop(loop);
    }
    return *this;
}

// Reads the delay and volume as they stand now, so SetDelay and SetVolume have to come first.
Single& Single::Play(float fadeInTime) {
    auto* s = source.Get();
    if (s == nullptr) {
        return *this;
    }
    // Kept for WatchUntilFinished, which must not take a sound still waiting to start for one that
    // has ended.
    scheduledStart = engine::AudioSettings::dspTime() + delay;
    s->PlayScheduled(scheduledStart);
    if (fadeInTime > 0) {
        // The current volume is the fade's goal, so it is read before being set to zero. With
        // volume 0.8, delay 2 and a fade of 1, the sound starts silent at second 2 and reaches 0.8
        // at second 3.
        const float target = s->volume();
        s->SetVolume(0);
        FadeToVolume(target, fadeInTime, static_cast<float>(delay));
    }
    return *this;
}

engine::tween::Tween Single::FadeToVolume(float volume, float duration) {
    return FadeToVolume(volume, duration, 0);
}

engine::tween::Tween Single::FadeToVolume(float volume, float duration, float fadeDelay) {
    auto* s = source.Get();
    if (s == nullptr) {
        // The empty tween tells Stop(fadeTime) that no completion will come.
        return {};
    }
    // Fades run in real time, so they end on time during pauses.
    return engine::tween::DOVolume(*s, volume, duration)
        .SetEase(engine::tween::Ease::Linear)
        .SetDelay(fadeDelay)
        .SetIgnoreTimeScale();
}

Single& Single::Pause() {
    if (auto* s = source.Get()) {
        s->Pause();
    }
    return *this;
}

Single& Single::UnPause() {
    if (auto* s = source.Get()) {
        s->UnPause();
    }
    return *this;
}

void Single::Stop() {
    // A handle already back in the pool belongs to nobody: stopping it again would cut a stranger's sound
    // once reused, or queue it twice.
    if (inPool) {
        return;
    }
    QAudioManager::releaseHandle(*this);
}

void Single::Stop(float fadeTime) {
    if (inPool) {
        return;
    }
    // An earlier fade-out is killed first, or its completion would release the handle before the
    // new fade is done.
    stopFade.Kill();
    // The handle stores this tween, so the callback holds it weakly and does not keep its own
    // owner alive.
    std::weak_ptr<Single> self = weak_from_this();
    stopFade = FadeToVolume(0, fadeTime);
    stopFade.OnComplete([self] {
        if (auto handle = self.lock()) {
            handle->Stop();
        }
    });
    // With no source there is no fade to wait for, so the handle is released at once.
    if (!stopFade) {
        Stop();
    }
}

// Call it after Play, which sets the start time the watch waits for, and after the loop flag is
// final, since a looping handle gets no watch.
void Single::ReleaseWhenFinished(std::function<void()> onRelease) {
    auto* s = source.Get();
    if (inPool || (s != nullptr && s->loop())) {
        return;
    }
    QAudioManager* service = QAudioManager::RawInstance();
    // The watch runs as a routine on the service's object. Without an active one nothing is
    // watched and onRelease is not called.
    if (service == nullptr || !service->gameObject().activeInHierarchy()) {
        return;
    }
    // A handle has one watch at a time: a newer call replaces the older one, whose onRelease then
    // does not run.
    if (releaseWatch.IsRunning()) {
        service->StopRoutine(releaseWatch);
    }
    // The routine shares ownership, so the handle outlives a caller that drops it. This needs a
    // handle already owned by a shared pointer.
    releaseWatch = service->StartRoutine(QAudioManager::WatchUntilFinished(shared_from_this(), std::move(onRelease)));
}

// ---- multi-source handle ----

Multi& Multi::AddLayer(std::shared_ptr<IAudioWrapper> layer) {
    if (layer) {
        Layers.push_back(std::move(layer));
    }
    return *this;
}

// The argument is evaluated once per layer, so the clip is passed on as a copy; moving it would
// leave nothing for the second layer. The closing semicolon comes from the place of use.
#define FORWARD_TO_LAYERS(call)                                                                              \
    for (const auto& layer : Layers) {                                                                       \
        layer->call;                                                                                         \
    }                                                                                                        \
    return *this

Multi& Multi::SetType(AudioType type) { FORWARD_TO_LAYERS(SetType(type)); }
Multi& Multi::SetClip(engine::AudioClipRef clip) { FORWARD_TO_LAYERS(SetClip(clip)); }
// Gives all layers the same value. Differences between layers have to be set on the layers
// themselves, after this.
Multi& Multi::SetVolume(float volume) { FORWARD_TO_LAYERS(SetVolume(volume)); }
Multi& Multi::SetPitch(float pitch) { FORWARD_TO_LAYERS(SetPitch(pitch)); }
Multi& Multi::SetDelay(double value) { FORWARD_TO_LAYERS(SetDelay(value)); }
Multi& Multi::Set3DSound(const engine::Vector3& position, float maxDistance, engine::AudioRolloffMode mode) {
    FORWARD_TO_LAYERS(Set3DSound(position, maxDistance, mode));
}
Multi& Multi::Set2DSound() { FORWARD_TO_LAYERS(Set2DSound()); }
Multi& Multi::SetMute(bool mute) { FORWARD_TO_LAYERS(SetMute(mute)); }
Multi& Multi::SetLoop(bool loop) { FORWARD_TO_LAYERS(SetLoop(loop)); }
Multi& Multi::Pause() { FORWARD_TO_LAYERS(Pause()); }
Multi& Multi::UnPause() { FORWARD_TO_LAYERS(UnPause()); }

#undef FORWARD_TO_LAYERS

// Flattens nested stacks depth first, keeping layer order. The pointers are borrowed and stay good
// only while the layers still hold their handles.
std::vector<Single*> Multi::unwrap() const {
    std::vector<Single*> singles;
    for (const auto& layer : Layers) {
        if (auto* single = dynamic_cast<Single*>(layer.get())) {
            singles.push_back(single);
        } else if (auto* nested = dynamic_cast<Multi*>(layer.get())) {
            const auto inner = nested->unwrap();
            singles.insert(singles.end(), inner.begin(), inner.end());
        }
    }
    return singles;
}

// Starts each source at its own delay but fades them all together, beginning at the smallest
// delay. With delays of 2, 0.5 and 1, the fades all begin at 0.5, so a later source comes in
// partway through its fade.
Multi& Multi::Play(float fadeInTime) {
    const auto singles = unwrap();
    // With no sources this huge value is never used, because the loop below has nothing to run on.
    double earliest = std::numeric_limits<double>::max();
    for (const auto* single : singles) {
        earliest = std::min(earliest, single->Delay());
    }
    for (auto* single : singles) {
        auto* s = single->Source();
        if (s == nullptr) {
            continue;
        }
        const float target = s->volume();
        // Played without a fade of its own, so that only the shared fade below drives the volume.
        single->Play(0);
        s->SetVolume(0);
        single->FadeToVolume(target, fadeInTime, static_cast<float>(earliest));
    }
    return *this;
}

// Starts a fade on each layer but returns only the last layer's tween, or an empty one when there
// are no layers.
engine::tween::Tween Multi::FadeToVolume(float volume, float duration) {
    engine::tween::Tween last;
    for (const auto& layer : Layers) {
        last = layer->FadeToVolume(volume, duration);
    }
    return last;
}

void Multi::Stop() {
    for (const auto& layer : Layers) {
        layer->Stop();
    }
    // Stopped layers return to the pool, so the stack lets go of them and cannot touch them once
    // they are lent again.
    Layers.clear();
}

// Each layer releases itself at the end of its own fade; the delayed step only empties the list.
// It holds the stack weakly, so dropping the stack early is allowed.
void Multi::Stop(float fadeTime) {
    for (const auto& layer : Layers) {
        layer->Stop(fadeTime);
    }
    std::weak_ptr<Multi> self = weak_from_this();
    QRoutine::WaitAndPerform(
        [self] {
            if (auto multi = self.lock()) {
                multi->Layers.clear();
            }
        },
        fadeTime);
}

void Multi::ReleaseWhenFinished(std::function<void()> onRelease) {
    // Counts the layers still to finish. With three layers it goes 3, 2, 1, 0, and only the step
    // to 0 runs onRelease. A looping layer gets no watch and so never counts down, and with no
    // layers nothing is called.
    auto remaining = std::make_shared<std::size_t>(Layers.size());
    auto shared = std::make_shared<std::function<void()>>(std::move(onRelease));
    std::weak_ptr<Multi> self = weak_from_this();
    for (const auto& layer : Layers) {
        layer->ReleaseWhenFinished([remaining, self, shared] {
            if (--*remaining != 0) {
                return;
            }
            if (auto multi = self.lock()) {
                multi->Layers.clear();
            }
            if (*shared) {
                (*shared)();
            }
        });
    }
}

// ---- the service ----

QAudioManager* QAudioManager::Instance() {
    // Once the service has been destroyed this returns null instead of building another, so late
    // calls during shutdown do not bring it back. Awake on a new service lifts that.
    if (!destroyed && !instance) {
        instance = &SingletonScriptGenerator::Create<QAudioManager>();
    }
    return instance.Get();
}

QAudioManager* QAudioManager::RawInstance() {
    return instance.Get();
}

void QAudioManager::Awake() {
    // A duplicate removes only itself. Since it never becomes the instance, its OnEnable and
    // OnDestroy return early and leave the shared collections alone.
    if (QAudioManager* live = instance.Get(); live != nullptr && live != this) {
        engine::Destroy(*this);
        return;
    }
    instance = this;
    destroyed = false;
}

void QAudioManager::OnEnable() {
    if (instance.Get() != this) {
        return;
    }
    setMuteAudioSourcesOfType(AudioType::Music, MusicMuted);
    setMuteAudioSourcesOfType(AudioType::Sfx, SfxMuted);
}

void QAudioManager::OnDestroy() {
    if (instance.Get() != this) {
        return;
    }
    instance.Reset();
    destroyed = true;
    // The sources went with the service's object; handles over them would only play nothing.
    audioSourcePool.clear();
    musicSources.clear();
    playingSfx.clear();
}

void QAudioManager::MuteAudio(AudioType type, bool mute) {
    bool& flag = type == AudioType::Music ? MusicMuted : SfxMuted;
    // With the flag unchanged the sources are not touched, so such a call does not lift a forced
    // mute.
    if (flag == mute) {
        return;
    }
    flag = mute;
    setMuteAudioSourcesOfType(type == AudioType::Music ? AudioType::Music : AudioType::Sfx, mute);
}

// Combining with the flags lets ForceMuteAudio(false) restore the stored state: with MusicMuted
// set, music stays silent while effects come back.
void QAudioManager::ForceMuteAudio(bool mute) {
    setMuteAudioSourcesOfType(AudioType::Music, mute || MusicMuted);
    setMuteAudioSourcesOfType(AudioType::Sfx, mute || SfxMuted);
}

// Reaches only handles that are lent out. Pooled ones need nothing, as SetType applies the flag
// when they are next lent.
void QAudioManager::setMuteAudioSourcesOfType(AudioType type, bool muted) {
    if (type == AudioType::Sfx) {
        for (const auto& handle : playingSfx) {
            handle->SetMute(muted);
        }
    } else if (type == AudioType::Music) {
        for (const auto& [channel, handle] : musicSources) {
            handle->SetMute(muted);
        }
    }
}

QAudioManager::Handle QAudioManager::acquireAudioSource() {
    // Takes the handle freed longest ago and drops any whose engine source has been destroyed, so
    // a pooled handle that is returned has a live source.
    while (!audioSourcePool.empty()) {
        Handle handle = audioSourcePool.front();
        audioSourcePool.pop_front();
        if (handle->Source() != nullptr) {
            handle->inPool = false;
            return handle;
        }
    }
    QAudioManager* service = Instance();
    if (service == nullptr) {
        return nullptr;
    }
    // New sources are children of the service's object, so they persist across scene loads and are
    // destroyed along with it.
    auto& object = engine::GameObject::Create("Audio Source", &service->transform());
    engine::SceneManager::DontDestroyOnLoad(service->gameObject());
    auto& source = object.AddComponent<engine::AudioSource>();
    // The type here is only a start value; both Create functions set the real one.
    return std::make_shared<Single>(source, AudioType::Music);
}

// A channel has one handle. Asking for a busy channel returns that same handle with the new clip,
// so anyone still holding it now controls the new music. Its volume, pitch and delay carry over,
// whereas a released handle comes back with 1, 1 and 0.
QAudioManager::Handle QAudioManager::CreateMusic(int channel, engine::AudioClipRef clip) {
    Handle handle;
    if (auto found = musicSources.find(channel); found != musicSources.end()) {
        handle = found->second;
        // A fade-out still running would stop the new music when it ends.
        handle->stopFade.Kill();
        if (auto* s = handle->Source()) {
            s->Stop();
        }
    } else {
        handle = acquireAudioSource();
        if (!handle) {
            return nullptr;
        }
        musicSources[channel] = handle;
    }
    handle->SetClip(std::move(clip));
    handle->SetType(AudioType::Music);
    handle->SetLoop(true);
    handle->Set2DSound();
    return handle;
}

QAudioManager::Handle QAudioManager::CreateAndPlayMusic(int channel, engine::AudioClipRef clip, float volume,
                                                        float pitch, double delay) {
    Handle handle = CreateMusic(channel, std::move(clip));
    if (handle) {
        handle->SetVolume(volume).SetPitch(pitch).SetDelay(delay).Play(0);
    }
    return handle;
}

QAudioManager::Handle QAudioManager::CreateAndPlayOnTimeMusic(int channel, engine::AudioClipRef clip,
                                                              float volume, float pitch, double delay) {
    Handle handle = CreateMusic(channel, std::move(clip));
    if (handle) {
        // CreateMusic turned looping on. It has to be off before ReleaseWhenFinished, or the
        // handle would not be watched and would keep its channel.
        handle->SetVolume(volume).SetPitch(pitch).SetDelay(delay).SetLoop(false).Play(0);
        handle->ReleaseWhenFinished();
    }
    return handle;
}

QAudioManager::Handle QAudioManager::GetMusic(int channel) {
    const auto found = musicSources.find(channel);
    return found == musicSources.end() ? nullptr : found->second;
}

// Unlike Stop with a fade, reaching volume 0 here does not release the handle: the music plays on
// silently in its channel.
void QAudioManager::FadeMusicVolume(int channel, float volume, float duration, float delay) {
    if (Handle handle = GetMusic(channel)) {
        handle->FadeToVolume(volume, duration, delay);
    }
}

// Returns -1 for a handle in no channel. That makes -1 unusable as a channel number, since
// releaseHandle reads it as nothing to remove.
int QAudioManager::GetChannel(const IAudioWrapper* handle) {
    for (const auto& [channel, held] : musicSources) {
        if (held.get() == handle) {
            return channel;
        }
    }
    return -1;
}

QAudioManager::Handle QAudioManager::CreateSfx(engine::AudioClipRef clip) {
    Handle handle = acquireAudioSource();
    if (!handle) {
        return nullptr;
    }
    // The set shares ownership, so the sound goes on even if the caller drops the handle. It stays
    // lent until it is stopped or a watch sees it end.
    playingSfx.insert(handle);
    handle->SetClip(std::move(clip));
    handle->SetType(AudioType::Sfx);
    handle->Set2DSound();
    return handle;
}

QAudioManager::Handle QAudioManager::CreateSfx(engine::AudioClipRef clip, const engine::Vector3& position,
                                               float maxDistance, engine::AudioRolloffMode mode) {
    Handle handle = CreateSfx(std::move(clip));
    if (handle) {
        // Must follow the plain CreateSfx, whose Set2DSound would otherwise undo it.
        handle->Set3DSound(position, maxDistance, mode);
    }
    return handle;
}

void QAudioManager::CreateAndPlaySfx(engine::AudioClipRef clip, float volume, float pitch, double delay) {
    Handle handle = CreateSfx(std::move(clip));
    if (!handle) {
        return;
    }
    handle->SetVolume(volume).SetPitch(pitch).SetLoop(false).SetDelay(delay).Play(0);
    handle->ReleaseWhenFinished();
}

// Starts no watch, because a loop does not end by itself: the caller keeps the handle and stops
// it.
QAudioManager::Handle QAudioManager::CreateAndPlayLoopingSfx(engine::AudioClipRef clip, float volume, float pitch,
                                                             double delay) {
    Handle handle = CreateSfx(std::move(clip));
    if (handle) {
        handle->SetVolume(volume).SetPitch(pitch).SetLoop(true).SetDelay(delay).Play(0);
    }
    return handle;
}

// Each delayed step shares ownership of its sound, so both survive the wait. With a fade-out delay
// of 0.5 and a fade-out of 2, the old sound is released about 2.5 seconds after the call.
void QAudioManager::CrossFade(const std::shared_ptr<IAudioWrapper>& from, const std::shared_ptr<IAudioWrapper>& to,
                              float fadeOutTime, float fadeOutDelay, float fadeInTime, float fadeInDelay) {
    if (from) {
        QRoutine::WaitAndPerform([from, fadeOutTime] { from->Stop(fadeOutTime); }, fadeOutDelay);
    }
    if (to) {
        QRoutine::WaitAndPerform([to, fadeInTime] { to->Play(fadeInTime); }, fadeInDelay);
    }
}

int QAudioManager::PoolCount() {
    return static_cast<int>(audioSourcePool.size());
}

int QAudioManager::PlayingSfxCount() {
    return static_cast<int>(playingSfx.size());
}

void QAudioManager::releaseHandle(Single& handle) {
    // Holds the handle through the erasures below, which might otherwise drop its last owner in
    // the middle of this function.
    Handle keep = handle.shared_from_this();
    // A watch left running would later stop the handle's next user.
    if (handle.releaseWatch.IsRunning()) {
        if (QAudioManager* service = RawInstance()) {
            service->StopRoutine(handle.releaseWatch);
        }
    }
    handle.releaseWatch.Reset();
    handle.stopFade = {};
    if (auto* s = handle.Source()) {
        s->Stop();
        // Killed, not completed: a running fade-out's completion must not stop the handle's next user.
        engine::tween::KillTweensOf(*s);
        // Back to neutral values for the next user. Mute and 2D or 3D are not reset here, since
        // the Create functions set them.
        s->SetClip(nullptr);
        s->SetVolume(1);
        s->SetPitch(1);
        s->SetLoop(false);
    }
    handle.delay = 0;
    if (handle.type == AudioType::Sfx) {
        playingSfx.erase(keep);
    } else if (const int channel = GetChannel(&handle); channel != -1) {
        musicSources.erase(channel);
    }
    // A music handle made as a sound (or the reverse) leaves either collection.
    playingSfx.erase(keep);
    // From here until the handle is lent again, Stop and ReleaseWhenFinished ignore it.
    handle.inPool = true;
    audioSourcePool.push_back(keep);
}

engine::Routine QAudioManager::WatchUntilFinished(Handle handle, std::function<void()> onRelease) {
    // A sound with no clip, or one that does not play once its start has come, counts as ended.
    auto* s = handle->Source();
    if (s != nullptr && s->clip() != nullptr) {
        // Waits for the scheduled start before asking whether the sound plays: Play at clock time
        // 100 with a delay of 2 waits until 102. The source is checked again after each frame
        // because it may be destroyed meanwhile.
        while (engine::AudioSettings::dspTime() < handle->scheduledStart && handle->Source() != nullptr) {
            co_await engine::NextFrame{};
        }
        // One more frame gives the source time to begin before isPlaying is trusted.
        co_await engine::NextFrame{};
        while (handle->Source() != nullptr && handle->Source()->isPlaying()) {
            co_await engine::NextFrame{};
        }
    }
    // Cleared before Stop, because releaseHandle would otherwise stop the very routine that is
    // calling it, and onRelease would be lost.
    handle->releaseWatch.Reset();
    handle->Stop();
    // Runs after the release, so the callback can start a new sound that reuses this handle.
    if (onRelease) {
        onRelease();
    }
}

} // namespace game
