/*
 * Opens the agreement viewer, its window canvas and the gate scene on fakes for the web view, the
 * network and the store. A request picks the online address or the local copy and starts a load;
 * the test ends that load by hand with FinishPage, and the frames after it show the page and then
 * scroll to the anchor. The viewer, the canvas and the web view are reached through static
 * references that have to read null once their objects are destroyed. The gate tests use a fixture
 * of their own, which counts how often the store is saved.
 */
#include "game/services/JQPopupAgreementManager.h"
#include "game/services/SkipScene.h"
#include "game/services/WebViewCanvas.h"

#include "engine/core/SceneManager.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Screen.h"
#include "engine/platform/DeviceDisplay.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebViewBackend.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/SaveLoadManager.h"
#include "support/Headless.h"

#include <string>
#include <vector>

namespace {

using game::JQPopupAgreementManager;
using Anchor = JQPopupAgreementManager::Anchor;
using engine::FakeWebViewBackend;

// A memory store that counts its writes to disk.
class CountingStore final : public engine::MemoryStore {
public:
    // Keeps a reference, so the counter has to outlive the store.
    explicit CountingStore(int& saves) : saves_(saves) {}
    // Reports success without writing anything; the data stays in memory.
    bool Save() override {
        ++saves_;
        return true;
    }

private:
    int& saves_;
};

class AgreementsTest : public support::HeadlessTest {
protected:
    // Sets up a 1080 by 1920 screen and no network. A test that wants the online address has to
    // raise the reachability itself and also set an address, since none is installed here.
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        auto probe = std::make_unique<engine::FakeNetworkProbe>();
        network = probe.get();
        network->SetReachability(engine::NetworkReachability::NotReachable);
        engine::PlatformServices::SetNetwork(std::move(probe));
        // Each web view owns its backend, and views keeps plain pointers to them. Its size tells
        // how many web views were opened, but a pointer may be followed only while its web view
        // lives.
        engine::PlatformServices::SetWebViewFactory([this] {
            auto backend = std::make_unique<FakeWebViewBackend>();
            views.push_back(backend.get());
            return backend;
        });
        engine::WebView::SetStreamingAssetsFolder("/assets");
        engine::LanguageSource source;
        // The index is kept because SetText needs it later to add the address to the English
        // texts.
        english = source.AddLanguage({"English", "en"});
        source.AddLanguage({"German", "de"});
        terms = std::move(source);
        engine::Localization::Install(terms);
    }
    void TearDown() override {
        // The web view factory captures this fixture, so it must not stay installed after the
        // test.
        engine::PlatformServices::Reset();
        engine::WebView::SetStreamingAssetsFolder({});
        engine::Localization::Reset();
        engine::ActivityIndicator::Stop();
    }

    JQPopupAgreementManager& MakeViewer() { return MakeWith<JQPopupAgreementManager>("Viewer"); }

    // A canvas whose window region is 800 × 1200 around (540, 1000).
    game::WebViewCanvas& MakeCanvas() {
        engine::GameObject& object = Make("Web View Canvas");
        // The object stays inactive while it is put together, so Root and WebViewRegion are set by
        // the time the canvas becomes active.
        object.SetActive(false);
        auto& canvas = object.AddComponent<game::WebViewCanvas>();
        engine::GameObject& root = Make("Root", &object.transform());
        engine::GameObject& region = Make("Region", &root.transform());
        engine::RectTransform& rect = engine::EnsureRectTransform(region);
        rect.SetSizeDelta({800, 1200});
        rect.SetPosition({540, 1000, 0});
        canvas.Root = &root;
        canvas.WebViewRegion = &rect;
        object.SetActive(true);
        return canvas;
    }

    // The texts have to be installed again after the change for the viewer to see the new address.
    void SetOnlineAddress(const std::string& address) {
        terms.SetText(english, "Dev/AgreementURL", address);
        engine::Localization::Install(terms);
    }

    // Gives the backend opened last. At least one web view must have been opened, because back()
    // on an empty vector is undefined.
    FakeWebViewBackend& View() { return *views.back(); }

    engine::FakeNetworkProbe* network = nullptr;
    std::vector<FakeWebViewBackend*> views;
    engine::LanguageSource terms;
    std::size_t english = 0;
};

TEST_F(AgreementsTest, OfflineTheLocalCopyOpensFullScreenWithChrome) {
    // The language is German and an address is set, yet the English file is expected: offline, the
    // local copy is used whatever the language.
    engine::Localization::SetLanguage("German");
    SetOnlineAddress("https://example.org/agreements");
    MakeViewer();
    JQPopupAgreementManager::ShowAgreementInWindow(Anchor::textBox_tou_a); // no canvas: full screen
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(View().loads, std::vector<std::string>{engine::FileUrl("/assets/Agreements/English.html")});
    EXPECT_EQ(View().frames.back(), engine::Rect(0, 0, 1080, 1920));
    EXPECT_TRUE(View().toolbar.shown);
    EXPECT_TRUE(View().backButtonEnabled);
    EXPECT_TRUE(View().spinnerWhileLoading);
    EXPECT_TRUE(engine::ActivityIndicator::IsShowing());
    EXPECT_EQ(engine::ActivityIndicator::Style(), engine::ActivityIndicatorStyle::InvertedLarge);
}

