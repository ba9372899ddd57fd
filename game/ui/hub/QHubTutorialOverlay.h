#pragma once

#include "engine/core/Ref.h"
#include "game/ui/QBaseOverlay.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

// A one-button information popup of the hub: a header, a body with parameters and an optional picture.
class QHubTutorialOverlay : public QBaseOverlay {
public:
    static inline engine::Ref<QHubTutorialOverlay> Instance;

    // Set on the scene object.
    engine::Ref<engine::Text> header;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Button> confirm;
    engine::Ref<engine::Image> optionalTutorialImage;

    // Opens the popup; false, changing nothing, while it is open. An empty sprite hides the picture.
    static bool SpawnHubTutorialOverlay(std::string_view header, std::string_view body, std::string_view sprite,
                                        std::function<void()> onConfirm, bool localize,
                                        std::vector<std::string> bodyParams = {});

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    // The back key confirms.
    void onEscape() override;

private:
    bool open(std::string_view headerText, std::string_view bodyText, std::string_view sprite,
              std::function<void()> onConfirm, bool localize, const std::vector<std::string>& bodyParams);
    void close();
};

} // namespace game
