/*
 * Runs a single popup, reached through Instance, from opening to confirmation to closing. open
 * activates the object, fills it and adds a confirm listener; that listener calls the caller's
 * callback and then close, which animates out and deactivates the object. The object's active
 * state doubles as the open flag, so a new request is refused until the closing animation
 * completes, even one made from within the callback.
 */
#include "game/ui/hub/QHubTutorialOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/hub/HubWidgets.h"

#include <utility>

namespace game {

void QHubTutorialOverlay::Awake() {
    Instance = this;
    QBaseOverlay::Awake();
}

void QHubTutorialOverlay::Start() {
    QBaseOverlay::Start();
    // Awake has already registered Instance, so the hidden object can still be found by a later
    // spawn.
    gameObject().SetActive(false);
}

void QHubTutorialOverlay::OnDestroy() {
    // Another overlay may have registered itself since; its entry must survive this one's
    // destruction.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

// Also returns false when no overlay is registered. On either refusal onConfirm is never called.
bool QHubTutorialOverlay::SpawnHubTutorialOverlay(std::string_view header, std::string_view body,
                                                  std::string_view sprite, std::function<void()> onConfirm,
                                                  bool localize, std::vector<std::string> bodyParams) {
    QHubTutorialOverlay* popup = Instance.Get();
    if (popup == nullptr) {
        return false;
    }
    return popup->open(header, body, sprite, std::move(onConfirm), localize, bodyParams);
}

bool QHubTutorialOverlay::open(std::string_view headerText, std::string_view bodyText, std::string_view sprite,
                               std::function<void()> onConfirm, bool localize,
                               const std::vector<std::string>& bodyParams) {
    if (gameObject().activeSelf()) {
        return false;
    }
    gameObject().SetActive(true);
    animateInScale();
    if (localize) {
        hub::SetTerm(header.Get(), headerText);
        // Parameters are keyed by position: {"5", "10"} sets "0" to "5" and "1" to "10". Plain
        // text ignores them.
        for (std::size_t i = 0; i < bodyParams.size(); ++i) {
            hub::SetParameter(body.Get(), std::to_string(i), bodyParams[i]);
        }
        hub::SetTerm(body.Get(), bodyText);
    } else {
        hub::SetPlainText(header.Get(), std::string(headerText));
        hub::SetPlainText(body.Get(), std::string(bodyText));
    }
    if (engine::Image* picture = optionalTutorialImage.Get()) {
        picture->SetEnabled(!sprite.empty());
        if (!sprite.empty()) {
            picture->SetSprite(std::string(sprite));
        }
    }
    if (engine::Button* button = confirm.Get()) {
        // Makes the confirmation one-shot. The flag is raised before onConfirm runs, so a callback
        // that triggers the button again cannot run itself twice.
        auto spent = std::make_shared<bool>(false);
        const engine::Ref<QHubTutorialOverlay> self(this);
        button->onClick.AddListener([self, spent, onConfirm = std::move(onConfirm)] {
            if (*spent) {
                return;
            }
            *spent = true;
            if (onConfirm) {
                onConfirm();
            }
            PlayUISfx(KXUISfx::ButtonForward);
            // Looked up again because onConfirm may have destroyed the popup.
            if (QHubTutorialOverlay* popup = self.Get()) {
                popup->close();
            }
        });
    }
    return true;
}

void QHubTutorialOverlay::close() {
    const engine::Ref<QHubTutorialOverlay> self(this);
    animateOutScale().OnComplete([self] {
        if (QHubTutorialOverlay* popup = self.Get()) {
            popup->gameObject().SetActive(false);
        }
    });
    // Removed at once, not when the animation ends, so the next opening starts with only the
    // listener it adds itself.
    if (engine::Button* button = confirm.Get()) {
        button->onClick.RemoveAllListeners();
    }
}

void QHubTutorialOverlay::onEscape() {
    // Goes through the button's own event, so the callback, the sound and the closing are the same
    // as for a click.
    if (engine::Button* button = confirm.Get()) {
        button->onClick.Invoke();
    }
}

} // namespace game
