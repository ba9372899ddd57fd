#pragma once

namespace game {
class QEffectsPool;
}

namespace game::content {

// The effect templates, the per-environment break and scenery records, and the hat sprites.
void RegisterEffectContent();
// Gives the gameplay scene's effects pool its templates.
void AssignEffectTemplates(QEffectsPool& pool);

} // namespace game::content
