/*
 * Lays out the hub's pages from small building blocks: a sized box, a picture and a localized
 * label. A page is built from these as backdrop, scroll view, title and dimmer, and its pointers
 * come back in a Page record. The caller puts a carousel on the page, wires it with Attach, adds
 * the remaining widgets and calls FinishPage last.
 */
#include "game/content/scenes/HubLayout.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/hub/QDragEventHandler.h"
#include "game/ui/hub/QHUBAreaUI.h"
#include "game/ui/hub/QHUBScrollArea.h"
#include "game/ui/hub/QScrollRect.h"

namespace game::content::hub {

namespace {

// The page root, its backdrop and its dimmer share this size, so the dimmer covers the whole page.
constexpr float kPageWidth = 1080;
constexpr float kPageHeight = 1000;

} // namespace

engine::RectTransform& Box(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                           engine::Vector2 at) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::Image& Picture(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 at,
                       const engine::Color& colour, const std::string& sprite) {
    engine::Image& image = Box(name, parent, size, at).gameObject().AddComponent<engine::Image>();
    image.SetColor(colour);
    image.SetSprite(sprite);
    return image;
}

// The string goes to Localize as a term instead of being set as the text. Raycasts are off, so a
// label lying over a button does not take its clicks.
engine::Text& Words(const std::string& name, engine::Transform& parent, const std::string& term, float fontSize,
                    engine::Vector2 size, engine::Vector2 at) {
    engine::GameObject& object = Box(name, parent, size, at).gameObject();
    engine::Text& text = object.AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::TextAlignment::MiddleCenter());
    text.SetRaycastTarget(false);
    object.AddComponent<engine::LocalizeParams>();
    object.AddComponent<engine::Localize>().SetTerm(term);
    return text;
}

namespace {

Page ScrollView(engine::RectTransform& page, bool vertical, engine::Vector2 size, float y, bool lockable) {
    Page made;
    made.root = &page;
    engine::RectTransform& view = Box("Scroll View", page, size, {0, y});
    view.gameObject().AddComponent<engine::NonDrawingGraphic>();
    view.gameObject().AddComponent<engine::RectMask2D>();
    // Both kinds are held through the base type, so the setup below is the same for a lockable
    // view and a plain one.
    engine::ScrollRect& scroll = lockable ? view.gameObject().AddComponent<QScrollRect>()
                                          : view.gameObject().AddComponent<engine::ScrollRect>();
    view.gameObject().AddComponent<QDragEventHandler>();
    scroll.SetHorizontal(!vertical);
    scroll.SetVertical(vertical);
    engine::RectTransform& content = Box("Content", view, size, {0, 0});
    // Vertical content hangs from the top edge, so added height grows downward and the first row
    // stays in place. Horizontal content is pinned to the left edge in the same way. Only the
    // horizontal case gets a layout group here.
    if (vertical) {
        content.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        content.SetPivot({0.5f, 1.0f});
    } else {
        content.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        content.SetPivot({0.0f, 0.5f});
        content.gameObject().AddComponent<engine::HorizontalLayoutGroup>().SetChildAlignment(
            engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    }
    scroll.SetContent(&content);
    made.scroll = &scroll;
    made.content = &content;
    return made;
}

} // namespace

Page MakePage(engine::RectTransform& shops, int index, const std::string& titleTerm, bool vertical,
              engine::Vector2 scrollSize, float scrollY, bool lockable) {
    // Index 2 sits at the centre: page 0 is two spacings above it and page 4 two below.
    const float y = static_cast<float>(2 - index) * QHUBAreaUI::pageSpacing;
    engine::RectTransform& root = Box("Page " + titleTerm, shops, {kPageWidth, kPageHeight}, {0, y});
    // The tint runs from (40, 70, 90) on page 0 to (88, 70, 58) on page 4. Blue would turn
    // negative from index 12 on.
    Picture("Backdrop", root, {kPageWidth, kPageHeight}, {0, 0},
            engine::Color::FromBytes(40 + 12 * index, 70, 90 - 8 * index))
        .SetRaycastTarget(false);
    Page page = ScrollView(root, vertical, scrollSize, scrollY, lockable);
    page.title = &Words("Title", root, titleTerm, 72, {1000, 110}, {0, 430});
    engine::Image& dimmer = Picture("Dimmer", root, {kPageWidth, kPageHeight}, {0, 0}, {0, 0, 0, 0.5f});
    page.dimmer = &dimmer.gameObject();
    return page;
}

// The result has no title and no dimmer, and its root is the page it was put on.
Page MakeStrip(engine::RectTransform& page, engine::Vector2 size, float y) {
    return ScrollView(page, false, size, y, false);
}

// Only copies pointers, so it needs a Page from MakePage; one from MakeStrip would leave the title
// and dimmer null.
void Attach(QHUBScrollArea& carousel, const Page& page, QHUBAreaUI& hub) {
    carousel.scrollRect = page.scroll;
    carousel.scrollRectContentArea = page.content;
    carousel.hubAreaController = &hub;
    carousel.shopTitle = page.title;
    carousel.unfocusedDimmer = page.dimmer;
}

// Whatever is added to the page afterwards would lie over the dimmer again. For a strip, which has
// no dimmer, this does nothing.
void FinishPage(const Page& page) {
    if (page.dimmer != nullptr && page.root != nullptr) {
        page.dimmer->transform().SetAsLastSibling();
    }
}

} // namespace game::content::hub
