#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/LayerMask.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

namespace engine {
class Collider2D;
class Transform;
} // namespace engine

namespace game {

// A ray-cast probe: whether its object stands on ground or touches a wall on one of the accepted layers.
// Nothing in the game reads it; it works by itself on an object with a 2D collider.
class QGroundedState : public engine::Component {
public:
    // The probe of one object: posts on its collider's edges and short rays away from them.
    class GroundState {
    public:
        static constexpr float wallLegnthTest = 0.02f;
        static constexpr float groundLengthTest = 0.08f;

        GroundState(engine::Collider2D* collider, engine::Transform& transform, std::set<int> acceptableLayers);

        bool IsGround() const;
        // The wall's side: -1, 0 or 1, with the wall's layer (-1 when none).
        int WallDirection(int& wallLayer) const;

    private:
        bool onAcceptableLayer(const engine::Collider2D& hit) const;

        engine::Ref<engine::Collider2D> collider_;
        engine::Ref<engine::Transform> transform_;
        std::set<int> layers_;
    };

    // Set in the scene: one mask per accepted layer; turned into layer numbers when created.
    std::vector<engine::LayerMask> acceptableLayers;

    int WallDirection = 0;
    int WallLayer = -1;
    bool IsGround = false;
    bool IsWall() const { return WallDirection != 0; }
    bool IsTouching() const { return IsGround || IsWall(); }

    // A fresh ground test.
    bool SampleIsGrounded() const;

    void Awake() override;
    void Update() override;

private:
    void makeProbe();

    std::optional<GroundState> probe_;
};

} // namespace game
