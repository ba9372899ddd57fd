#pragma once

#include <memory>

namespace engine {
class Template;
}

namespace game::content {

// The target marker of an incoming block: a bullseye over the target cell, drawn above the blocks.
std::shared_ptr<const engine::Template> IncomingMarkerTemplate();

} // namespace game::content
