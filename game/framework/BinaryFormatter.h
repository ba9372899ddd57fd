#pragma once

#include "game/framework/NrbfGraph.h"
#include "game/framework/NrbfReader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

// The binary serializer of the save record: object graphs to MS-NRBF bytes and back, with the reader's
// bounds.
class BinaryFormatter {
public:
    BinaryFormatter() = default;
    explicit BinaryFormatter(nrbf::Limits limits) : limits_(limits) {}

    // Throws std::invalid_argument for a graph that breaks its own types.
    std::vector<std::uint8_t> Serialize(const nrbf::Graph& graph) const;
    nrbf::ReadResult Deserialize(std::span<const std::uint8_t> bytes) const;

    const nrbf::Limits& limits() const { return limits_; }

private:
    nrbf::Limits limits_;
};

// The outcome of turning bytes into an object: the object, or why there is none.
template <class T> struct Deserialized {
    std::unique_ptr<T> object;
    std::string error;

    explicit operator bool() const { return object != nullptr; }
};

} // namespace game
