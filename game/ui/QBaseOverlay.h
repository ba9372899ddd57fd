#pragma once

#include "game/ui/QBaseUI.h"

namespace game {

// The base of every screen and popup: the back key calls onEscape once until it is allowed again.
class QBaseOverlay : public QBaseUI {
public:
    void OnEnable() override { canCallEscape = true; }
    // The back key, pressed while the overlay may take it, clears the flag before onEscape runs.
    void Update() override;
    void setCanCallEscapeTrue() { canCallEscape = true; }

    bool canCallEscape = false;

protected:
    virtual void onEscape() {}
};

} // namespace game
