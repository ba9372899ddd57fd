#include "game/ui/QGenericConfirmOverlay.h"

namespace game {

// The popup's screen comes with the overlays; until then no request opens.
bool QGenericConfirmOverlay::SpawnConfirm(std::string_view, std::string_view, std::function<void()>,
                                          std::function<void()>, bool, std::vector<std::string>) {
    return false;
}

bool QGenericConfirmOverlay::SpawnNoticeOverlay(std::string_view, std::string_view, std::function<void()>, bool) {
    return false;
}

bool QGenericConfirmOverlay::SpawnErrorNoticeOverlay(std::string_view, std::string_view, std::function<void()>, bool,
                                                     std::vector<std::string>) {
    return false;
}

} // namespace game
