#include "game/framework/DesignValues.h"

#include "game/framework/Zub2RandomUtilities.h"

#include <limits>

namespace game::DesignValues {

// Each roll compares one double draw with a float threshold widened to double.
int RandomBlockSolidLayers(SeededRandom& random) {
    const double d = random.NextDouble();
    if (d < 0.2f) {
        return 3;
    }
    if (d < 0.5f) {
        return 2;
    }
    return 1;
}

int RandomCrateSolidLayers(SeededRandom& random) {
    return random.NextDouble() < 0.35f ? 2 : 1;
}

int BonusArea::BlockHeight(SeededRandom& random) {
    if (random.NextDouble() < 0.5f) {
        return random.Next(0, 3);
    }
    return 3;
}

int BonusArea::CrateStackHeight(SeededRandom& random) {
    if (random.NextDouble() < 0.2f) {
        return 1;
    }
    return random.Next(2, 3);
}

int Crate::CoinSprayXRange() {
    return Zub2RandomUtilities::SharedRandom().Next(50, 200);
}

int Crate::CoinSprayYRange() {
    return Zub2RandomUtilities::SharedRandom().Next(20, 200);
}

engine::Vector3 Crate::RandomCoinDirection() {
    const int x = CoinSprayXRange();
    const int xSign = Zub2RandomUtilities::RandomSign();
    const int y = CoinSprayYRange();
    const int ySign = Zub2RandomUtilities::RandomSign();
    return {static_cast<float>(x * xSign), static_cast<float>(y * ySign), 0.0f};
}

float IncomingBlock::GetTimeForIncomingBlock(unsigned int rows) {
    const auto firstRow = static_cast<unsigned int>(Req.Row);
    if (rows < firstRow) {
        return std::numeric_limits<float>::max();
    }
    const float fraction =
        static_cast<float>(rows - firstRow) / static_cast<float>(rowsBetweenMaxAndMinTimes);
    return ClampedLerp(maxTimeBetweenIncomnigHazard, minTimeBetweenIncomnigHazard, fraction);
}

bool Critter::ChanceOfCritter() {
    return Zub2RandomUtilities::SharedRandom().NextDouble() <= 0.3f;
}

int TreasureData::GetStarForTreasureUnlock(Treasure treasure) {
    switch (treasure) {
    case Treasure::TitaniumHammer:
        return 6;
    case Treasure::ElevatorPass:
        return 9;
    case Treasure::GraphicsWrench:
        return 12;
    case Treasure::KeyRing:
        return 24;
    case Treasure::ChestOHats:
        return 15;
    case Treasure::Strongbox:
        return 18;
    case Treasure::CritterCodex:
        return 27;
    case Treasure::DeliverySlip:
        return 30;
    case Treasure::SlimeMoon:
        return 36;
    case Treasure::GlitchChip:
        return 42;
    case Treasure::EnergyDeflector:
        return 48;
    }
    return std::numeric_limits<int>::max();
}

} // namespace game::DesignValues
