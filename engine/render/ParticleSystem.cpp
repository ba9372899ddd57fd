#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

void ParticleSystem::Play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    hasParticles_ = true;
    time_ = 0;
}

void ParticleSystem::Stop() {
    if (emitting_) {
        emitting_ = false;
        emissionEnd_ = time_;
    }
    playing_ = false;
}

void ParticleSystem::Clear() {
    hasParticles_ = false;
}

bool ParticleSystem::IsAlive() const {
    return playing_ || (hasParticles_ && time_ < emissionEnd_ + startLifetime_);
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ && !hasParticles_) {
        return;
    }
    time_ += dt;
    if (emitting_ && !loop_ && time_ >= duration_) {
        emitting_ = false;
        emissionEnd_ = duration_;
    }
    if (!emitting_ && time_ >= emissionEnd_ + startLifetime_) {
        playing_ = false;
        hasParticles_ = false;
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake_) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Stop();
    Clear();
}

Bounds ParticleSystem::bounds() const {
    const float size = startSize_ * std::abs(transform().lossyScale().x);
    return {transform().position(), {size, size, 0}};
}

bool ParticleSystem::BuildDrawItem(DrawItem& item) const {
    if (!IsAlive()) {
        return false;
    }
    FillCommon(item, DrawKind::Particles);
    const Bounds b = bounds();
    item.position = b.center;
    item.size = {b.size.x, b.size.y};
    item.color = startColor_;
    item.shape = SpriteShape::Circle;
    return true;
}

} // namespace engine
