/*
 * Builds the page of player numbers and, in QMissionView, the list of missions. stats and funFacts
 * pair labels with getters; section calls each getter once while making its row, so the values
 * shown are a snapshot until the next rebuild. Unlock handlers lead to
 * reinitializeAfterCompletionUpdate, which destroys the built rows and fills the page again.
 * QLibraryView keeps its two templates in the content area for those rebuilds, whereas
 * QMissionView destroys its template after filling.
 */
#include "game/ui/hub/QLibraryView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/i18n/Localize.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/hub/HubWidgets.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

float Count(bool owned) {
    return owned ? 1.0f : 0.0f;
}

// Takes the counter as a member pointer, which keeps the row getters free of captures; only a
// captureless lambda converts to the plain function pointer FloatGetter.
float Stat(std::int32_t Stats::*counter) {
    return static_cast<float>(PlayerManager::PlayerStats().*counter);
}

// The first text under the row that shows a term.
engine::Text* TermText(engine::GameObject& row) {
    for (engine::Text* text : row.GetComponentsInChildren<engine::Text>(true)) {
        if (text->GetComponent<engine::Localize>() != nullptr) {
            return text;
        }
    }
    return nullptr;
}

} // namespace

// Walks the inventory instead of the player's unlocks, so the result cannot exceed the list size
// that CompletionPercent puts in its divisor. hatCount and critterCount work the same way.
float QLibraryView::alienCount() {
    float count = 0;
    for (const ShopItem& entry : ShopItemInventory::Characters()) {
        count += Count(PlayerManager::IsCharacterUnlocked(std::get<PlayableCharacter>(entry.MetaData)));
    }
    return count;
}

float QLibraryView::hatCount() {
    float count = 0;
    for (const ShopItem& entry : ShopItemInventory::Hats()) {
        count += Count(PlayerManager::IsHatUnlocked(std::get<Hat>(entry.MetaData)));
    }
    return count;
}

float QLibraryView::critterCount() {
    float count = 0;
    for (const ShopItem& entry : ShopItemInventory::Critters()) {
        count += Count(PlayerManager::IsCritterUnlocked(std::get<Critter>(entry.MetaData)));
    }
    return count;
}

float QLibraryView::treasureCount() {
    float count = 0;
    // Relies on the treasure values running from 0 to TreasureCount - 1 without gaps.
    for (int t = 0; t < TreasureCount; ++t) {
        count += Count(PlayerManager::HasTreasure(static_cast<Treasure>(t)));
    }
    return count;
}

float QLibraryView::goalCount() {
    // CompletionPercent sets this count against the size of MissionList.
    return static_cast<float>(PlayerManager::Instance().StarCount);
}

const std::vector<QLibraryView::LibraryPair>& QLibraryView::stats() {
    // Built once, on the first call. It stores getters and not values, so each rebuild of the page
    // still reads current numbers.
    static const std::vector<LibraryPair> rows = {
        {"Library/Aliens", &alienCount},
        {"Library/Hats", &hatCount},
        {"Library/Critters", &critterCount},
        {"Library/CritterSlots", [] { return static_cast<float>(PlayerManager::Instance().CritterSlots); }},
        {"Library/Treasure", &treasureCount},
        {"Library/Goals", &goalCount},
    };
    return rows;
}

const std::vector<QLibraryView::LibraryPair>& QLibraryView::funFacts() {
    static const std::vector<LibraryPair> rows = {
        {"Library/BestScore", [] { return static_cast<float>(PlayerManager::Instance().BestScore); }},
        {"Library/RowsClimbed", [] { return Stat(&Stats::TotalRows); }},
        {"Library/NutsCollected", [] { return Stat(&Stats::TotalCoins); }},
        {"Library/KeysCollected", [] { return Stat(&Stats::TotalKeys); }},
        {"Library/SecretRooms", [] { return Stat(&Stats::TotalSecretRoomsEntered); }},
        {"Library/TotalRuns", [] { return Stat(&Stats::TotalRuns); }},
        {"Library/TotalDeaths", [] { return static_cast<float>(PlayerManager::PlayerStats().TotalDeaths()); }},
        {"Library/DeathsByRisingSlime", [] { return Stat(&Stats::TotalDeathsByLava); }},
        {"Library/DeathsBySlimeball", [] { return Stat(&Stats::TotalDeathsBySlimeBall); }},
        {"Library/DeathsBySpinningTurret", [] { return Stat(&Stats::TotalDeathBySpinningTurret); }},
        {"Library/DeathsBySlimeToad", [] { return Stat(&Stats::TotalDeathsBySlimeToad); }},
        {"Library/DeathsByIncomingBlock", [] { return Stat(&Stats::TotalDeathsByIncoming); }},
        {"Library/DeathsBy4WayTurret", [] { return Stat(&Stats::TotalDeathBy4WayTurret); }},
        {"Library/DeathsByMine", [] { return Stat(&Stats::TotalDeathsByMine); }},
    };
    return rows;
}

