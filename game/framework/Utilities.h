#pragma once

#include "game/framework/BinaryFormatter.h"
#include "game/framework/NrbfObjects.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
struct PhysicsMaterial2D;
} // namespace engine

namespace game {

// Small shared utilities.
class Utilities {
public:
    // The digits of count padded with "0" on the left to textLength characters (never cut), with "x" in
    // front when addX is set: 7, 3, true gives "x007".
    static std::string FormatTextForCount(unsigned int count, int textLength, bool addX);

    // Frames the collider's bounds from outside with four boxes 100 units thick, on an object named
    // "env bounds" on the named layer, a child of the collider's object placed at the world origin. An
    // unknown layer name falls back to the default layer with a warning.
    static engine::GameObject& AddBoxOutsideBounds(const engine::Collider2D& edgeBounds,
                                                   std::string_view layer);
    // Gives the material to every collider that has none yet.
    static void SetPhysicsMaterialForBoxColliders(std::span<engine::BoxCollider2D* const> colliders,
                                                  const std::shared_ptr<engine::PhysicsMaterial2D>& material);

    // The bytes of an object's graph, with the given serializer or a new one. The object's type provides
    // `nrbf::Graph ToGraph(const T&)`.
    template <class T>
    static std::vector<std::uint8_t> ObjectToByteArray(const T& object,
                                                       const BinaryFormatter* formatter = nullptr) {
        return (formatter != nullptr ? *formatter : BinaryFormatter{}).Serialize(ToGraph(object));
    }

    // The object the bytes hold, which must be a T: bytes that do not decode fail with the serializer's
    // error, a graph of another type or shape with a cast error. T provides
    // `std::unique_ptr<T> FromGraph(const nrbf::Graph&, const T*)`, throwing nrbf::MappingError.
    template <class T>
    static Deserialized<T> ByteArrayToObject(std::span<const std::uint8_t> bytes,
                                             const BinaryFormatter* formatter = nullptr) {
        const nrbf::ReadResult read =
            (formatter != nullptr ? *formatter : BinaryFormatter{}).Deserialize(bytes);
        if (!read.graph) {
            return {nullptr, "the bytes do not decode: " + read.error};
        }
        try {
            return {FromGraph(*read.graph, static_cast<const T*>(nullptr)), {}};
        } catch (const nrbf::MappingError& error) {
            return {nullptr, std::string("the graph is not the expected record: ") + error.what()};
        }
    }
};

} // namespace game
