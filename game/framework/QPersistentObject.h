#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// Keeps a manager object alive across scene loads: the first object of a name stays, later copies of that
// name remove themselves.
class QPersistentObject : public engine::Component {
public:
    bool isPrimary = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// Creates a manager from the template "Prefabs/" + NameToCheck unless a copy of it already lives, then
// removes its own object.
class QPersistentObjectMaker : public engine::Component {
public:
    QPersistentObjectMaker() = default;
    explicit QPersistentObjectMaker(std::string nameToCheck) : NameToCheck(std::move(nameToCheck)) {}

    std::string NameToCheck;

    void Awake() override;
};

} // namespace game
