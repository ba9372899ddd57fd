#pragma once

namespace game {

// The perks of the equipped critters that the player and the world ask about during play.
class CritterPerkManager {
public:
    static CritterPerkManager& Instance();

    // Crystalax is in a slot: one hit breaks a block of several solid layers completely.
    bool CrystalSmashPerkActive() const;
    // Shatterflame is in a slot and has not absorbed its one hit of this run.
    bool PlayerTakesExtraHit() const;
};

} // namespace game
