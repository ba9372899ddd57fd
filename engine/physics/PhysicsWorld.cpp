#include "engine/physics/PhysicsWorld.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace engine {

struct PhysicsWorld::Entry {
    Collider2D* collider;
    WorldShape shape;
    Bounds bounds;
    Rigidbody2D* body;
    bool trigger;
};

namespace {

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    return std::visit(
        [](const auto& x, const auto& y) {
            using X = std::decay_t<decltype(x)>;
            using Y = std::decay_t<decltype(y)>;
            if constexpr (std::is_same_v<X, CircleShape> && std::is_same_v<Y, BoxShape>) {
                return Overlaps(y, x);
            } else {
                return Overlaps(x, y);
            }
        },
        a, b);
}

std::optional<ShapeHit> CastAgainst(const Vector2& origin, const Vector2& direction, float distance,
                                    const WorldShape& shape) {
    return std::visit([&](const auto& s) { return engine::Raycast(origin, direction, distance, s); }, shape);
}

} // namespace

PhysicsWorld::PhysicsWorld(App& app) : app_(app) {
    hook_ = app_.AddStepHook(FrameStep::FixedStep, [this] { Step(Time::kFixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    app_.RemoveStepHook(hook_);
}

void PhysicsWorld::Add(Collider2D& collider) {
    known_.insert_or_assign(collider.serial(), Ref<Collider2D>(collider));
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
        colliders_.push_back(&collider);
    }
}

void PhysicsWorld::Remove(Collider2D& collider) {
    std::erase(colliders_, &collider);
    Deliver(tracker_.Remove(collider.serial()));
}

void PhysicsWorld::Forget(const Collider2D& collider) {
    std::erase(colliders_, &collider);
    tracker_.Remove(collider.serial());
    known_.erase(collider.serial());
}

void PhysicsWorld::Add(Rigidbody2D& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) {
        bodies_.push_back(&body);
    }
}

void PhysicsWorld::Remove(Rigidbody2D& body) {
    std::erase(bodies_, &body);
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return tracker_.IsTouching(ColliderPair::Of(a.serial(), b.serial()));
}

void PhysicsWorld::Step(float dt) {
    // Bodies added or removed by a move's side effects wait for the next step.
    const std::vector<Rigidbody2D*> bodies = bodies_;
    for (Rigidbody2D* body : bodies) {
        if (std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) {
            body->Advance(dt);
        }
    }
    Deliver(tracker_.Step(FindOverlaps()));
}

std::vector<PhysicsWorld::Entry> PhysicsWorld::Snapshot() const {
    std::vector<Entry> entries;
    entries.reserve(colliders_.size());
    for (Collider2D* collider : colliders_) {
        // One that is to be destroyed at the frame's end has left already: its contacts end at this step.
        if (!collider->isActiveAndEnabled() || collider->destroyRequested()) {
            continue;
        }
        WorldShape shape = collider->Shape();
        const Bounds bounds = std::visit([](const auto& s) { return s.bounds(); }, shape);
        entries.push_back(
            {collider, std::move(shape), bounds, collider->attachedRigidbody(), collider->isTrigger()});
    }
    return entries;
}

std::vector<ColliderPair> PhysicsWorld::FindOverlaps() const {
    std::vector<Entry> entries = Snapshot();
    // Sweep along x: only boxes whose x ranges meet are tested.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.bounds.min().x < b.bounds.min().x; });
    std::vector<ColliderPair> pairs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        const float reach = a.bounds.max().x;
        for (std::size_t j = i + 1; j < entries.size() && entries[j].bounds.min().x < reach; ++j) {
            const Entry& b = entries[j];
            if (!a.trigger && !b.trigger) {
                continue;
            }
            if ((a.body == nullptr && b.body == nullptr) || a.body == b.body) {
                continue; // two static colliders, or two parts of one body
            }
            if (!ShapesOverlap(a.shape, b.shape)) {
                continue;
            }
            pairs.push_back(ColliderPair::Of(a.collider->serial(), b.collider->serial()));
        }
    }
    return pairs;
}

