#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// A model of a particle effect: it emits for its duration (or without end when it loops) and its
// particles live on for their lifetime after the emission stops. With play on awake it starts each time
// its object is activated; deactivating it clears it. It runs on engine-scaled time.
class ParticleSystem : public Renderer {
public:
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds; }
    const Color& startColor() const { return startColor_; }
    void SetStartColor(const Color& color) { startColor_ = color; }
    float startSize() const { return startSize_; }
    void SetStartSize(float size) { startSize_ = size; }

    // Starts from the beginning unless it is already playing.
    void Play();
    // Stops emitting; the particles already out live on.
    void Stop();
    // Removes every particle.
    void Clear();

    // Playing from Play until it is stopped, or until a system that does not loop has finished emitting
    // and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && !IsAlive(); }
    // Playing, or still showing particles.
    bool IsAlive() const;
    // Seconds since it started playing.
    float time() const { return time_; }

    // Moves the effect on by dt seconds (the frame does this with the scaled frame time).
    void Simulate(float dt);

    Bounds bounds() const override;
    bool BuildDrawItem(DrawItem& item) const override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float duration_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float startLifetime_ = 1;
    Color startColor_ = Color::White();
    float startSize_ = 32;

    bool playing_ = false;
    bool emitting_ = false;
    bool hasParticles_ = false;
    float time_ = 0;
    float emissionEnd_ = 0; // time when the emission stopped
};

} // namespace engine
