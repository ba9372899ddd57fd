#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/WebView.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The viewer of the legal agreements: the online page when the device reports a network, else the local
// copy, in the web-view canvas's window or full screen, scrolled to an anchor once loaded.
class JQPopupAgreementManager : public engine::Component {
public:
    enum class Anchor { textBox_priv_a = 0, textBox_tou_a = 1, textBox_analytics_a = 2, textBox_ads_a = 3, NONE = 4 };

    static constexpr const char* LocalPage = "Agreements/English.html";
    static constexpr const char* LocalExpansionPage = "Agreements_OBB/English_OBB.html";

    // The term whose translation is the online page's address.
    std::string AgreementTerm = "Dev/AgreementURL";
    // The last viewer made, and the web view it uses; both read null once gone.
    static inline engine::Ref<JQPopupAgreementManager> Instance;
    static inline engine::Ref<engine::WebView> _webView;
    Anchor targetAnchor = Anchor::NONE;

    static void ShowAgreementInWindow(Anchor anchor);
    static void ShowAgreement(Anchor anchor);
    // By the anchor's exact name; a name of no anchor opens nothing.
    static void ShowAgreementInWindow(std::string_view anchor);
    static void ShowAgreement(std::string_view anchor);
    // A rich-text link's id is the anchor's name.
    void OnTextLinkPressed(std::string_view linkID, std::string_view linkText);

    void AgreementClicked(Anchor anchor, bool inWindow);
    void OnLoadComplete(engine::WebView& webView, int statusCode, const std::string& url);
    static void CloseWebview();
    static void SetLoadingDisplay(bool state);

    static std::optional<Anchor> AnchorNamed(std::string_view name);
    static std::string_view NameOf(Anchor anchor);

    void Awake() override;
    void OnDestroy() override;

private:
    std::string PageAddress() const;
    engine::Routine AnchorNavigate(Anchor anchor);
};

// Passes scene controls (text links, buttons) on to the viewer.
class JQPopupAgreementForwarder : public engine::Component {
public:
    void OnTextLinkClicked(std::string_view linkID, std::string_view linkText);
    void ShowAgreementInWindow(std::string_view anchor) { JQPopupAgreementManager::ShowAgreementInWindow(anchor); }
    void ShowAgreement(std::string_view anchor) { JQPopupAgreementManager::ShowAgreement(anchor); }
    void ShowAgreementInWindow(JQPopupAgreementManager::Anchor anchor) {
        JQPopupAgreementManager::ShowAgreementInWindow(anchor);
    }
    void ShowAgreement(JQPopupAgreementManager::Anchor anchor) { JQPopupAgreementManager::ShowAgreement(anchor); }
    void CloseWebview() { JQPopupAgreementManager::CloseWebview(); }
};

// A term and its right-to-left options, as a scene sets them.
struct LocalizedString {
    std::string term;
    engine::TranslateOptions options;
};

// Opens the web address that a term translates to in the device's browser.
class OpenJQWebsite : public engine::Component {
public:
    LocalizedString URLTerm;
    void OpenWebsite();
};

} // namespace game
