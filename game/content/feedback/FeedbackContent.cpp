/*
 * Builds the feedback resources in one call, sounds before effects, scenery and hat sprites.
 */
#include "game/content/feedback/FeedbackContent.h"

#include "game/content/feedback/EffectTemplates.h"
#include "game/content/feedback/GameSounds.h"

namespace game::content {

void RegisterFeedbackContent() {
    RegisterGameSounds();
    RegisterEffectContent();
}

} // namespace game::content
