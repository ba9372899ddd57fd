/*
 * Builds the hub: five shop pages stacked in one masked window, with buttons to move up, down and
 * on to gameplay. Each page gets its own select or view component, and all of them share one
 * QHUBAreaUI, which is created first because every page stores a pointer to it. The last two pages
 * also get a cover with a repair button, and both covers share one input blocker. Once the pages
 * exist they are collected into the hub area's list, and the flash and popups follow on canvases
 * of their own. Button handlers hold a Ref to their component and test it before each call.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/HubContent.h"
#include "game/content/UiLayout.h"
#include "game/content/feedback/GameSounds.h"
#include "game/content/scenes/HubLayout.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QScreenFlasher.h"
#include "game/framework/QRoutine.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "game/ui/hub/QCharacterSelect.h"
#include "game/ui/hub/QCritterSelect.h"
#include "game/ui/hub/QHUBAreaUI.h"
#include "game/ui/hub/QHatSelect.h"
#include "game/ui/hub/QHubTutorialOverlay.h"
#include "game/ui/hub/QLibraryView.h"
#include "game/ui/hub/QLockedShop.h"
#include "game/ui/hub/QTreasureSelect.h"

#include <string>

namespace game::content {

namespace {

using hub::Box;
using hub::Picture;
using hub::Words;

// These orders put the repair blocker over the hub, the flash over both, and the tutorial popup
// over all three. A new canvas has to be fitted into this sequence.
constexpr int kHubOrder = 10;
constexpr int kCoverOrder = 40;
constexpr int kFlashOrder = 60;
constexpr int kPopupOrder = 80;
const engine::Color kTile = engine::Color::White();

// Handlers capture the Ref by value, because the component reference they come from is a local of
// the page builder.
template <class T> engine::Ref<T> RefTo(T& object) {
    return engine::Ref<T>(&object);
}

// MakeButton takes a position but no size, so the size is set afterwards on the button's rect.
engine::RectTransform& SizedButton(const std::string& name, engine::Transform& parent, const std::string& term,
                                   engine::Vector2 size, engine::Vector2 at, std::function<void()> onClick) {
    engine::Button& button = MakeButton(name, parent, term, at.x, at.y, std::move(onClick));
    engine::RectTransform& rect = engine::EnsureRectTransform(button.gameObject());
    rect.SetSizeDelta(size);
    return rect;
}

// The tile template: an inactive image under the content area, as wide as the page's tiles.
engine::RectTransform& TileTemplate(engine::RectTransform& content, float size) {
    // The image keeps its proportions inside the square, so a sprite that is not square is not
    // stretched. The template stays inactive so that it does not appear among the real tiles.
    engine::Image& image = Picture("Tile", content, {size, size}, {0, 0}, kTile);
    image.SetPreserveAspect(true);
    image.gameObject().SetActive(false);
    return image.rectTransform();
}

// Page 0. The component goes on the page root and is attached before its own fields are filled in;
// FinishPage comes last, so the dimmer ends up above the labels and buttons.
void MakeCharacterPage(engine::RectTransform& shops, QHUBAreaUI& hubArea) {
    const hub::Page page = hub::MakePage(shops, 0, "Shop/Shop.Characters", false, {1080, 420}, 150);
    auto& select = page.root->gameObject().AddComponent<QCharacterSelect>();
    hub::Attach(select, page, hubArea);
    select.snapToCenter = true;
    select.itemSpacingModifier = 0.12f;
    select.AdditionalContentRequirement = QHUBScrollArea::AdditionalContentTreasure::GlitchChip;
    // The template's size is asked of the component, so the component has to exist before its
    // template can be made.
    select.tileTemplate = &TileTemplate(*page.content, select.childMaxSize());
    select.characterIcons = CharacterIconNames();
    select.currentSelectedText = &Words("Name", *page.root, "-", 60, {1000, 90}, {0, -120});
    const auto self = RefTo(select);
    select.buyButton = &SizedButton("Buy Button", *page.root, "-", {420, 130}, {0, -300}, [self] {
        if (self) {
            self->Buy();
        }
    });
    // Equip has the same size and position as Buy. If both are active, Equip, made later, covers
    // Buy completely.
    select.equipButton = &SizedButton("Equip Button", *page.root, "Shop/Shop.EquipLC", {420, 130}, {0, -300}, [self] {
        if (self) {
            self->Equip();
        }
    });
    hub::FinishPage(page);
}

// Page 1, with the same layout and numbers as the character page; a change to one layout usually
// needs the same change in the other. The differences are the component, its icons, the required
// treasure and the term on the equip button.
void MakeHatPage(engine::RectTransform& shops, QHUBAreaUI& hubArea) {
    const hub::Page page = hub::MakePage(shops, 1, "Shop/Shop.Haberdashery", false, {1080, 420}, 150);
    auto& select = page.root->gameObject().AddComponent<QHatSelect>();
    hub::Attach(select, page, hubArea);
    select.snapToCenter = true;
    select.itemSpacingModifier = 0.12f;
    select.AdditionalContentRequirement = QHUBScrollArea::AdditionalContentTreasure::ChestOHats;
    select.tempate = &TileTemplate(*page.content, select.childMaxSize());
    select.hatIcons = HatIconNames();
    select.currentSelectedText = &Words("Name", *page.root, "-", 60, {1000, 90}, {0, -120});
    const auto self = RefTo(select);
    select.buyButton = &SizedButton("Buy Button", *page.root, "-", {420, 130}, {0, -300}, [self] {
        if (self) {
            self->Buy();
        }
    });
    select.equipButton = &SizedButton("Equip Button", *page.root, "Shop/Shop.Equip", {420, 130}, {0, -300}, [self] {
        if (self) {
            self->Equip();
        }
    });
    hub::FinishPage(page);
}

// Builds one critter slot as a button with its icon, empty text and locked group inside. The x
// position is (index - 1) * 220, so indices 0, 1 and 2 land at -220, 0 and 220. Slots are 180
// wide, which leaves gaps of 40; the row is centred only for three slots.
QCritterSlot& MakeSlot(engine::RectTransform& parent, int index, const engine::Ref<QCritterSelect>& page) {
    engine::RectTransform& widget = SizedButton("Slot " + std::to_string(index), parent, "-", {180, 180},
                                                {static_cast<float>(index - 1) * 220.0f, 0}, [page, index] {
                                                    if (page) {
                                                        page->OnSlotSelect(index);
                                                    }
                                                });
    // The button's own label is not used by a slot.
    if (engine::Text* label = widget.GetComponentInChildren<engine::Text>()) {
        label->gameObject().SetActive(false);
    }
    auto& slot = widget.gameObject().AddComponent<QCritterSlot>();
    slot.slotIndex = index;
    slot.CritterIcon = &Picture("Critter", widget, {140, 140}, {0, 0}, engine::Color::White());
    // The icon lies over the button, so it must let touches through for the slot to be pressed.
    slot.CritterIcon->SetRaycastTarget(false);
    slot.EmptyText = &Words("Empty", widget, "Shop/Shop.EmptySlot", 36, {170, 60}, {0, 0});
    // The cost text is a child of this group, so switching the group on or off takes the cost with
    // it.
    engine::RectTransform& locked = Box("Locked", widget, {180, 180}, {0, 0});
    slot.LockedGroup = &locked.gameObject();
    slot.costText = &Words("Cost", locked, "-", 44, {170, 60}, {0, -50});
    return slot;
}

// Page 2. The list is moved up to y 200 to make room below it for the name, description, equip
// button and slots. The space is tight: the equip button ends at -285 and the slots box starts at
// -290, while the page itself ends at -500.
void MakeCritterPage(engine::RectTransform& shops, QHUBAreaUI& hubArea) {
    const hub::Page page = hub::MakePage(shops, 2, "Shop/Shop.CritterMaster", false, {1080, 360}, 200);
    auto& select = page.root->gameObject().AddComponent<QCritterSelect>();
    hub::Attach(select, page, hubArea);
    select.snapToCenter = true;
    select.itemSpacingModifier = 0.12f;
    select.AdditionalContentRequirement = QHUBScrollArea::AdditionalContentTreasure::CritterCodex;
    select.tileTemplate = &TileTemplate(*page.content, select.childMaxSize());
    select.critterIcons = CritterIconNames();
    select.slotLockedSprite = "Hub/SlotLocked";
    select.slotUnlockedSprite = "Hub/SlotUnlocked";
    select.currentSelectedText = &Words("Name", *page.root, "-", 56, {1000, 80}, {0, -20});
    select.currentSelectedDesc = &Words("Description", *page.root, "-", 34, {960, 110}, {0, -110});
    const auto self = RefTo(select);
    select.equipButton = &SizedButton("Equip Button", *page.root, "Shop/Shop.Equip", {360, 110}, {0, -230}, [self] {
        if (self) {
            self->Equip();
        }
    });
    // Sits in the top right corner, over the end of the title's box. The title takes no raycasts,
    // so it does not compete for the press.
    SizedButton("Info Button", *page.root, "Shop/Shop.Info", {110, 110}, {440, 430}, [self] {
        if (self) {
            self->ShowInfo();
        }
    });
    engine::RectTransform& slots = Box("Slots", *page.root, {700, 200}, {0, -390});
    select.slotsParent = &slots.gameObject();
    // The same number is the slot's own index, the value its press reports and its place in
    // critterSlots. These three have to agree, or a press would act on another slot.
    for (int s = 0; s < QCritterSelect::slotCount; ++s) {
        select.critterSlots[static_cast<std::size_t>(s)] = &MakeSlot(slots, s, self);
    }
    hub::FinishPage(page);
}

// Lays a locked cover over a whole page. Call it after the page's other widgets, so that it lies
// above them, and before FinishPage, so that the dimmer lies above the cover. The tab and
// restriction tell the component which shop it covers and which treasure belongs to it.
void MakeCover(const hub::Page& page, Shop tab, Treasure restriction, QHUBAreaUI& hubArea,
               engine::RectTransform& shops, engine::GameObject& blocker) {
    engine::Image& cover = Picture("Cover", *page.root, {1080, 1000}, {0, 0}, engine::Color::FromBytes(70, 60, 60));
    auto& locked = cover.gameObject().AddComponent<QLockedShop>();
    locked.tab = tab;
    locked.restriction = restriction;
    locked.hubAreaController = &hubArea;
    locked.shopsParent = &shops;
    // One blocker object serves every cover. It is on a separate canvas, so it can lie over the
    // entire hub and not just this page.
    locked.inputBlocker = &blocker;
    Words("Broken", cover.rectTransform(), "Shop/Shop.Broken", 64, {1000, 100}, {0, 250});
    locked.descriptionText = &Words("Description", cover.rectTransform(), "-", 40, {940, 240}, {0, 40});
    const auto self = RefTo(locked);
    locked.repairButton = &SizedButton("Repair Button", cover.rectTransform(), "Shop/Shop.Repair", {420, 130},
                                       {0, -250}, [self] {
                                           if (self) {
                                               self->Repair();
                                           }
                                       })
                               .gameObject();
}

// Page 3, with two carousels: treasures on top and a strip of missions below. Unlike the three
// pages before it, this one sets no additional content requirement, and its restriction is carried
// by the cover instead.
void MakeTreasurePage(engine::RectTransform& shops, QHUBAreaUI& hubArea, engine::GameObject& blocker) {
    const hub::Page page = hub::MakePage(shops, 3, "Shop/Shop.Broken", false, {1080, 360}, 200);
    auto& select = page.root->gameObject().AddComponent<QTreasureSelect>();
    hub::Attach(select, page, hubArea);
    select.snapToCenter = true;
    select.itemSpacingModifier = 0.12f;
    select.tileTemplate = &TileTemplate(*page.content, select.childMaxSize());
    select.treasureIcons = TreasureIconNames();
    select.currentSelectedText = &Words("Name", *page.root, "-", 56, {1000, 80}, {0, -20});
    select.currentSelectedDesc = &Words("Description", *page.root, "-", 34, {960, 100}, {0, -100});
    // The badge is centred where the collect button goes, and at 200 by 90 it fits inside that
    // button's 360 by 110. If both are active, the button, made later, hides the badge.
    engine::RectTransform& badge = Box("Stars Badge", *page.root, {200, 90}, {0, -200});
    Picture("Star", badge, {80, 80}, {-60, 0}, engine::Color::FromBytes(255, 220, 60), "Hub/Burst").SetRaycastTarget(false);
    select.starTilUnlockObject = &badge.gameObject();
    select.starTilUnlockText = &Words("Stars", badge, "-", 50, {110, 80}, {40, 0});
    const auto self = RefTo(select);
    select.collectButton = &SizedButton("Collect Button", *page.root, "Shop/Shop.Collect", {360, 110}, {0, -200},
                                        [self] {
                                            if (self) {
                                                self->Collect();
                                            }
                                        });
    // The strip spans -460 to -280, just below the collect button, which ends at -255. Its
    // component goes on the strip's scroll object because the page root already carries the
    // treasure carousel.
    const hub::Page strip = hub::MakeStrip(*page.root, {1080, 180}, -370);
    auto& missions = strip.scroll->gameObject().AddComponent<QMissionView>();
    // Wired by hand instead of through Attach, since a strip has no title or dimmer to hand over.
    missions.scrollRect = strip.scroll;
    missions.scrollRectContentArea = strip.content;
    missions.hubAreaController = &hubArea;
    missions.snapToCenter = true;
    missions.usesCheckmarks = false;
    // The mission tile is built by hand because it holds texts, where the other carousels use a
    // single picture. The whole tile is switched off once its children are in place, as it serves
    // only as a template.
    engine::RectTransform& tile = Box("Mission", *strip.content, {420, 170}, {0, 0});
    tile.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(30, 40, 60));
    Words("Goal", tile, "-", 30, {400, 70}, {0, 40});
    // Has the same rectangle as Goal and is switched off on its own, so activating the tile shows
    // Goal without it.
    Words("Goal Shadow", tile, "-", 30, {400, 70}, {0, 40}).gameObject().SetActive(false);
    Words("Progress", tile, "-", 30, {400, 60}, {0, -45});
    tile.gameObject().SetActive(false);
    missions.tempate = &tile;
    // Comes after the mission strip so that the cover hides both carousels, not only the upper
    // one.
    MakeCover(page, Shop::TreasureTrove, Treasure::TitaniumHammer, hubArea, shops, blocker);
    hub::FinishPage(page);
}

// Page 4, the only one that scrolls vertically and the only one with a lockable scroll view. The
// view is 780 high around -40, so it spans -430 to 350 and stays clear of the title, whose box
// starts at 375.
void MakeLibraryPage(engine::RectTransform& shops, QHUBAreaUI& hubArea, engine::GameObject& blocker) {
    const hub::Page page = hub::MakePage(shops, 4, "Shop/Shop.Broken", true, {1000, 780}, -40, true);
    auto& library = page.root->gameObject().AddComponent<QLibraryView>();
    hub::Attach(library, page, hubArea);
    // Focus scaling and checkmarks are off, and snapToCenter is not set here as it is on the other
    // pages.
    library.scaleUpFocusedItem = false;
    library.usesCheckmarks = false;
    // Two templates of different heights share the content area: 110 for a section header and 80
    // for a row. Both are children of the content but inactive, so neither is visible as an entry
    // itself.
    engine::RectTransform& header = Box("Section", *page.content, {1000, 110}, {0, 0});
    Words("Label", header, "-", 50, {980, 100}, {0, 0}).SetColor(engine::Color::FromBytes(255, 230, 120));
    header.gameObject().SetActive(false);
    engine::RectTransform& row = Box("Row", *page.content, {1000, 80}, {0, 0});
    // White at alpha 30 of 255, about 12 percent, only tints the backdrop behind the row.
    row.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(255, 255, 255, 30));
    Words("Label", row, "-", 38, {960, 76}, {0, 0}).SetAlignment(engine::TextAlignment::MiddleLeft());
    row.gameObject().SetActive(false);
    library.headerTemplate = &header;
    library.itemTemplate = &row;
    MakeCover(page, Shop::Library, Treasure::GraphicsWrench, hubArea, shops, blocker);
    hub::FinishPage(page);
}

// Returns the canvas group instead of the button, so the hub area can treat the button and its
// label as one piece.
engine::CanvasGroup& PageButton(const std::string& name, engine::Transform& parent, const std::string& term, float y,
                                std::function<void()> onClick) {
    engine::RectTransform& rect = SizedButton(name, parent, term, {300, 110}, {0, y}, std::move(onClick));
    return rect.gameObject().AddComponent<engine::CanvasGroup>();
}

// Builds the tutorial popup and connects its parts to the component. The root is switched off only
// at the end, after every pointer is set, and the caller still has to hand the popup to the
// overlay manager.
QHubTutorialOverlay& MakeTutorialPopup() {
    engine::GameObject& root = MakeScreenCanvas("Hub Tutorial Popup", kPopupOrder);
    auto& popup = root.AddComponent<QHubTutorialOverlay>();
    popup.bg = &MakeFullScreenImage("Background", root.transform(), {0, 0, 0, 0.6f});
    engine::Image& panel = Picture("Panel", root.transform(), {900, 1000}, {0, 0}, engine::Color::FromBytes(250, 240, 220));
    popup.container = &panel.rectTransform();
    popup.header = &Words("Header", panel.rectTransform(), "-", 64, {840, 120}, {0, 380});
    // The panel is nearly white, so the header and body need this dark colour to be readable.
    popup.header->SetColor(engine::Color::FromBytes(50, 40, 30));
    popup.optionalTutorialImage = &Picture("Picture", panel.rectTransform(), {260, 260}, {0, 170}, engine::Color::White());
    popup.body = &Words("Body", panel.rectTransform(), "-", 40, {820, 300}, {0, -120});
    popup.body->SetColor(engine::Color::FromBytes(50, 40, 30));
    engine::Button& ok = MakeButton("Tutorial OK", panel.rectTransform(), "Menus/OK", 0, -390, [] {});
    // MakeButton asks for a handler, so an empty one was passed. Clearing it leaves the confirm
    // button with no listeners when the popup receives it.
    ok.onClick.RemoveAllListeners();
    popup.confirm = &ok;
    root.SetActive(false);
    return popup;
}

// Despite the name, this also sets the checkmark, the purchase and collect effects and the hammer
// sprite. The effects are loaded as templates by path, while the sprite is kept as a name.
void AssignSounds(QHUBAreaUI& hubArea) {
    hubArea.shopChangeSound = GameSound("hubShopChange");
    hubArea.scrollTickSound = GameSound("hubScrollTick");
    hubArea.equipSound = GameSound("hubEquip");
    hubArea.unequipSound = GameSound("hubUnequip");
    hubArea.purchaseSound = GameSound("hubPurchase");
    hubArea.repairSound = GameSound("hubRepair");
    hubArea.treasureCollectBuildupSound = GameSound("hubCollectBuildup");
    hubArea.treasureCollectSound = GameSound("hubCollect");
    hubArea.hubMusicIntro = GameSound("hubIntro");
    hubArea.hubMusicLoop = GameSound("hubLoop");
    hubArea.hubAmbience = GameSound("hubAmbience");
    hubArea.equippedCheckmark = engine::Resources::Load<engine::Template>(HubEquippedMarkPath);
    hubArea.purchasePfx = engine::Resources::Load<engine::Template>(HubPurchaseBurstPath);
    hubArea.collectPfx = engine::Resources::Load<engine::Template>(HubCollectBurstPath);
    hubArea.hammerSprite = "TitaniumHammer";
}

// The flasher sits on the canvas, which stays active, and not on the image, which starts inactive.
// The image takes no raycasts, so a flash does not swallow touches.
void MakeFlasher() {
    engine::GameObject& canvas = MakeScreenCanvas("Flash Canvas", kFlashOrder);
    engine::Image& flash = MakeFullScreenImage("Flash", canvas.transform(), engine::Color::White());
    flash.SetRaycastTarget(false);
    flash.gameObject().SetActive(false);
    canvas.AddComponent<QScreenFlasher>().flashImage = flash;
}

} // namespace

void BuildHubScene(engine::Scene&) {
    AddPersistentManagers();
    // Has an object of its own outside the hub canvas, so switching that canvas off does not
    // switch off the routines.
    engine::GameObject::Create("Routines").AddComponent<QRoutine>();

    engine::GameObject& root = MakeScreenCanvas("Hub", kHubOrder);
    MakeFullScreenImage("Backdrop", root.transform(), engine::Color::FromBytes(60, 110, 70)).SetRaycastTarget(false);
    auto& hubArea = root.AddComponent<QHUBAreaUI>();
    hubArea.screenSpaceOverlay = true;
    AssignSounds(hubArea);

    // The window is exactly one page in size, and the mask clips whatever lies outside it. It
    // spans -440 to 560, which leaves room for the up button at 700 and the down button at -580.
    engine::RectTransform& shops = Box("Shops", root.transform(), {1080, 1000}, {0, 60});
    shops.gameObject().AddComponent<engine::RectMask2D>();
    engine::GameObject& blockerCanvas = MakeScreenCanvas("Repair Blocker", kCoverOrder);
    // Fully transparent, so it hides nothing when it is switched on. It has to exist before the
    // treasure and library pages, whose covers store a pointer to it.
    engine::Image& blocker = MakeFullScreenImage("Input Blocker", blockerCanvas.transform(), {0, 0, 0, 0});
    blocker.gameObject().SetActive(false);

    MakeCharacterPage(shops, hubArea);
    MakeHatPage(shops, hubArea);
    MakeCritterPage(shops, hubArea);
    MakeTreasurePage(shops, hubArea, blocker.gameObject());
    MakeLibraryPage(shops, hubArea, blocker.gameObject());
    // Every child of the window counts as a page, in the order created, so entry 3 is the treasure
    // page. Creating the pages in another order, or putting anything else under the window before
    // this loop, would shift the list away from the page indices.
    for (int i = 0; i < shops.childCount(); ++i) {
        hubArea.shops.emplace_back(&engine::EnsureRectTransform(shops.GetChild(i)->gameObject()));
    }
    const auto self = RefTo(hubArea);
    hubArea.scrollUp = &PageButton("Up Button", root.transform(), "Shop/Shop.Up", 700, [self] {
        if (self) {
            self->ScrollUp();
        }
    });
    hubArea.scrollDown = &PageButton("Down Button", root.transform(), "Shop/Shop.Down", -580, [self] {
        if (self) {
            self->ScrollDown();
        }
    });
    MakeButton("Play Button", root.transform(), "Menus/Play", 0, -800, [self] {
        if (self) {
            // The music is stopped while the hub is still there, before the move to gameplay
            // begins.
            self->StopHubMusic();
            self->GoToGameplay();
        }
    });

    MakeFlasher();
    // The tutorial popup starts inactive, so a popup left out of this list would not be woken with
    // the scene. An added popup needs its own entry here.
    QOverlayManager& overlays = MakeOverlayManager();
    overlays.overlays.emplace_back(&MakeConfirmPopup());
    overlays.overlays.emplace_back(&MakeTutorialPopup());
}

} // namespace game::content
