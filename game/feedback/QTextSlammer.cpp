#include "game/feedback/QTextSlammer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"

namespace game {

namespace tw = engine::tween;

void QTextSlammer::Awake() {
    Instance = this;
    RememberRest();
}

void QTextSlammer::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QTextSlammer::RememberRest() {
    engine::Text* banner = text.Get();
    if (banner == nullptr || restKnown) {
        return;
    }
    restKnown = true;
    restScale = banner->transform().localScale();
    restPosition = banner->transform().localPosition();
    restAlpha = banner->GetColor().a;
}

void QTextSlammer::DoTextSlam(const std::string& message, bool localize) {
    if (QTextSlammer* slammer = Instance.Get()) {
        slammer->Slam(message, localize);
    }
}

void QTextSlammer::Slam(const std::string& message, bool localize) {
    engine::Text* banner = text.Get();
    if (banner == nullptr) {
        return;
    }
    RememberRest();
    engine::Transform& t = banner->transform();
    // A slam cut off halfway would otherwise leave its scale and alpha as the next one's start.
    tw::KillTweensOf(t);
    tw::KillTweensOf(*banner);
    t.SetLocalScale(restScale);
    t.SetLocalPosition(restPosition);

    auto* localizer = banner->GetComponent<engine::Localize>();
    if (localize && localizer != nullptr) {
        localizer->SetTerm(message);
    } else {
        if (localizer != nullptr) {
            localizer->SetTerm("");
        }
        banner->SetText(message);
    }
    banner->gameObject().SetActive(true);
    if (localize && localizer != nullptr) {
        localizer->OnLocalize();
    }

    engine::Color clear = banner->GetColor();
    clear.a = 0;
    banner->SetColor(clear);
    tw::DOFade(*banner, restAlpha, 0.5f).SetDelay(0.2f);

    t.SetLocalScale(restScale * 1.75f);
    engine::Ref<engine::Text> self(banner);
    tw::DOScale(t, restScale, 0.7f).SetEase(tw::Ease::InQuart).OnComplete([self] {
        engine::Text* shown = self.Get();
        if (shown == nullptr) {
            return;
        }
        tw::DOShakePosition(shown->transform(), 0.3f, 15.0f, 20, 90.0f, false, true);
        tw::DOFade(*shown, 0.0f, 1.0f).SetDelay(1.0f).OnComplete([self] {
            engine::Text* faded = self.Get();
            if (faded == nullptr) {
                return;
            }
            engine::Color opaque = faded->GetColor();
            opaque.a = 1;
            faded->SetColor(opaque);
            faded->gameObject().SetActive(false);
        });
    });
}

} // namespace game
