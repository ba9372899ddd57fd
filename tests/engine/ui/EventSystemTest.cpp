#include "UiTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::PointerEventData;
using engine::PointerPhase;
using engine::Vector2;

// Writes every notice it gets into a shared log as "<object>:<notice>".
class Recorder : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerEnterHandler,
                 public engine::PointerExitHandler,
                 public engine::PointerClickHandler,
                 public engine::InitializePotentialDragHandler,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerClick(PointerEventData& data) override {
        Add("click");
        lastClick = data;
    }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("init"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData& data) override {
        Add("drag");
        lastDragPosition = data.position;
    }
    void OnEndDrag(PointerEventData&) override { Add("end"); }

    PointerEventData lastClick;
    Vector2 lastDragPosition;

private:
    void Add(const std::string& notice) { log_->push_back(gameObject().name() + ":" + notice); }
    std::vector<std::string>* log_;
};

// Takes clicks only.
class ClickOnly : public engine::Component, public engine::PointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

class EventSystemTest : public uitest::UiFixture {
protected:
    std::string Hit(Vector2 point) {
        const auto hits = engine::EventSystem::RaycastAll(point);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }
    Recorder& Record(engine::GameObject& object) { return object.AddComponent<Recorder>(&log); }

    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TheTopMostTargetTakesTheHit) {
    engine::Image& back = ImageBox("back", canvasObject->transform(), {100, 100}, {300, 300});
    ImageBox("front", canvasObject->transform(), {200, 200}, {300, 300});
    EXPECT_EQ(Hit({150, 150}), "back");
    EXPECT_EQ(Hit({250, 250}), "front"); // drawn later: on top
    EXPECT_EQ(Hit({50, 50}), "");
    EXPECT_EQ(engine::EventSystem::RaycastAll({250, 250}).size(), 2u);

    // A transparent target still takes the hit; one that is not a target does not.
    back.transform().SetAsLastSibling();
    back.SetColor(engine::Color::Clear());
    EXPECT_EQ(Hit({250, 250}), "back");
    back.SetRaycastTarget(false);
    EXPECT_EQ(Hit({250, 250}), "front");
    back.SetRaycastTarget(true);
    back.SetEnabled(false);
    EXPECT_EQ(Hit({250, 250}), "front");
    back.SetEnabled(true);
    back.gameObject().SetActive(false);
    EXPECT_EQ(Hit({250, 250}), "front");
}

TEST_F(EventSystemTest, ChildrenAreOverTheirParents) {
    engine::Image& panel = ImageBox("panel", canvasObject->transform(), {0, 0}, {500, 500});
    ImageBox("button", panel.transform(), {10, 10}, {100, 100});
    ImageBox("later", canvasObject->transform(), {400, 400}, {300, 300});
    EXPECT_EQ(Hit({50, 50}), "button");
    EXPECT_EQ(Hit({450, 450}), "later");
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetTouchesThrough) {
    ImageBox("below", canvasObject->transform(), {0, 0}, {500, 500});
    engine::GameObject& group = Box("group", canvasObject->transform(), {0, 0}, {500, 500});
    engine::Image& cover = ImageBox("cover", group.transform(), {0, 0}, {500, 500});
    auto& canvasGroup = group.AddComponent<engine::CanvasGroup>();
    EXPECT_EQ(Hit({100, 100}), "cover");
    canvasGroup.SetBlocksRaycasts(false);
    EXPECT_EQ(Hit({100, 100}), "below");

    // A group further down that ignores its parents decides for itself.
    auto& own = cover.gameObject().AddComponent<engine::CanvasGroup>();
    own.SetIgnoreParentGroups(true);
    EXPECT_EQ(Hit({100, 100}), "cover");
    own.SetEnabled(false); // a disabled group counts for nothing
    EXPECT_EQ(Hit({100, 100}), "below");
}

