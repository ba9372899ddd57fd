#pragma once

namespace game {

// The save record of the profile and its storage.
class SaveLoadManager {
public:
    // Writes the record; a forced save writes at once.
    static void Save(bool force);
};

} // namespace game