TEST_F(AgreementsTest, OnlineTheTermsAddressIsLoadedUnlessItIsMissingOrEmpty) {
    // A mobile data connection counts as online, so from here on only the address text decides
    // what is loaded.
    network->SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    MakeViewer();
    JQPopupAgreementManager::ShowAgreement(Anchor::NONE);
    EXPECT_EQ(View().loads.back(), engine::FileUrl("/assets/Agreements/English.html"));
    SetOnlineAddress("");
    JQPopupAgreementManager::ShowAgreement(Anchor::NONE);
    EXPECT_EQ(View().loads.back(), engine::FileUrl("/assets/Agreements/English.html"));
    SetOnlineAddress("https://example.org/agreements");
    JQPopupAgreementManager::ShowAgreement(Anchor::NONE);
    // The address is loaded with a slash added to its end.
    EXPECT_EQ(View().loads.back(), "https://example.org/agreements/");
    EXPECT_EQ(views.size(), 1u) << "the viewer keeps its one web view";
}

TEST_F(AgreementsTest, ALinkOpensTheWindowAndScrollsToItsAnchorAfterTheLoad) {
    game::WebViewCanvas& canvas = MakeCanvas();
    JQPopupAgreementManager& viewer = MakeViewer();
    EXPECT_FALSE(canvas.Root->activeSelf());
    // The link's id is the name of the anchor to scroll to.
    viewer.OnTextLinkPressed("textBox_ads_a", "adverts");
    EXPECT_TRUE(canvas.Root->activeSelf());
    // The frame has the size of the window region, 800 by 1200, and its origin at 0, 0. In the
    // window the toolbar and the back button are off, unlike in full screen.
    EXPECT_EQ(View().frames.back(), engine::Rect(0, 0, 800, 1200));
    EXPECT_FALSE(View().toolbar.shown);
    EXPECT_FALSE(View().backButtonEnabled);

    // The fake finishes a load only when told to, with the status and address given here. The
    // result is checked after the next frame.
    View().FinishPage(200, View().loads.back());
    Step();
    ASSERT_EQ(View().shows.size(), 1u);
    EXPECT_TRUE(View().shows[0].show);
    EXPECT_FALSE(View().shows[0].fade);
    EXPECT_FLOAT_EQ(View().shows[0].duration, 0.4f);
    EXPECT_FALSE(engine::ActivityIndicator::IsShowing());
    // The target is cleared when the page is shown, before the scroll script runs, so the pending
    // scroll must not depend on this field.
    EXPECT_EQ(viewer.targetAnchor, Anchor::NONE);
    EXPECT_TRUE(View().scripts.empty());
    // The script is not sent in the frame that shows the page, but it must have been sent three
    // frames later.
    Step(3);
    EXPECT_EQ(View().scripts, std::vector<std::string>{"location.replace('#textBox_ads_a');"});

    canvas.CloseWebview();
    EXPECT_FALSE(canvas.Root->activeSelf());
    // Read before the next Step, because the web view and its backend go away in that frame.
    EXPECT_EQ(View().cacheCleans, 1);
    Step();
    EXPECT_FALSE(JQPopupAgreementManager::_webView);
}

TEST_F(AgreementsTest, AFailedLoadIsLoggedAndNotShown) {
    JQPopupAgreementManager& viewer = MakeViewer();
    JQPopupAgreementManager::ShowAgreement(Anchor::textBox_priv_a);
    View().FinishPage(404, View().loads.back());
    // Five frames are more than the four in which a good load is shown and scrolled, so a late
    // show or script would be caught.
    Step(5);
    EXPECT_TRUE(View().shows.empty());
    EXPECT_TRUE(View().scripts.empty());
    // The anchor is cleared after a failure too, so it cannot carry over to the next request.
    EXPECT_EQ(viewer.targetAnchor, Anchor::NONE);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Something wrong in web view loading: 404"));
    EXPECT_FALSE(engine::ActivityIndicator::IsShowing());
}

