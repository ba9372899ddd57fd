#pragma once

#include "game/progression/Mission.h"
#include "game/progression/MissionRecords.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>

namespace game {

namespace detail {
template <class T> constexpr nrbf::PrimitiveType StoredTypeOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return nrbf::PrimitiveType::Boolean;
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return nrbf::PrimitiveType::UInt32;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return nrbf::PrimitiveType::Int32;
    } else {
        static_assert(std::is_same_v<T, float>, "a mission stores bools, 32-bit integers and floats");
        return nrbf::PrimitiveType::Single;
    }
}
} // namespace detail

// How a mission kind describes itself to the profile record: its class name, then each stored member in
// declared order (its own first, then those of its bases below Mission, nearest first) with its type and
// a way to read and write it, and how to make an empty one.
//
//   return MissionDescription<TotalCoinsWearingPirateHatMission>()
//       .Member("totalCoins", &TotalCoinsMission::totalCoins)
//       .Member("goalCoins", &TotalCoinsMission::goalCoins)
//       .Build();
//
// A member of a base names that base (its ClassName) as the class that declares it.
template <class Kind> class MissionDescription {
public:
    MissionDescription()
        : kind_{std::string(Kind::ClassName), std::type_index(typeid(Kind)), {}, [] {
                    return std::unique_ptr<Mission>(std::make_unique<Kind>());
                }} {}

    template <class Owner, class T> MissionDescription& Member(std::string name, T Owner::*member) {
        static_assert(std::is_base_of_v<Owner, Kind>);
        kind_.fields.push_back(MissionRecordKind::Field{
            std::move(name), std::string(Owner::ClassName), detail::StoredTypeOf<T>(),
            [member](const Mission& mission) {
                return nrbf::Primitive(std::in_place_type<T>, Cast(mission).*member);
            },
            [member](Mission& mission, const nrbf::Primitive& value) {
                const T* stored = std::get_if<T>(&value);
                if (stored == nullptr) {
                    throw std::invalid_argument(std::string(Kind::ClassName) + ": a member of another type");
                }
                Cast(mission).*member = *stored;
            }});
        return *this;
    }

    MissionRecordKind Build() { return std::move(kind_); }

private:
    static const Kind& Cast(const Mission& mission) {
        const auto* kind = dynamic_cast<const Kind*>(&mission);
        if (kind == nullptr) {
            throw std::invalid_argument(std::string(Kind::ClassName) + ": described another kind of mission");
        }
        return *kind;
    }
    static Kind& Cast(Mission& mission) {
        return const_cast<Kind&>(Cast(static_cast<const Mission&>(mission)));
    }

    MissionRecordKind kind_;
};

} // namespace game
