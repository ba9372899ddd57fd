#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a piece of interface. A root overlay or camera-mode canvas covers the screen: its rectangle is
// the screen size in canvas units (pixels divided by the scale factor of a CanvasScaler on the same object)
// and it is drawn over everything (overlay) or in front of a camera (camera mode). A world-space canvas is
// an object in the world whose rectangle the game sets: every camera that sees its object's layer draws it,
// and touches reach it through its event camera (its world camera, else the main camera). A canvas inside
// another one only sorts its part on its own when it overrides sorting.
//
// Drawing order, one rule: overlay canvases come after everything the cameras draw, by sort key; the items
// of camera-mode and world-space canvases are sorted among their camera's world items by the sort key
// (sorting layer, order in layer, creation, place inside the canvas). Touches try canvases in the reverse.
class Canvas : public Component {
public:
    Canvas();

    CanvasRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The sorting layer by name ("Default" until set); an unknown name sorts as "Default", with one log line.
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    int sortingLayerIndex() const;
    // The key of the canvas's item at the given place inside it, among the world items of its camera.
    DrawSortKey SortKey(std::uint32_t index = 0) const;
    // The mode that decides how the canvas is drawn: its root's, where a camera mode without a camera is an
    // overlay.
    CanvasRenderMode EffectiveRenderMode() const;
    bool DrawsAsOverlay() const { return EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceOverlay; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    // Camera mode: the camera the canvas is drawn by (without one it behaves as an overlay) and the distance
    // in front of it the canvas is placed at. World space: the camera touches are read through.
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }

    bool isRootCanvas() const;
    // The canvas that sorts this one's part: itself when it is a root or overrides sorting.
    const Canvas& sortingCanvas() const;
    const Canvas& rootCanvas() const;
    Canvas& rootCanvas();
    float scaleFactor() const;

    // The camera through which screen points are read: the root's camera in camera mode, its camera or the
    // main camera in world space, else none.
    const Camera* EventCamera() const;
    // Screen pixels and the canvas's world space, through the event camera.
    Vector3 ScreenToWorld(const Vector2& screen) const;
    Vector2 WorldToScreen(const Vector3& world) const;

    // Fits a root overlay or camera-mode canvas to the screen (size, place and scale); a world-space
    // canvas keeps the rectangle the game gave it.
    void UpdateGeometry();
    // Fits every active root canvas and lays out every layout group; the event system runs it before it
    // reads touches, and a front end before it draws.
    static void UpdateAll();
    // The canvases that sort on their own (roots and overriding ones), top-most first: overlays by sort
    // key, then the canvases drawn by cameras, by their camera's depth and then sort key.
    static std::vector<Canvas*> SortedForRaycast();

    void Awake() override;
    void OnEnable() override;
    // A camera canvas follows its camera.
    void LateUpdate() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    std::uint64_t serial_;
    bool overrideSorting_ = false;
    float planeDistance_ = 100;
    Ref<Camera> worldCamera_;
};

// Scales a root canvas so that its reference resolution fits the screen: the scale is read from the width
// (match 0), the height (match 1) or a blend of the two.
class CanvasScaler : public Component {
public:
    const Vector2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& resolution) { referenceResolution_ = resolution; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; }

    float ScaleFor(const Vector2& screen) const;

private:
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
};

// Lets the event system hit the graphics of the canvas on its object; a canvas without an enabled one takes
// no touches. A canvas gets one when it has none.
class GraphicRaycaster : public Component {};

// Clips the graphics below it to its rectangle, for touches as for drawing.
class RectMask2D : public Component {
public:
    void Awake() override;
    bool Contains(const Vector3& world) const;
};

// The size of the screen in pixels.
Vector2 ScreenSizeInPixels();

} // namespace engine
