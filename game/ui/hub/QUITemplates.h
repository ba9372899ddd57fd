#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/CatalogueTypes.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The display templates of the characters and the critters, sorted by their values when the registry is
// created, and handed out by value.
class QUITemplates : public engine::Component {
public:
    static inline engine::Ref<QUITemplates> instance;

    // Set on the scene object, in any order.
    std::vector<engine::Ref<engine::GameObject>> characterTemplates;
    std::vector<engine::Ref<engine::GameObject>> critterTemplates;

    static engine::GameObject* GetCharacter(PlayableCharacter character);
    static engine::GameObject* GetCritter(Critter critter);

    void Awake() override;
    void OnDestroy() override;

private:
    // Sorts both lists; a value with no template, or with two, is logged and then has none.
    void sortTemplates();

    std::vector<engine::Ref<engine::GameObject>> charactersByValue_;
    std::vector<engine::Ref<engine::GameObject>> crittersByValue_;
};

} // namespace game
