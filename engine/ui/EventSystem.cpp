#include "engine/ui/EventSystem.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {
namespace {

// What the interface's pointer handling keeps per app, so two apps (or a test after another) share nothing.
struct EventSystemState {
    Ref<EventSystem> current;
    EventSystem::PointerSource source;
    Vector2 lastPointerPosition;
};

EventSystemState* StateOrNull() {
    App* app = App::Current();
    return app != nullptr ? &app->GetSystem<EventSystemState>() : nullptr;
}

// Without an app there is nothing to keep; writes go to a scratch copy that is cleared each time.
EventSystemState& State() {
    if (EventSystemState* state = StateOrNull()) {
        return *state;
    }
    static EventSystemState nowhere;
    nowhere = {};
    return nowhere;
}

Ref<EventSystem>& CurrentRef() {
    return State().current;
}

PointerPhase PhaseOf(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return PointerPhase::Began;
    case TouchPhase::Moved:
        return PointerPhase::Moved;
    case TouchPhase::Stationary:
        return PointerPhase::Stationary;
    case TouchPhase::Ended:
        return PointerPhase::Ended;
    case TouchPhase::Canceled:
        return PointerPhase::Canceled;
    }
    return PointerPhase::Canceled;
}

// The frame's touches; the front end's mouse arrives as one of them.
std::vector<PointerSample> TouchesOfTheFrame() {
    std::vector<PointerSample> samples;
    for (const Touch& touch : Input::touches()) {
        samples.push_back({touch.fingerId, PhaseOf(touch.phase), touch.position});
    }
    return samples;
}

bool StartsOwnSorting(const GameObject& object) {
    const Canvas* nested = object.GetComponent<Canvas>();
    return nested != nullptr && nested->enabled() && nested->overrideSorting();
}

// The graphics of one canvas in drawing order, leaving out the parts that sort on their own.
void CollectGraphics(const GameObject& object, bool isCanvasRoot, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy() || (!isCanvasRoot && StartsOwnSorting(object))) {
        return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        out.push_back(graphic);
    }
    for (const Transform* child : object.transform().children()) {
        CollectGraphics(child->gameObject(), false, out);
    }
}

bool TakesRaycasts(const Canvas& canvas) {
    const auto* raycaster = canvas.GetComponent<GraphicRaycaster>();
    return raycaster != nullptr && raycaster->enabled();
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    for (Transform* x = &a->transform(); x != nullptr; x = x->parent()) {
        for (Transform* y = &b->transform(); y != nullptr; y = y->parent()) {
            if (x == y) {
                return &x->gameObject();
            }
        }
    }
    return nullptr;
}

} // namespace

EventSystem* EventSystem::Current() {
    return CurrentRef().Get();
}

EventSystem& EventSystem::EnsureExists() {
    if (EventSystem* current = Current()) {
        return *current;
    }
    GameObject& object = GameObject::Create("EventSystem");
    SceneManager::DontDestroyOnLoad(object);
    auto& made = object.AddComponent<EventSystem>();
    // In charge at once, even when a scene build holds its Awake back.
    CurrentRef() = &made;
    return made;
}

void EventSystem::SetPointerSource(PointerSource source) {
    State().source = std::move(source);
}

const Camera* PointerEventData::pressEventCamera() const {
    const Canvas* canvas = pressCanvas();
    return canvas != nullptr ? canvas->EventCamera() : nullptr;
}

Vector2 EventSystem::CurrentPointerPosition() {
    const EventSystemState* state = StateOrNull();
    return state != nullptr ? state->lastPointerPosition : Vector2{};
}

void EventSystem::Awake() {
    Ref<EventSystem>& current = gameObject().app().GetSystem<EventSystemState>().current;
    if (current.Get() == nullptr) {
        current = this;
    }
}

void EventSystem::OnDestroy() {
    Ref<EventSystem>& current = gameObject().app().GetSystem<EventSystemState>().current;
    if (current.Get() == this) {
        current.Reset();
    }
}

void EventSystem::OnDisable() {
    CancelAll();
}

void EventSystem::Update() {
    if (Current() != this) {
        return;
    }
    const PointerSource& source = gameObject().app().GetSystem<EventSystemState>().source;
    Process(source ? source() : TouchesOfTheFrame());
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    std::vector<RaycastResult> results;
    for (Canvas* canvas : Canvas::SortedForRaycast()) {
        if (!TakesRaycasts(*canvas)) {
            continue;
        }
        std::vector<Graphic*> graphics;
        CollectGraphics(canvas->gameObject(), true, graphics);
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic& graphic = **it;
            if (!graphic.isActiveAndEnabled() || !graphic.raycastTarget() ||
                !CanvasGroup::AllowsRaycasts(graphic.gameObject()) || !graphic.Raycast(screenPoint)) {
                continue;
            }
            results.push_back({Ref<GameObject>(graphic.gameObject()), Ref<Graphic>(graphic),
                               Ref<Canvas>(canvas), screenPoint});
        }
    }
    return results;
}

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const auto& entry) { return entry.second->pointerCurrentRaycast.IsValid(); });
}

