#include "game/player/QGroundedState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#include <cmath>
#include <span>

namespace game {

namespace {

const engine::Vector2 kDown{0.0f, -1.0f};
const engine::Vector2 kRight{1.0f, 0.0f};
constexpr std::size_t kHitBuffer = 10;

int SignOf(float value) {
    return (value > 0.0f) - (value < 0.0f);
}

} // namespace

QGroundedState::GroundState::GroundState(engine::Collider2D* collider, engine::Transform& transform,
                                         std::set<int> acceptableLayers)
    : collider_(collider), transform_(&transform), layers_(std::move(acceptableLayers)) {}

bool QGroundedState::GroundState::onAcceptableLayer(const engine::Collider2D& hit) const {
    return layers_.contains(hit.gameObject().layer());
}

bool QGroundedState::GroundState::IsGround() const {
    const engine::Collider2D* collider = collider_.Get();
    if (collider == nullptr) {
        return false;
    }
    const engine::Bounds box = collider->bounds();
    const float bottom = box.min().y;
    const std::array<engine::Vector2, 3> posts{engine::Vector2{box.min().x, bottom},
                                               engine::Vector2{box.center.x, bottom},
                                               engine::Vector2{box.max().x, bottom}};
    std::array<engine::RaycastHit2D, kHitBuffer> hits;
    for (const engine::Vector2& post : posts) {
        const int count = engine::Physics2D::RaycastNonAlloc(post, kDown, hits, groundLengthTest);
        for (int i = 0; i < count; ++i) {
            if (onAcceptableLayer(*hits[static_cast<std::size_t>(i)].collider)) {
                return true;
            }
        }
    }
    return false;
}

int QGroundedState::GroundState::WallDirection(int& wallLayer) const {
    wallLayer = -1;
    const engine::Collider2D* collider = collider_.Get();
    const engine::Transform* transform = transform_.Get();
    if (collider == nullptr || transform == nullptr) {
        return 0;
    }
    const engine::Bounds box = collider->bounds();
    const float left = box.min().x;
    const float right = box.max().x;
    const std::array<engine::Vector2, 6> posts{
        engine::Vector2{left, box.max().y},  engine::Vector2{left, box.center.y},  engine::Vector2{left, box.min().y},
        engine::Vector2{right, box.max().y}, engine::Vector2{right, box.center.y}, engine::Vector2{right, box.min().y}};
    const float centreX = transform->position().x;
    std::array<engine::RaycastHit2D, kHitBuffer> hits;
    for (const engine::Vector2& post : posts) {
        const engine::Vector2 away = post.x < centreX ? kRight * -1.0f : kRight;
        const int count = engine::Physics2D::RaycastNonAlloc(post, away, hits, wallLegnthTest);
        for (int i = 0; i < count; ++i) {
            const engine::RaycastHit2D& hit = hits[static_cast<std::size_t>(i)];
            if (onAcceptableLayer(*hit.collider)) {
                wallLayer = hit.collider->gameObject().layer();
                return -SignOf(hit.normal.x);
            }
        }
    }
    return 0;
}

void QGroundedState::Awake() {
    makeProbe();
}

// Each mask names one layer: its number is the mask's base-2 logarithm.
void QGroundedState::makeProbe() {
    std::set<int> layers;
    for (const engine::LayerMask& mask : acceptableLayers) {
        if (mask.value <= 0) {
            engine::Log::Warning("QGroundedState: a layer mask that names no layer is ignored");
            continue;
        }
        layers.insert(static_cast<int>(std::lround(std::log2(static_cast<double>(mask.value)))));
    }
    acceptableLayers.clear();
    auto* collider = GetComponent<engine::Collider2D>();
    if (collider == nullptr) {
        engine::Log::Warning("QGroundedState has no 2D collider on its object; it reports nothing");
    }
    probe_.emplace(collider, transform(), std::move(layers));
}

bool QGroundedState::SampleIsGrounded() const {
    return probe_ && probe_->IsGround();
}

void QGroundedState::Update() {
    if (!probe_) {
        return;
    }
    WallDirection = probe_->WallDirection(WallLayer);
    IsGround = probe_->IsGround();
}

} // namespace game
