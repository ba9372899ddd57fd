#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/CatalogueTypes.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

// The nut balance of the in-run display, with the sign shown while the wallet is full.
class QCoinUI : public engine::Component {
public:
    // Set on the scene object.
    engine::Ref<engine::Text> tm;
    engine::Ref<engine::Text> maxText;
    engine::Ref<engine::GameObject> maxPfx;

    void Start() override;
    void OnDestroy() override;

private:
    void onCoinChange(std::int32_t delta);
    void onTreasureUnlocked(Treasure treasure);
    void CheckWallet();
};

} // namespace game