TEST_F(AgreementsTest, TheHandlerIsAddedOnceAndALaterRequestReplacesTheAnchor) {
    JQPopupAgreementManager& viewer = MakeViewer();
    JQPopupAgreementManager::ShowAgreement(Anchor::textBox_priv_a);
    // The second request comes before the first page has finished. A finish handler added twice
    // would show the page twice, and the scroll must go to the newer anchor only.
    JQPopupAgreementManager::ShowAgreement("textBox_analytics_a");
    EXPECT_EQ(viewer.targetAnchor, Anchor::textBox_analytics_a);
    View().FinishPage(200, View().loads.back());
    Step();
    EXPECT_EQ(View().shows.size(), 1u);
    EXPECT_EQ(View().frames.back(), engine::Rect(0, 0, 1080, 1920)) << "no canvas: the frame stands";
    Step(3);
    EXPECT_EQ(View().scripts, std::vector<std::string>{"location.replace('#textBox_analytics_a');"});
}

TEST_F(AgreementsTest, RequestsWithoutAViewerOrAnAnchorOpenNothing) {
    JQPopupAgreementManager::ShowAgreementInWindow(Anchor::textBox_tou_a);
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no viewer"));
    MakeViewer();
    // Names must match exactly: the first differs only in the case of one letter and the second
    // only by a space at its end. A name that matches no anchor opens no web view, even with a
    // viewer present.
    for (const char* name : {"textbox_tou_a", "NONE ", "", "privacy"}) {
        JQPopupAgreementManager::ShowAgreementInWindow(std::string_view(name));
    }
    EXPECT_TRUE(views.empty());
    JQPopupAgreementManager::CloseWebview(); // nothing open: nothing to do
}

TEST_F(AgreementsTest, TheViewerAndItsWebViewReadNullOnceDestroyed) {
    JQPopupAgreementManager& viewer = MakeViewer();
    JQPopupAgreementManager::ShowAgreement(Anchor::NONE);
    EXPECT_TRUE(JQPopupAgreementManager::_webView);
    engine::Destroy(viewer.gameObject());
    // After this frame the viewer reference and the pointer in views are no longer valid, so the
    // checks below use only the static references and the count.
    Step();
    EXPECT_FALSE(JQPopupAgreementManager::Instance);
    EXPECT_FALSE(JQPopupAgreementManager::_webView);
    JQPopupAgreementManager::ShowAgreement(Anchor::NONE);
    // The count is still 1, so the request made after the viewer was destroyed opened no new web
    // view.
    EXPECT_EQ(views.size(), 1u);
}

TEST_F(AgreementsTest, ASecondWebViewCanvasGoesAndTheRegionFollowsTheScale) {
    game::WebViewCanvas& first = MakeCanvas();
    // A Ref reads null once its object is destroyed, which a plain reference could not show.
    engine::Ref<game::WebViewCanvas> second = &MakeCanvas();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(game::WebViewCanvas::Instance.Get(), &first);

    // The region scales around its centre at (540, 1000). The width becomes 800 × 0.5 = 400, so
    // the left edge is 540 - 200 = 340; the height becomes 1200 × 2 = 2400, so y is 1000 - 1200 =
    // -200.
    first.WebViewRegion->SetLocalScale({0.5f, 2.0f, 1.0f});
    EXPECT_EQ(first.Region(), engine::Rect(340, -200, 400, 2400));
}

class AgreementGateTest : public support::HeadlessTest {
protected:
    void SetUp() override {
        // The gate moves on to this scene by name, so it has to be registered even though it is
        // empty.
        engine::SceneManager::Register("Splash", [](engine::Scene&) {});
        engine::Store::Install(std::make_unique<CountingStore>(saves));
        game::SaveLoadManager::ResetForTesting();
    }
    // Removes the store, which refers to the saves counter, before the fixture is destroyed.
    void TearDown() override { engine::Store::Install(nullptr); }

    void LoadGate() {
        LoadScene("GDPR", [this](engine::Scene&) {
            // The callback is added while the scene is being built, so a skip in its first frame
            // is counted.
            MakeWith<game::SkipScene>("Gate").OnSceneSkipped.AddCallback(this, [this] { ++skipped; });
        });
    }

    int saves = 0;
    int skipped = 0;
};

TEST_F(AgreementGateTest, AcceptedBeforeTheGatePassesStraightOn) {
    engine::Store::Current().SetInt(game::SkipScene::SeenKey, 1);
    LoadGate();
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Splash");
    EXPECT_EQ(skipped, 1);
}

TEST_F(AgreementGateTest, NotAcceptedTheGateStaysUntilTheAcceptIsStoredAndWritten) {
    // The key is present but holds 2. Only the value 1 counts as accepted, so the gate must stay.
    engine::Store::Current().SetInt(game::SkipScene::SeenKey, 2);
    LoadGate();
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GDPR");
    EXPECT_EQ(skipped, 0);
    MakeWith<game::GDPRFinished>("Accept").OnGDPRScreenFinished();
    EXPECT_EQ(engine::Store::Current().GetInt(game::SkipScene::SeenKey), 1);
    // Setting the value is not enough: the accept must also save the store, and just once.
    EXPECT_EQ(saves, 1);
}

} // namespace
