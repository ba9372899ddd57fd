#include "game/framework/QDifficultyManager.h"

#include "game/framework/DesignValues.h"
#include "game/framework/RangedValue.h"
#include "game/framework/SeededRandom.h"
#include "game/framework/Zub2RandomUtilities.h"

namespace game {

namespace {
int Trunc(float value) {
    return static_cast<int>(value);
}
} // namespace

float QDifficultyManager::WorldFraction() const {
    return static_cast<float>(inputs_.World - 1) * (1.0f / worldForMaxDifficulty);
}

float QDifficultyManager::HeightFraction() const {
    return static_cast<float>(inputs_.TotalHeight) / rowForMaxDifficulty;
}

int QDifficultyManager::WorldWidth() const {
    return Trunc(ClampedLerp(static_cast<float>(DesignValues::MinWorldWidth),
                             static_cast<float>(DesignValues::MaxWorldWidth), WorldFraction()));
}

int QDifficultyManager::WorldHeight() const {
    return Trunc(ClampedLerp(static_cast<float>(DesignValues::MinWorldHeight),
                             static_cast<float>(DesignValues::MaxWorldHeight), WorldFraction()));
}

float QDifficultyManager::RegularBlockWeight() const {
    return ClampedLerp(7.0f, 5.0f, WorldFraction());
}

float QDifficultyManager::ChanceForFluff() const {
    return DesignValues::ChanceForFluff.Lerp(WorldFraction());
}

int QDifficultyManager::FluffBlockHeight(SeededRandom& random) const {
    const int low = DesignValues::MinFluffBlockHeight.Next(random);
    const int high = DesignValues::MaxFluffBlockHeight.Next(random);
    return Trunc(ClampedLerp(static_cast<float>(low), static_cast<float>(high), WorldFraction()));
}

float QDifficultyManager::zudododedSpeedModifier() const {
    return inputs_.ZudododedEquipped ? DesignValues::Zudododed::DifficultySpeedModifiers : 1.0f;
}

float QDifficultyManager::CameraSpeedModifier() const {
    return zudododedSpeedModifier() * ClampedLerp(1.0f, 2.0f, HeightFraction());
}

float QDifficultyManager::LavaSpeedModifier() const {
    return zudododedSpeedModifier() * ClampedLerp(1.0f, 2.0f, HeightFraction());
}

float QDifficultyManager::ProjectileSpeedModifier() const {
    return zudododedSpeedModifier() * ClampedLerp(1.0f, 1.5f, HeightFraction());
}

float QDifficultyManager::GroundEnemySpeedModifier() const {
    return zudododedSpeedModifier() * ClampedLerp(DesignValues::GroundEnemy::Difficulty::InitialSpeed,
                                                  DesignValues::GroundEnemy::Difficulty::MaximumSpeed,
                                                  HeightFraction());
}

float QDifficultyManager::CritterBaseSpeedModifier() const {
    return zudododedSpeedModifier() * DesignValues::Critter::BaseSpeedModifier;
}

float QDifficultyManager::CritterAlertedSpeedModifier() const {
    return zudododedSpeedModifier() * DesignValues::Critter::AlertedSpeedModifier;
}

float QDifficultyManager::PhaseDurationDifficultyModifier() const {
    return ClampedLerp(1.0f, 0.8f, WorldFraction());
}

float QDifficultyManager::PhaseSolidTime() const {
    return PhaseDurationDifficultyModifier() * DesignValues::Phase::SolidTime;
}

float QDifficultyManager::PhasePassThroughTime() const {
    return PhaseDurationDifficultyModifier() * DesignValues::Phase::PassThroughTime;
}

bool QDifficultyManager::ShouldAttemptToSpawnProjectile(SeededRandom& random) const {
    const std::int64_t height = static_cast<std::int64_t>(inputs_.TotalHeight);
    if (height + DesignValues::ProjectileEnemy::GuaranteeOffscreenYOffset <
        DesignValues::ProjectileEnemy::Req.Row) {
        return false;
    }
    const float t = static_cast<float>(height + ZudododedRowModifier()) / rowForMaxDifficulty;
    const float chance = DesignValues::ProjectileEnemy::ChanceOfSpawnOnHop.Lerp(t);
    return random.NextDouble() <= static_cast<double>(chance);
}

int QDifficultyManager::ZudododedRowModifier() const {
    return inputs_.ZudododedEquipped ? DesignValues::Zudododed::DifficultyRowModifer : 1;
}

float QDifficultyManager::ZudododedCoinChanceModifier() const {
    return inputs_.ZudododedEquipped ? DesignValues::Zudododed::ChanceOfCoinIncrease : 0.0f;
}

int QDifficultyManager::GetCrateBurstsForWorld() const {
    if (inputs_.World <= 2) {
        return 1;
    }
    return inputs_.World == 3 ? 2 : 3;
}

bool QDifficultyManager::RandomChanceOfBonusArea(SeededRandom& random) const {
    const double draw = random.NextDouble();
    const float chance = ClampedLerp(DesignValues::BonusArea::MinChanceOfBonusArea,
                                     DesignValues::BonusArea::MaxChanceOfBonusArea, HeightFraction());
    return draw > static_cast<double>(chance);
}

int QDifficultyManager::GetSolidLayerCount(std::int64_t offset, SeededRandom& random) const {
    const std::int64_t height = static_cast<std::int64_t>(inputs_.TotalHeight) + offset;
    if (height < 10) {
        return 1;
    }
    const float c = static_cast<float>(height) / rowForMaxDifficulty;
    // Emptied and refilled on every call; keeping it saves an allocation per generated block.
    static thread_local WeightedTable<int> weights;
    weights.clear();
    if (height < static_cast<std::int64_t>(rowForMaxDifficulty)) {
        weights.emplace_back(1, ClampedLerp(0.7f, 0.45f, c));
        weights.emplace_back(2, ClampedLerp(0.25f, 0.35f, c));
        weights.emplace_back(3, ClampedLerp(0.05f, 0.2f, c));
    } else {
        weights.emplace_back(1, 1.5f);
        weights.emplace_back(2, 4.0f);
        weights.emplace_back(3, 1.0f);
    }
    return Zub2RandomUtilities::GetWeightedRandomItem(weights, random);
}

} // namespace game
