#include "game/progression/MissionRecords.h"

#include "game/progression/missions/MissionRoster.h"

#include <typeinfo>

namespace game {
namespace {

std::vector<MissionRecordKind> MakeKinds() {
    return MissionRoster::RecordKinds();
}

} // namespace

const std::vector<MissionRecordKind>& MissionRecords::Kinds() {
    static const std::vector<MissionRecordKind> kinds = MakeKinds();
    return kinds;
}

const MissionRecordKind* MissionRecords::Find(const Mission& mission) {
    const std::type_index type(typeid(mission));
    for (const auto& kind : Kinds()) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

const MissionRecordKind* MissionRecords::Find(std::string_view className) {
    for (const auto& kind : Kinds()) {
        if (kind.className == className) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace game