void PhysicsWorld::Deliver(std::vector<TriggerNotice> notices) {
    if (delivering_ > 0) {
        deferred_.insert(deferred_.end(), notices.begin(), notices.end());
        return;
    }
    ++delivering_;
    std::deque<TriggerNotice> queue(notices.begin(), notices.end());
    while (!queue.empty()) {
        const TriggerNotice notice = queue.front();
        queue.pop_front();
        DeliverOne(notice);
        queue.insert(queue.begin(), deferred_.begin(), deferred_.end());
        deferred_.clear();
    }
    --delivering_;
}

void PhysicsWorld::DeliverOne(const TriggerNotice& notice) {
    // An enter or stay needs the contact still to hold when its turn comes: an earlier handler may have
    // ended it.
    if (notice.phase != TriggerPhase::Exit && !tracker_.IsTouching(notice.pair)) {
        return;
    }
    const auto first = known_.find(notice.pair.first);
    const auto second = known_.find(notice.pair.second);
    if (first == known_.end() || second == known_.end()) {
        return;
    }
    // Copies: a handler may add or free colliders, which changes the map.
    const Ref<Collider2D> a = first->second;
    const Ref<Collider2D> b = second->second;
    // A collider destroyed by an earlier notice of this step hears no more enters or stays (the two sides
    // of one contact still both hear it).
    const auto leaving = [&] {
        return notice.phase != TriggerPhase::Exit && (a->destroyRequested() || b->destroyRequested());
    };
    if (!a || !b || leaving()) {
        return;
    }
    Deliver(notice.phase, *a, *b);
    if (a && b) {
        Deliver(notice.phase, *b, *a);
    }
}

void PhysicsWorld::Deliver(TriggerPhase phase, Collider2D& receiver, Collider2D& other) {
    const Ref<Collider2D> otherRef(other);
    GameObject& object = receiver.gameObject();
    Rigidbody2D* body = receiver.attachedRigidbody();
    GameObject* bodyObject =
        body != nullptr && &body->gameObject() != &object ? &body->gameObject() : nullptr;
    const Ref<GameObject> bodyRef(bodyObject);
    Notify(object, phase, other);
    if (bodyRef && otherRef) {
        Notify(*bodyRef, phase, *otherRef);
    }
}

void PhysicsWorld::Notify(GameObject& object, TriggerPhase phase, Collider2D& other) {
    const Ref<Collider2D> otherRef(other);
    std::vector<Ref<Component>> receivers;
    receivers.reserve(object.componentCount());
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        receivers.emplace_back(object.GetComponentAt(i));
    }
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (component == nullptr || !component->isActiveAndEnabled() || !otherRef) {
            continue;
        }
        switch (phase) {
        case TriggerPhase::Enter:
            component->OnTriggerEnter2D(*otherRef);
            break;
        case TriggerPhase::Stay:
            component->OnTriggerStay2D(*otherRef);
            break;
        case TriggerPhase::Exit:
            component->OnTriggerExit2D(*otherRef);
            break;
        }
    }
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                   float distance, int layerMask) const {
    std::vector<RaycastHit2D> hits;
    const Vector2 unit = direction.normalized();
    if (unit == Vector2{} || !(distance >= 0)) {
        return hits;
    }
    const LayerMask mask(layerMask);
    for (Collider2D* collider : colliders_) {
        if (!collider->isActiveAndEnabled() || !mask.Includes(collider->gameObject().layer())) {
            continue;
        }
        if (collider->isTrigger() && !queriesHitTriggers_) {
            continue;
        }
        if (const auto hit = CastAgainst(origin, unit, distance, collider->Shape())) {
            const float fraction = std::isinf(distance) || distance == 0 ? 0 : hit->distance / distance;
            hits.push_back({collider, hit->point, hit->normal, hit->distance, fraction});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance < b.distance ||
               (a.distance == b.distance && a.collider->serial() < b.collider->serial());
    });
    return hits;
}

int PhysicsWorld::Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask,
                          std::span<RaycastHit2D> results) const {
    const std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    const std::size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

} // namespace engine
