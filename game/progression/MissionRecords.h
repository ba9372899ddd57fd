#pragma once

#include "game/framework/NrbfGraph.h"
#include "game/progression/Mission.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace game {

// How each mission kind is kept in the profile record: its class name, the members it stores (its own
// first, then those of its base classes below Mission, nearest first) and how to make an empty one.
struct MissionRecordKind {
    struct Field {
        std::string name;       // the member's name in its class
        std::string declaredIn; // the class that declares it; the kind's own name for its own members
        nrbf::PrimitiveType type;
        std::function<nrbf::Primitive(const Mission&)> get;
        std::function<void(Mission&, const nrbf::Primitive&)> set;
    };

    std::string className;
    std::type_index type;
    std::vector<Field> fields;
    std::function<std::unique_ptr<Mission>()> make;
};

class MissionRecords {
public:
    // The kind of a live mission, by its dynamic type; null for a kind the record does not know.
    static const MissionRecordKind* Find(const Mission& mission);
    static const MissionRecordKind* Find(std::string_view className);
    static const std::vector<MissionRecordKind>& Kinds();
};

} // namespace game