// Each owned item, critter slot and star adds one to the sum, so a category weighs as much as it
// has entries. A sum of 45 over a divisor of 120 gives 37.5, shown as 38; 5 over 40 gives 12.5,
// shown as 12.
int QLibraryView::CompletionPercent() {
    const PlayerManager& profile = PlayerManager::Instance();
    const float sum = alienCount() + hatCount() + critterCount() + static_cast<float>(profile.CritterSlots) +
                      treasureCount() + static_cast<float>(profile.StarCount);
    // The constant term also keeps the divisor above zero when the lists are empty.
    const float divisor = static_cast<float>(TreasureCount) + static_cast<float>(profile.MissionList.size()) +
                          static_cast<float>(ShopItemInventory::Characters().size()) +
                          static_cast<float>(ShopItemInventory::Hats().size()) +
                          static_cast<float>(ShopItemInventory::Critters().size()) + 3.0f;
    const float percent = sum / divisor * 100.0f;
    return static_cast<int>(std::nearbyint(percent));
}

std::string QLibraryView::FormatValue(float value) {
    char text[32];
    // 12.5 gives "12.5" and 1234567 stays whole, but 12345678 needs an eighth digit and becomes
    // "1.234568E+07". The longest result fits well within the buffer.
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return text;
}

void QLibraryView::Start() {
    QHUBScrollArea::Start();
    // Treasures are not added here, as they have their own virtual hook in onTreasureUnlocked.
    PlayerManager::OnPlayerUnlocked.Add(this, &QLibraryView::onCharacterUnlocked);
    PlayerManager::OnHatUnlocked.Add(this, &QLibraryView::onHatUnlocked);
    PlayerManager::OnCritterSlotUnlock.Add(this, &QLibraryView::reinitializeAfterCompletionUpdate);
}

void QLibraryView::OnDestroy() {
    QHUBScrollArea::OnDestroy();
    // The handlers are bound to this object, so each event added in Start must be dropped here, or
    // a later unlock would call into a destroyed page.
    PlayerManager::OnPlayerUnlocked.RemoveAll(this);
    PlayerManager::OnHatUnlocked.RemoveAll(this);
    PlayerManager::OnCritterSlotUnlock.RemoveAll(this);
}

void QLibraryView::onCharacterUnlocked(PlayableCharacter) {
    reinitializeAfterCompletionUpdate();
}

void QLibraryView::onHatUnlocked(Hat) {
    reinitializeAfterCompletionUpdate();
}

void QLibraryView::onTreasureUnlocked(Treasure) {
    reinitializeAfterCompletionUpdate();
}

// The argument is ignored, since this page has two templates of its own. It appends rows without
// clearing old ones, so a rebuild must remove those first.
void QLibraryView::populateContent(engine::RectTransform*) {
    if (!headerTemplate || !itemTemplate || !scrollRectContentArea) {
        engine::Log::Error("Library page: no row templates or content area; the page stays empty");
        content.clear();
        return;
    }
    headerTemplate->gameObject().SetActive(true);
    itemTemplate->gameObject().SetActive(true);
    section("Library/CompletionFormat", stats(), {std::to_string(CompletionPercent())});
    section("Library/FunFacts", funFacts(), {});
    // Switched off again so that the blank templates do not show among the rows.
    headerTemplate->gameObject().SetActive(false);
    itemTemplate->gameObject().SetActive(false);
    content.clear();
    // Takes in every child, so the two templates occupy entries 0 and 1. If the area held just
    // those before the fill, content ends up with 24 entries: 2 templates, a header with 6 rows
    // and a header with 14.
    for (int i = 0; i < scrollRectContentArea->childCount(); ++i) {
        content.emplace_back(&scrollRectContentArea->GetChild(i)->gameObject());
    }
    // If the wrench is neither owned nor collectable, shopTitle keeps the text it has.
    if (PlayerManager::HasTreasure(Treasure::GraphicsWrench) ||
        PlayerManager::CanCollectTreasure(Treasure::GraphicsWrench)) {
        hub::SetTerm(shopTitle.Get(), "Shop/Shop.Library");
    }
}

