#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The shared popup; each opening answers false and drops the request while one is open.
class QGenericConfirmOverlay {
public:
    static bool SpawnConfirm(std::string_view header, std::string_view body, std::function<void()> onConfirm,
                             std::function<void()> onCancel, bool localize, std::vector<std::string> headerParams = {});
    static bool SpawnNoticeOverlay(std::string_view header, std::string_view body, std::function<void()> onClose,
                                   bool localize);
    static bool SpawnErrorNoticeOverlay(std::string_view header, std::string_view body, std::function<void()> onClose,
                                        bool localize, std::vector<std::string> headerParams = {});
};

} // namespace game
