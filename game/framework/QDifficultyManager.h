#pragma once

#include <cstdint>

namespace game {

class SeededRandom;

// What the difficulty curves read of the profile: the world of the run, the run's height in rows and whether
// the Zudododed critter is equipped.
struct DifficultyInputs {
    int World = 1;
    std::uint32_t TotalHeight = 0;
    bool ZudododedEquipped = false;
};

// The difficulty curves. Every value is computed afresh from the inputs, so a caller that builds one from
// the current profile sees changes of world, height or critters at once. Draws name the generator they use;
// the game passes the shared one.
class QDifficultyManager {
public:
    static constexpr float worldForMaxDifficulty = 4.0f;
    static constexpr float rowForMaxDifficulty = 400.0f;

    constexpr QDifficultyManager() = default;
    constexpr explicit QDifficultyManager(const DifficultyInputs& inputs) : inputs_(inputs) {}

    const DifficultyInputs& Inputs() const { return inputs_; }
    // 0 in world 1, 1 from world 5 on (clamped by every interpolation).
    float WorldFraction() const;
    // 0 at the start of a run, 1 from row 400 on.
    float HeightFraction() const;

    int WorldWidth() const;
    int WorldHeight() const;
    float RegularBlockWeight() const;
    float ChanceForFluff() const;
    // Two draws on the generator given, in every world.
    int FluffBlockHeight(SeededRandom& random) const;

    float zudododedSpeedModifier() const;
    float CameraSpeedModifier() const;
    float LavaSpeedModifier() const;
    float ProjectileSpeedModifier() const;
    float GroundEnemySpeedModifier() const;
    float CritterBaseSpeedModifier() const;
    float CritterAlertedSpeedModifier() const;
    float PhaseDurationDifficultyModifier() const;
    float PhaseSolidTime() const;
    float PhasePassThroughTime() const;
    // One draw unless the height is below the projectile unlock row.
    bool ShouldAttemptToSpawnProjectile(SeededRandom& random) const;
    int ZudododedRowModifier() const;
    float ZudododedCoinChanceModifier() const;
    int GetCrateBurstsForWorld() const;
    // One draw: true when the draw is above the chance that shrinks with height.
    bool RandomChanceOfBonusArea(SeededRandom& random) const;
    // 1 without a draw below row 10 of the run, else a weighted pick of 1, 2 or 3 layers.
    int GetSolidLayerCount(std::int64_t offset, SeededRandom& random) const;

private:
    DifficultyInputs inputs_;
};

} // namespace game
