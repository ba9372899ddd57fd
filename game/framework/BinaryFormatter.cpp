#include "game/framework/BinaryFormatter.h"

#include "game/framework/NrbfWriter.h"

namespace game {

std::vector<std::uint8_t> BinaryFormatter::Serialize(const nrbf::Graph& graph) const {
    return nrbf::Write(graph);
}

nrbf::ReadResult BinaryFormatter::Deserialize(std::span<const std::uint8_t> bytes) const {
    return nrbf::Read(bytes, limits_);
}

} // namespace game