void QLibraryView::section(const std::string& header, const std::vector<LibraryPair>& rows,
                           const std::vector<std::string>& headerParams) {
    engine::GameObject& head = engine::Instantiate(headerTemplate->gameObject(), scrollRectContentArea.Get());
    head.SetActive(true);
    engine::Text* headText = TermText(head);
    // The completion header gets its percentage this way: at 38 percent, parameter "0" is "38".
    for (std::size_t i = 0; i < headerParams.size(); ++i) {
        hub::SetParameter(headText, std::to_string(i), headerParams[i]);
    }
    hub::SetTerm(headText, header);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        engine::GameObject& row = engine::Instantiate(itemTemplate->gameObject(), scrollRectContentArea.Get());
        row.SetActive(true);
        if (auto* background = row.GetComponent<engine::Image>()) {
            // Shades every second row; the count restarts with each section, so its first row is
            // unshaded.
            background->SetEnabled(r % 2 == 1);
        }
        engine::Text* text = TermText(row);
        const LibraryPair& pair = rows[r];
        // A pair may leave its getter null, which makes the row a bare label without a value.
        if (pair.ValueGetter == nullptr) {
            hub::SetTerm(text, pair.Label);
            continue;
        }
        // Label and value are both parameters of one shared term, so that term's text settles how
        // a row is laid out.
        hub::SetParameter(text, "0", pair.Label, true);
        hub::SetParameter(text, "1", FormatValue(pair.ValueGetter()));
        hub::SetTerm(text, "Library/LibrarySection");
    }
}

// The scroll position is left where the player had it.
void QLibraryView::reinitializeAfterCompletionUpdate() {
    // Starts at 2 to spare the templates, which populateContent copies again below.
    for (std::size_t i = 2; i < content.size(); ++i) {
        // destroyTile also detaches the row, which keeps it out of the scan of children that
        // refills content.
        destroyTile(content[i].Get());
    }
    content.clear();
    populateContent(nullptr);
    // Has to follow the fill, because contentLength and the axis length derive from the new
    // content.
    measureContent();
    onIndexChanged();
}

void QMissionView::populateContent(engine::RectTransform*) {
    if (!tempate || !scrollRectContentArea) {
        engine::Log::Error("Mission list: no tile template or content area; the list stays empty");
        content.clear();
        return;
    }
    // childMaxSize returns this width, so it is read while the template still exists; until then
    // it is 0.
    _childMaxSize = tempate->size().x;
    const auto& missions = PlayerManager::Instance().MissionList;
    content.assign(missions.size(), nullptr);
    for (std::size_t m = 0; m < missions.size(); ++m) {
        const Mission& mission = *missions[m];
        engine::GameObject& tile = engine::Instantiate(tempate->gameObject(), scrollRectContentArea.Get());
        tile.SetName(mission.Name);
        const std::vector<engine::Text*> texts = tile.GetComponentsInChildren<engine::Text>(true);
        // The tile's texts are told apart by order alone: the first two both show the mission's
        // name term with its parameters, the third its progress. A tile with fewer texts just
        // shows less.
        for (std::size_t t = 0; t < 2 && t < texts.size(); ++t) {
            const std::vector<std::string> none;
            // Parameters may be unset; the empty list then makes the loop below do nothing.
            const std::vector<std::string>& parameters = mission.Parameters ? *mission.Parameters : none;
            for (std::size_t i = 0; i < parameters.size(); ++i) {
                hub::SetParameter(texts[t], std::to_string(i), parameters[i]);
            }
            hub::SetTerm(texts[t], mission.Name);
        }
        if (texts.size() > 2) {
            // A finished mission shows a word instead of a number; one at 37.5 percent passes
            // "37.5" as parameter "0".
            if (mission.Complete()) {
                hub::SetTerm(texts[2], "Library/Complete");
            } else {
                hub::SetParameter(texts[2], "0", QLibraryView::FormatValue(mission.PercentComplete()));
                hub::SetTerm(texts[2], "Library/PercentFormat");
            }
        }
        tile.SetActive(true);
        // Stored at the mission's own index, so content keeps the order of MissionList.
        content[m] = &tile;
    }
    destroyTile(&tempate->gameObject());
}

} // namespace game
