#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/ui/QBaseOverlay.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

// The one modal popup: a question with two buttons, or a notice with one. A request while it is showing or
// closing is refused with false, and the caller's actions are dropped.
class QGenericConfirmOverlay : public QBaseOverlay {
public:
    static inline engine::Ref<QGenericConfirmOverlay> Instance;

    // Set on the scene object. header carries a Localize and a LocalizeParams, body a Localize; each button
    // has one or more localized texts among its children.
    engine::Ref<engine::Text> header;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Button> confirm;
    engine::Ref<engine::Button> cancel;
    // Recorded at each opening and restored when its close completes.
    engine::Vector2 confirmOriginalPos;
    engine::Vector2 cancelOriginalPos;

    // A yes/no question; header and body are terms when localize, else plain texts. headerParams fill the
    // header's parameters "0", "1", ... as they stand.
    static bool SpawnConfirm(std::string_view header, std::string_view body, std::function<void()> onConfirm,
                             std::function<void()> onCancel, bool localize, std::vector<std::string> headerParams = {});
    // A question with its own button labels.
    static bool SpawnConfirm(std::string_view header, std::string_view body, std::string_view confirmText,
                             std::string_view cancelText, std::function<void()> onConfirm,
                             std::function<void()> onCancel, bool localize);
    // A notice whose one button runs onClose; the back key closes it without running it.
    static bool SpawnNoticeOverlay(std::string_view header, std::string_view body, std::function<void()> onClose,
                                   bool localize);
    // A notice whose one button and the back key both run onClose.
    static bool SpawnErrorNoticeOverlay(std::string_view header, std::string_view body, std::function<void()> onClose,
                                        bool localize, std::vector<std::string> headerParams = {});

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    // The back key is the cancel button.
    void onEscape() override;

private:
    // One opening's actions; the first press of either button spends it.
    struct Opening {
        std::function<void()> onConfirm;
        std::function<void()> onCancel;
        bool confirmCalled = false;
        bool cancelCalled = false;
    };

    bool Open(std::string_view headerText, std::string_view bodyText, std::function<void()> onConfirm,
              std::function<void()> onCancel, bool localize, const std::vector<std::string>& headerParams);
    void SetTexts(std::string_view headerText, std::string_view bodyText, bool localize,
                  const std::vector<std::string>& headerParams);
    void Answer(Opening& opening, bool confirmed);
    void cleanUpRefs();
    void ShowAlone(engine::Button& shown, engine::Button& hidden, bool localize);
    static void setTextForButton(engine::Button& button, std::string_view label, bool localize);
    static QGenericConfirmOverlay* Live();
};

} // namespace game