TEST_F(EventSystemTest, CanvasesSortByOrderAndRaycasters) {
    ImageBox("first", canvasObject->transform(), {0, 0}, {500, 500});
    engine::GameObject& otherObject = engine::GameObject::Create("Other canvas");
    auto& other = otherObject.AddComponent<engine::Canvas>();
    ImageBox("second", otherObject.transform(), {0, 0}, {500, 500});
    EXPECT_EQ(Hit({10, 10}), "second"); // same order: the later canvas is on top
    canvas->SetSortingOrder(5);
    EXPECT_EQ(Hit({10, 10}), "first");
    canvas->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Hit({10, 10}), "second");
    other.SetEnabled(false);
    EXPECT_EQ(Hit({10, 10}), "");
}

TEST_F(EventSystemTest, NestedCanvasWithItsOwnSortingGoesOnTop) {
    engine::GameObject& list = Box("list", canvasObject->transform(), {0, 0}, {200, 200});
    auto& nested = list.AddComponent<engine::Canvas>();
    ImageBox("item", list.transform(), {0, 0}, {200, 200});
    ImageBox("cover", canvasObject->transform(), {0, 0}, {200, 200});
    EXPECT_EQ(Hit({50, 50}), "cover"); // part of the outer canvas, drawn before the cover
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(100);
    EXPECT_EQ(Hit({50, 50}), "item");
}

TEST_F(EventSystemTest, MasksClipTouches) {
    engine::GameObject& viewport = Box("viewport", canvasObject->transform(), {100, 100}, {200, 200});
    viewport.AddComponent<engine::RectMask2D>();
    ImageBox("tile", viewport.transform(), {150, 0}, {200, 200}); // half outside the mask
    EXPECT_EQ(Hit({280, 150}), "tile");
    EXPECT_EQ(Hit({350, 150}), "");
}

TEST_F(EventSystemTest, ScaledCanvasMapsPixelsToCanvasUnits) {
    auto& scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution({2160, 3840}); // twice the screen: half a pixel per unit
    engine::Canvas::UpdateAll();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvasRect().rect().size(), (Vector2{2160, 3840}));
    ImageBox("corner", canvasObject->transform(), {0, 0}, {200, 200}); // 100 pixels on screen
    EXPECT_EQ(Hit({90, 90}), "corner");
    EXPECT_EQ(Hit({110, 90}), "");
}

TEST_F(EventSystemTest, PressAndReleaseOnOneObjectClicks) {
    Record(ImageBox("button", canvasObject->transform(), {0, 0}, {100, 100}).gameObject());
    Pointer(0, PointerPhase::Began, {50, 50});
    Pointer(0, PointerPhase::Stationary, {50, 50});
    Pointer(0, PointerPhase::Ended, {52, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:init", "button:up",
                                             "button:click", "button:exit"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereDoesNotClick) {
    Record(ImageBox("a", canvasObject->transform(), {0, 0}, {100, 100}).gameObject());
    Record(ImageBox("b", canvasObject->transform(), {200, 0}, {100, 100}).gameObject());
    Pointer(0, PointerPhase::Began, {50, 50});
    Pointer(0, PointerPhase::Moved, {250, 50});
    Pointer(0, PointerPhase::Ended, {250, 50});
    // The move past the threshold drags the pressed object; the release over b clicks nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:init", "a:exit", "b:enter", "a:begin",
                                             "a:drag", "a:up", "a:end", "b:exit"}));
}

TEST_F(EventSystemTest, ClicksGoToTheNearestHandlerAbove) {
    engine::Image& panel = ImageBox("panel", canvasObject->transform(), {0, 0}, {500, 500});
    auto& clicks = panel.gameObject().AddComponent<ClickOnly>();
    ImageBox("label", panel.transform(), {10, 10}, {100, 100});
    Tap({50, 50});
    EXPECT_EQ(clicks.clicks, 1);
}

