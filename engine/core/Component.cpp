#include "engine/core/Component.h"

#include "engine/core/App.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ != nullptr && enabled_ && gameObject_->activeInHierarchy();
}

bool Component::destroyRequested() const {
    if (destroyRequested_ || dying_) {
        return true;
    }
    for (const Transform* t = gameObject_ != nullptr ? &gameObject_->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        if (t->gameObject().destroyRequested()) {
            return true;
        }
    }
    return false;
}

void Component::SetEnabled(bool enabled) {
    if (gameObject_ == nullptr) {
        enabled_ = enabled;
        return;
    }
    detail::EngineOf(gameObject_->app()).world.SetEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return detail::EngineOf(gameObject_->app()).routines.Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(Routine routine, std::weak_ptr<const void> bodyLife) {
    return detail::EngineOf(gameObject_->app())
        .routines.Start(*this, std::move(routine), std::move(bodyLife));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    detail::EngineOf(gameObject_->app()).routines.Stop(*this, handle);
}

void Component::StopAllRoutines() {
    detail::EngineOf(gameObject_->app()).routines.StopAllOf(*this);
}

} // namespace engine