void EventSystem::Process(const std::vector<PointerSample>& pointers) {
    if (pointers.empty() && pointers_.empty()) {
        return; // nothing touches the screen: no walk over the interface
    }
    // A handler may switch this event system off; the pointers it drops are released once this pass is
    // over, and the pass stops delivering. Each pointer's data is held while it is handled.
    ++processing_;
    struct Done {
        EventSystem& system;
        ~Done() {
            if (--system.processing_ == 0 && system.cancelPending_) {
                system.cancelPending_ = false;
                system.CancelAll();
            }
        }
    } done{*this};
    Canvas::UpdateAll();
    // Pointers that vanished without an end are released.
    std::vector<int> vanished;
    for (const auto& entry : pointers_) {
        const int id = entry.first;
        const bool present = std::any_of(pointers.begin(), pointers.end(),
                                         [id](const PointerSample& s) { return s.id == id; });
        if (!present) {
            vanished.push_back(id);
        }
    }
    for (const int id : vanished) {
        const auto found = pointers_.find(id);
        if (cancelPending_ || found == pointers_.end()) {
            continue;
        }
        const std::shared_ptr<PointerEventData> held = found->second;
        pointers_.erase(found);
        Release(*held);
        ChangeEnter(*held, nullptr);
    }
    for (const PointerSample& sample : pointers) {
        if (cancelPending_) {
            break;
        }
        auto& slot = pointers_[sample.id];
        const bool fresh = slot == nullptr;
        if (fresh) {
            slot = std::make_shared<PointerEventData>();
            slot->pointerId = sample.id;
            slot->position = sample.position;
        }
        const std::shared_ptr<PointerEventData> held = slot;
        PointerEventData& data = *held;
        data.Reset();
        data.delta = sample.position - data.position;
        data.position = sample.position;
        gameObject().app().GetSystem<EventSystemState>().lastPointerPosition = sample.position;
        const std::vector<RaycastResult> hits = RaycastAll(sample.position);
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;

        const bool released = sample.phase == PointerPhase::Ended || sample.phase == PointerPhase::Canceled;
        if (sample.phase == PointerPhase::Began || (fresh && !released)) {
            ChangeEnter(data, over.Get());
            Press(data);
        }
        if (released) {
            if (!cancelPending_) {
                Release(data);
                ChangeEnter(data, nullptr);
            }
            pointers_.erase(sample.id);
            continue;
        }
        if (cancelPending_) {
            break;
        }
        ChangeEnter(data, over.Get());
        MoveAndDrag(data);
    }
}

void EventSystem::Press(PointerEventData& data) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Refs throughout: a down handler may destroy its own object at once.
    const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;

    Ref<GameObject> pressed =
        ExecuteUpwards<PointerDownHandler>(over.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    if (!pressed) {
        pressed = FindHandlerUpwards<PointerClickHandler>(over.Get());
    }
    const float now = Time::unscaledTime();
    if (pressed && pressed == data.pointerPress && now - data.clickTime < 0.3f) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerDrag = FindHandlerUpwards<DragHandler>(over.Get());
    if (GameObject* drag = data.pointerDrag.Get()) {
        ExecuteOn<InitializePotentialDragHandler>(
            *drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::Release(PointerEventData& data) {
    const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;
    if (GameObject* pressed = data.pointerPress.Get()) {
        ExecuteOn<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    }
    const Ref<GameObject> clickTarget = FindHandlerUpwards<PointerClickHandler>(over.Get());
    if (GameObject* pressed = data.pointerPress.Get();
        pressed != nullptr && clickTarget == pressed && data.eligibleForClick) {
        ExecuteOn<PointerClickHandler>(*pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (GameObject* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging) {
        ExecuteOn<EndDragHandler>(*drag, [&](EndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::MoveAndDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (drag == nullptr || data.delta.sqrMagnitude() <= 0) {
        return;
    }
    if (!data.dragging) {
        const float moved = (data.pressPosition - data.position).sqrMagnitude();
        if (!data.useDragThreshold || moved >= dragThreshold_ * dragThreshold_) {
            ExecuteOn<BeginDragHandler>(*drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) {
        return;
    }
    if (GameObject* pressed = data.pointerPress.Get(); pressed != nullptr && pressed != drag) {
        ExecuteOn<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (GameObject* target = data.pointerDrag.Get()) {
        ExecuteOn<DragHandler>(*target, [&](DragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::ChangeEnter(PointerEventData& data, GameObject* target) {
    GameObject* previous = data.pointerEnter.Get();
    if (target == nullptr || previous == nullptr) {
        for (const Ref<GameObject>& hovered : std::vector<Ref<GameObject>>(data.hovered)) {
            if (GameObject* object = hovered.Get()) {
                ExecuteOn<PointerExitHandler>(*object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
            }
        }
        data.hovered.clear();
        if (target == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (previous == target) {
        return;
    }
    GameObject* root = CommonRoot(previous, target);
    if (previous != nullptr) {
        for (Transform* at = &previous->transform(); at != nullptr; at = at->parent()) {
            if (root != nullptr && &root->transform() == at) {
                break;
            }
            GameObject& object = at->gameObject();
            ExecuteOn<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.Get() == &object; });
        }
    }
    data.pointerEnter = target;
    for (Transform* at = &target->transform(); at != nullptr; at = at->parent()) {
        if (root != nullptr && &root->transform() == at) {
            break;
        }
        GameObject& object = at->gameObject();
        ExecuteOn<PointerEnterHandler>(object, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.emplace_back(object);
    }
}

void EventSystem::CancelAll() {
    if (processing_ > 0) {
        cancelPending_ = true;
        return;
    }
    // Handlers of the releases may touch the pointers again, so they are taken out first.
    const auto released = std::move(pointers_);
    pointers_.clear();
    for (const auto& [id, data] : released) {
        Release(*data);
        ChangeEnter(*data, nullptr);
    }
}

} // namespace engine
