#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Graphic;

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

// One pointer in one frame, as the input gives it.
struct PointerSample {
    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    Vector2 position;
};

// Turns touches into pointer notices for the interface. Each frame it hit-tests every pointer against the
// raycast-target graphics of the canvases (top canvas first, then the last-drawn graphic first; a graphic
// under a canvas group that does not block raycasts is passed over) and delivers down, up, enter, exit and
// click, and initialise-potential-drag, begin drag (once a pointer has moved 10 pixels from its press),
// drag and end drag. One event system serves the app; canvases make it when there is none.
class EventSystem : public Component {
public:
    using PointerSource = std::function<std::vector<PointerSample>()>;

    // The event system in charge, or null.
    static EventSystem* Current();
    // Makes one (kept across scene loads) when there is none.
    static EventSystem& EnsureExists();
    // Where the pointers of a frame come from; by default the frame's touches.
    static void SetPointerSource(PointerSource source);

    // The position of the last pointer seen, in screen pixels.
    static Vector2 CurrentPointerPosition();

    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // Every raycast target under a screen point, top-most first.
    static std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
    // Whether any pointer is over an interface object.
    bool IsPointerOverGameObject() const;

    // Handles one frame of pointers (Update does this with the pointer source's samples).
    void Process(const std::vector<PointerSample>& pointers);

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(PointerEventData& data);
    void Release(PointerEventData& data);
    void MoveAndDrag(PointerEventData& data);
    void ChangeEnter(PointerEventData& data, GameObject* target);
    void CancelAll();

    float dragThreshold_ = 10;
    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
    int processing_ = 0;         // passes of Process under way
    bool cancelPending_ = false; // switched off during a pass: its pointers go when the pass ends
};

} // namespace engine