TEST_F(EventSystemTest, DragStartsAfterTheThreshold) {
    engine::Image& area = ImageBox("area", canvasObject->transform(), {0, 0}, {500, 500});
    Recorder& recorder = Record(area.gameObject());
    Pointer(3, PointerPhase::Began, {100, 100});
    Pointer(3, PointerPhase::Moved, {106, 106}); // 8.5 pixels: not yet
    EXPECT_EQ(log.back(), "area:init");
    Pointer(3, PointerPhase::Moved, {108, 100}); // 8 pixels from the press: still not
    EXPECT_EQ(log.back(), "area:init");
    Pointer(3, PointerPhase::Moved, {110, 100}); // 10 pixels
    Pointer(3, PointerPhase::Moved, {150, 100});
    Pointer(3, PointerPhase::Stationary, {150, 100}); // no move, no drag notice
    Pointer(3, PointerPhase::Ended, {150, 100});
    // The object took both the press and the drag, so the release still clicks it.
    EXPECT_EQ(log,
              (std::vector<std::string>{"area:enter", "area:down", "area:init", "area:begin", "area:drag",
                                        "area:drag", "area:up", "area:click", "area:end", "area:exit"}));
    EXPECT_EQ(recorder.lastDragPosition, (Vector2{150, 100}));
    EXPECT_EQ(engine::EventSystem::CurrentPointerPosition(), (Vector2{150, 100}));
}

TEST_F(EventSystemTest, EnterAndExitStopAtTheCommonParent) {
    engine::Image& panel = ImageBox("panel", canvasObject->transform(), {0, 0}, {500, 500});
    Record(panel.gameObject());
    Record(ImageBox("left", panel.transform(), {0, 0}, {100, 100}).gameObject());
    Record(ImageBox("right", panel.transform(), {200, 0}, {100, 100}).gameObject());
    Pointer(0, PointerPhase::Began, {50, 50});
    log.clear();
    Pointer(0, PointerPhase::Moved, {250, 50});
    EXPECT_EQ(log[0], "left:exit");
    EXPECT_EQ(log[1], "right:enter");
    EXPECT_EQ(std::count(log.begin(), log.end(), "panel:enter"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "panel:exit"), 0);
}

TEST_F(EventSystemTest, APointerThatVanishesIsReleased) {
    Record(ImageBox("button", canvasObject->transform(), {0, 0}, {100, 100}).gameObject());
    Pointer(7, PointerPhase::Began, {50, 50});
    engine::EventSystem::Current()->Process({});
    EXPECT_EQ(log.back(), "button:exit");
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:up"), 1);
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable) {
    engine::Image& image = ImageBox("button", canvasObject->transform(), {0, 0}, {100, 100});
    auto& button = image.gameObject().AddComponent<engine::Button>();
    EXPECT_EQ(button.targetGraphic(), &image);
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    auto& group = canvasObject->AddComponent<engine::CanvasGroup>();
    group.SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(true);

    Pointer(0, PointerPhase::Began, {50, 50});
    EXPECT_TRUE(button.isPressed());
    Pointer(0, PointerPhase::Ended, {50, 50});
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, 2);

    button.onClick.Invoke(); // the back key's way of pressing a button
    EXPECT_EQ(clicks, 3);
    button.onClick.RemoveAllListeners();
    Tap({50, 50});
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, TogglesFlipOnClickAndCanBeSetWithoutNotice) {
    engine::Image& box = ImageBox("toggle", canvasObject->transform(), {0, 0}, {100, 100});
    auto& toggle = box.gameObject().AddComponent<engine::Toggle>();
    engine::Image& mark = ImageBox("mark", box.transform(), {10, 10}, {80, 80});
    toggle.SetGraphic(&mark);
    EXPECT_FALSE(mark.enabled());
    std::vector<bool> notices;
    toggle.onValueChanged.AddListener([&](bool on) { notices.push_back(on); });

    Tap({50, 50});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark.enabled());
    toggle.SetIsOn(true); // no change, no notice
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.enabled());
    toggle.SetIsOn(true);
    EXPECT_EQ(notices, (std::vector<bool>{true, true}));
}

TEST_F(EventSystemTest, ProcessesThePointerSourceEachFrame) {
    engine::Image& image = ImageBox("button", canvasObject->transform(), {0, 0}, {100, 100});
    auto& button = image.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    std::vector<std::vector<engine::PointerSample>> frames{
        {{1, PointerPhase::Began, {40, 40}}}, {{1, PointerPhase::Ended, {40, 40}}}, {}};
    std::size_t next = 0;
    engine::EventSystem::SetPointerSource(
        [&] { return next < frames.size() ? frames[next++] : frames.back(); });
    app.RunFrames(3, 1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

class DragMessages {
public:
    virtual ~DragMessages() = default;
    virtual void onDrag() = 0;
};

class DragListener : public engine::Component, public DragMessages {
public:
    void onDrag() override { ++count; }
    int count = 0;
};

TEST_F(EventSystemTest, MessagesGoUpThroughTheParents) {
    engine::GameObject& top = Box("top", canvasObject->transform(), {0, 0}, {10, 10});
    engine::GameObject& middle = Box("middle", top.transform(), {0, 0}, {10, 10});
    engine::GameObject& tile = Box("tile", middle.transform(), {0, 0}, {10, 10});
    auto& a = top.AddComponent<DragListener>();
    auto& b = tile.AddComponent<DragListener>();
    auto& disabled = middle.AddComponent<DragListener>();
    disabled.SetEnabled(false);
    engine::SendMessageUpwards<DragMessages>(tile, [](DragMessages& m) { m.onDrag(); });
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(disabled.count, 0);
    engine::SendMessageUpwards<DragMessages>(*canvasObject,
                                             [](DragMessages& m) { m.onDrag(); }); // none: fine
}

TEST_F(EventSystemTest, AClickThatSwitchesTheEventSystemOffIsSafe) {
    // Two fingers: the first one's click switches the system off while it still holds both pointers.
    struct Switcher : engine::Component, engine::PointerClickHandler {
        bool deactivate = false;
        void OnPointerClick(PointerEventData&) override {
            engine::EventSystem& system = *engine::EventSystem::Current();
            if (deactivate) {
                system.gameObject().SetActive(false);
            } else {
                system.SetEnabled(false);
            }
        }
    };
    for (const bool deactivate : {false, true}) {
        log.clear();
        engine::GameObject& button = Box("button", canvasObject->transform(), {0, 0}, {200, 200});
        button.AddComponent<engine::Image>();
        button.AddComponent<Switcher>().deactivate = deactivate;
        engine::GameObject& other = Box("other", canvasObject->transform(), {500, 500}, {200, 200});
        other.AddComponent<engine::Image>();
        Record(other);
        engine::EventSystem& system = engine::EventSystem::EnsureExists();
        system.Process({{0, PointerPhase::Began, {50, 50}}, {1, PointerPhase::Began, {550, 550}}});
        system.Process({{0, PointerPhase::Ended, {50, 50}}, {1, PointerPhase::Moved, {560, 560}}});
        // The second finger is released as switching off releases every pointer, once the pass is over.
        EXPECT_EQ(log, (std::vector<std::string>{"other:enter", "other:down", "other:init", "other:up",
                                                 "other:click", "other:exit"}))
            << (deactivate ? "deactivated" : "disabled");
        system.gameObject().SetActive(true);
        system.SetEnabled(true);
        engine::DestroyImmediate(button);
        engine::DestroyImmediate(other);
    }
}

TEST_F(EventSystemTest, ADownHandlerThatDestroysItsOwnObjectIsSafe) {
    struct SelfDestroyer : engine::Component, engine::PointerDownHandler {
        void OnPointerDown(PointerEventData&) override { engine::DestroyImmediate(gameObject()); }
    };
    engine::GameObject& parent = Box("parent", canvasObject->transform(), {0, 0}, {400, 400});
    Record(parent);
    engine::GameObject& doomed = Box("doomed", parent.transform(), {0, 0}, {200, 200});
    doomed.AddComponent<engine::Image>();
    doomed.AddComponent<SelfDestroyer>();
    Pointer(0, PointerPhase::Began, {50, 50});
    Pointer(0, PointerPhase::Ended, {50, 50});
    EXPECT_EQ(engine::GameObject::Find("doomed"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:enter", "parent:exit"}));
}

TEST(UiEventTest, ListenersRunInOrderAndOwnersThatDieAreSkipped) {
    engine::App app;
    engine::UiEvent<int> event;
    std::vector<std::string> calls;
    const int first = event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    engine::GameObject& owner = engine::GameObject::Create("owner");
    event.AddListener(owner, [&](int v) { calls.push_back("owned" + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("arg" + std::to_string(v)); }, 7);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "owned1", "arg7"}));

    calls.clear();
    engine::DestroyImmediate(owner);
    event.RemoveListener(first);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"arg7"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

} // namespace

namespace {

TEST(EventSystemSceneTest, OneEventSystemServesEveryScene) {
    engine::ScopedLogCapture capture;
    engine::App app;
    const auto build = [](engine::Scene&) {
        for (const char* name : {"First canvas", "Second canvas"}) {
            engine::GameObject::Create(name).AddComponent<engine::Canvas>();
        }
    };
    engine::SceneManager::Register("Title", build);
    engine::SceneManager::Register("Hub", build);
    ASSERT_TRUE(app.LoadSceneNow("Title"));
    ASSERT_EQ(engine::GameObject::FindObjectsOfType<engine::EventSystem>().size(), 1u);
    engine::EventSystem* first = engine::EventSystem::Current();
    engine::SceneManager::LoadScene("Hub");
    app.RunFrames(2, 1.0f / 60);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::EventSystem>().size(), 1u);
    EXPECT_EQ(engine::EventSystem::Current(), first);
}

TEST(EventSystemAppTest, EachAppHasItsOwnEventSystemAndPointerSource) {
    engine::App first;
    engine::EventSystem& own = engine::EventSystem::EnsureExists();
    int firstPolls = 0;
    engine::EventSystem::SetPointerSource([&firstPolls] {
        ++firstPolls;
        return std::vector<engine::PointerSample>{{1, PointerPhase::Began, {5, 7}}};
    });
    {
        engine::App second;
        EXPECT_EQ(engine::EventSystem::Current(), nullptr);
        EXPECT_NE(&engine::EventSystem::EnsureExists(), &own);
        second.Frame(0.02f);
        EXPECT_EQ(firstPolls, 0);
        EXPECT_EQ(engine::EventSystem::CurrentPointerPosition(), (Vector2{0, 0}));
    }
    EXPECT_EQ(engine::EventSystem::Current(), &own);
    first.Frame(0.02f);
    EXPECT_EQ(firstPolls, 1);
    EXPECT_EQ(engine::EventSystem::CurrentPointerPosition(), (Vector2{5, 7}));
}

TEST(CanvasGroupTest, AlphasMultiplyUpToAGroupThatIgnoresItsParents) {
    engine::App app;
    engine::GameObject& outer = engine::GameObject::Create("outer");
    engine::GameObject& inner = engine::GameObject::Create("inner", &outer.transform());
    engine::GameObject& leaf = engine::GameObject::Create("leaf", &inner.transform());
    outer.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& middle = inner.AddComponent<engine::CanvasGroup>();
    middle.SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(leaf), 0.2f);
    middle.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(leaf), 0.4f);
    middle.SetColor({1, 1, 1, 2}); // as a colour target: the alpha, clamped
    EXPECT_FLOAT_EQ(middle.alpha(), 1);
    EXPECT_EQ(middle.GetColor(), (engine::Color{1, 1, 1, 1}));
}

} // namespace
