/*
 * Turns a SaveLoadManager record into a graph of named objects and builds a record back from such
 * a graph. Writing works from the leaves up: ToGraph adds the player with its stats, lists and bit
 * sets, then the ad record, and last the root that refers to them. Reading starts at the root and
 * passes ClassViews down to one reader per part. Member names are the contract between the Add and
 * Read functions, so a renamed or new member has to change on both sides. Values the profile
 * cannot hold are corrected and noted in a shared Repairs, while a wrong class or unknown mission
 * kind throws and ends the whole read.
 */
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/framework/DesignValues.h"
#include "game/framework/NrbfObjects.h"
#include "game/progression/MissionRecords.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/services/AdManager.h"

#include <algorithm>
#include <stdexcept>

namespace game {
namespace {

using namespace nrbf;

// The library every class of the game is written with; fixed so that records stay readable.
constexpr std::string_view Library = "BlockClimb, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Lists are recognised by this prefix alone, because the rest of a list's class name depends on
// its element type and library.
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1";

std::string Lib() {
    return std::string(Library);
}
// Used when writing only. The readers ask for the plain property name, such as "CoinCount", and so
// rely on ClassView finding the member stored under its backing name.
std::string Backing(std::string_view property) {
    return BackingFieldName(property);
}
// A member declared in a base class is stored under a name that also carries that class.
// AddMission and ReadMission must build it the same way, or the mission's own fields are looked up
// under another name.
std::string Inherited(std::string_view base, std::string_view member) {
    return InheritedMemberName(base, member);
}
std::string TreasureList() {
    return ListClassName("Treasure", Library);
}
std::string MissionList() {
    return ListClassName("Mission", Library);
}

// Keeps the array's order and length, so position i in the stored array is still slot i when it is
// read back.
template <class E, std::size_t N> std::vector<std::int32_t> EnumValues(const std::array<E, N>& values) {
    std::vector<std::int32_t> ints;
    for (const E value : values) {
        ints.push_back(static_cast<std::int32_t>(value));
    }
    return ints;
}

// ReadStats asks for these same fifteen names; a counter added here alone would be stored but lost
// on the next load.
Ref AddStats(Graph& graph, const Stats& s) {
    return ClassBuilder(graph, "Stats", Lib())
        .Primitive("TotalRows", s.TotalRows)
        .Primitive("TotalDeathsBySlimeToad", s.TotalDeathsBySlimeToad)
        .Primitive("TotalDeathsBySlimeBall", s.TotalDeathsBySlimeBall)
        .Primitive("TotalDeathsByLava", s.TotalDeathsByLava)
        .Primitive("TotalDeathBySpinningTurret", s.TotalDeathBySpinningTurret)
        .Primitive("TotalDeathBy4WayTurret", s.TotalDeathBy4WayTurret)
        .Primitive("TotalDeathsByIncoming", s.TotalDeathsByIncoming)
        .Primitive("TotalDeathsByMine", s.TotalDeathsByMine)
        .Primitive("TotalRuns", s.TotalRuns)
        .Primitive("TotalCoins", s.TotalCoins)
        .Primitive("TotalKeys", s.TotalKeys)
        .Primitive("TotalStars", s.TotalStars)
        .Primitive("TotalSecretRoomsEntered", s.TotalSecretRoomsEntered)
        .Primitive("TotalSlimeToadsKilled", s.TotalSlimeToadsKilled)
        .Primitive("TotalSlimeBallsSlidUnder", s.TotalSlimeBallsSlidUnder)
        .Add();
}

// The kind found for the mission supplies the class name and the extra fields, so a new sort of
// mission needs an entry in MissionRecords rather than code here. The members common to every
// Mission follow after the kind's own.
Ref AddMission(Graph& graph, const Mission& mission) {
    const MissionRecordKind* kind = MissionRecords::Find(mission);
    // Without a kind there is no class name to write under. This is a mistake in the program and
    // not in stored data, hence logic_error instead of MappingError; it aborts the whole ToGraph,
    // so no graph missing a mission comes out.
    if (kind == nullptr) {
        throw std::logic_error("a mission of a kind the record does not know");
    }
    ClassBuilder builder(graph, kind->className, Lib());
    for (const auto& field : kind->fields) {
        // A field the kind declares itself goes under its bare name; one that comes from a class
        // above it gets the qualified name. ReadMission makes the same choice.
        builder.Primitive(field.declaredIn == kind->className ? field.name
                                                              : Inherited(field.declaredIn, field.name),
                          field.get(mission));
    }
    // Absent parameters and an empty list of parameters are different states: the first is written
    // as null, the second as an array without elements, and ReadMission restores either one as it
    // was.
    const Ref parameters = mission.Parameters ? AddStringArray(graph, mission.Parameters) : Ref{};
    return builder.String(Inherited("Mission", "Name"), mission.Name)
        .Primitive(Inherited("Mission", "Tier"), mission.Tier)
        .Member(Inherited("Mission", "Parameters"), MemberType::StringArray(),
                mission.Parameters ? Value{parameters} : Value{Null{}})
        .Primitive(Inherited("Mission", "DEBUG_Complete"), mission.DEBUG_Complete)
        .Add();
}

// The length travels with the words because the last word may be only partly used: 40 bits take
// two 32-bit words, and the words alone would suggest 64.
Ref AddBits(Graph& graph, const BitArray& bits) {
    return AddBitArray(graph, bits.Words(), bits.Length());
}

// Every object the player points to is added first, since its Ref has to exist before the player's
// members can name it. ReadPlayer is the counterpart.
Ref AddPlayer(Graph& graph, const PlayerManager& p) {
    const Ref stats = AddStats(graph, p.playerStats);
    std::vector<std::int32_t> treasures;
    // Enumeration values are stored as numbers, so reordering the enumeration would change the
    // meaning of existing records.
    for (const Treasure treasure : p.UnlockedTreasure) {
        treasures.push_back(static_cast<std::int32_t>(treasure));
    }
    const Ref treasureList = AddInt32List(graph, TreasureList(), treasures);
    std::vector<Value> missions;
    for (const auto& mission : p.MissionList) {
        // An empty entry is written as null instead of being left out, because
        // CurrentMissionIndices refers to missions by position and dropping one would shift those
        // behind it.
        missions.push_back(mission ? Value{AddMission(graph, *mission)} : Value{Null{}});
    }
    const Ref missionList = AddObjectList(graph, MissionList(), missions);
    const Ref indices =
        AddInt32Array(graph, {p.CurrentMissionIndices.begin(), p.CurrentMissionIndices.end()});
    const Ref critters = AddInt32Array(graph, EnumValues(p.activeCritters));
    const Ref characters = AddBits(graph, p.UnlockedCharacters);
    const Ref critterBits = AddBits(graph, p.UnlockedCritters);
    const Ref hats = AddBits(graph, p.UnlockedHats);
    const auto bitArray = MemberType::SystemClass(std::string(BitArrayClass));
    return ClassBuilder(graph, "PlayerManager", Lib())
        .Primitive(Backing("CoinCount"), p.CoinCount)
        .Primitive(Backing("StarCount"), p.StarCount)
        .Primitive(Backing("BestScore"), p.BestScore)
        .Primitive("HasFinishedTutorial", p.HasFinishedTutorial)
        .Primitive("HasSeenMissionTutorial", p.HasSeenMissionTutorial)
        .Primitive("HasSeenCritterTutorial", p.HasSeenCritterTutorial)
        .Primitive("HasSeenGrumpyBottomTutorial", p.HasSeenGrumpyBottomTutorial)
        .Primitive("HasSeenSlideUnderSlimeTutorial", p.HasSeenSlideUnderSlimeTutorial)
        .Primitive("HasRepairedTreasureTrove", p.HasRepairedTreasureTrove)
        .Primitive("HasRepairedLibrary", p.HasRepairedLibrary)
        .Primitive("HasBeenGivenCatchACritterMission", p.HasBeenGivenCatchACritterMission)
        .Primitive("DeathBySlimeProjectile", p.DeathBySlimeProjectile)
        .Member("playerStats", MemberType::Class("Stats", Lib()), stats)
        .Member("UnlockedTreasure", MemberType::SystemClass(TreasureList()), treasureList)
        .Member("MissionList", MemberType::SystemClass(MissionList()), missionList)
        .Member("CurrentMissionIndices", MemberType::PrimitiveArray(PrimitiveType::Int32), indices)
        .Primitive("activeCharacter", static_cast<std::int32_t>(p.activeCharacter))
        .Member("activeCritters", MemberType::PrimitiveArray(PrimitiveType::Int32), critters)
        .Primitive(Backing("CritterSlots"), p.CritterSlots)
        .Primitive("equippedHat", static_cast<std::int32_t>(p.equippedHat))
        .Member(Backing("UnlockedCharacters"), bitArray, characters)
        .Member(Backing("UnlockedCritters"), bitArray, critterBits)
        .Member(Backing("UnlockedHats"), bitArray, hats)
        .Add();
}

// ReadAdRecord restores exactly these four members; other state of an AdManager is not kept
// between launches through this record.
Ref AddAdRecord(Graph& graph, const AdManager& ad) {
    return ClassBuilder(graph, "AdManager", Lib())
        .Primitive("HasSeenReviveOnce", ad.HasSeenReviveOnce)
        .Primitive("AudioDisabledForAds", ad.AudioDisabledForAds)
        .Primitive("roundsSinceLastEarnOpportunity", ad.roundsSinceLastEarnOpportunity)
        .Primitive("roundsSinceLastReviveOpportunity", ad.roundsSinceLastReviveOpportunity)
        .Add();
}

// Reading.

void ExpectClass(const ClassView& view, std::string_view name) {
    // The name has to match exactly. A mismatch means a graph of another shape, which is refused
    // with an exception and not repaired.
    if (view.Name() != name) {
        throw MappingError(engine::Format("expected a {0}, found a {1}", name, view.Name()));
    }
}

// For members the record cannot do without: a null one throws here, whereas FromGraph accepts a
// null player or ad record. An empty className skips the class check, which RequiredList uses to
// make its own looser one.
ClassView RequiredClass(const ClassView& owner, std::string_view member, std::string_view className) {
    auto view = owner.Class(member);
    if (!view) {
        throw MappingError(engine::Format("{0}.{1} is empty", owner.Name(), member));
    }
    if (!className.empty()) {
        ExpectClass(*view, className);
    }
    return *view;
}

ClassView RequiredList(const ClassView& owner, std::string_view member) {
    ClassView list = RequiredClass(owner, member, {});
    // The element type is not compared; a list of another type passes here and is left to the code
    // that reads its items.
    if (!list.Name().starts_with(ListPrefix)) {
        throw MappingError(engine::Format("{0}.{1} is not a list", owner.Name(), member));
    }
    return list;
}

Stats ReadStats(const ClassView& v) {
    ExpectClass(v, "Stats");
    Stats s;
    s.TotalRows = v.Int32("TotalRows");
    s.TotalDeathsBySlimeToad = v.Int32("TotalDeathsBySlimeToad");
    s.TotalDeathsBySlimeBall = v.Int32("TotalDeathsBySlimeBall");
    s.TotalDeathsByLava = v.Int32("TotalDeathsByLava");
    s.TotalDeathBySpinningTurret = v.Int32("TotalDeathBySpinningTurret");
    s.TotalDeathBy4WayTurret = v.Int32("TotalDeathBy4WayTurret");
    s.TotalDeathsByIncoming = v.Int32("TotalDeathsByIncoming");
    s.TotalDeathsByMine = v.Int32("TotalDeathsByMine");
    s.TotalRuns = v.Int32("TotalRuns");
    s.TotalCoins = v.Int32("TotalCoins");
    s.TotalKeys = v.Int32("TotalKeys");
    s.TotalStars = v.Int32("TotalStars");
    s.TotalSecretRoomsEntered = v.Int32("TotalSecretRoomsEntered");
    s.TotalSlimeToadsKilled = v.Int32("TotalSlimeToadsKilled");
    s.TotalSlimeBallsSlidUnder = v.Int32("TotalSlimeBallsSlidUnder");
    return s;
}

// Creates the mission through the kind registered for the stored class name, so the result has the
// right derived type before its fields are set.
std::unique_ptr<Mission> ReadMission(const ClassView& v) {
    const MissionRecordKind* kind = MissionRecords::Find(v.Name());
    // An unknown kind ends the load, unlike an unknown treasure, which is merely dropped.
    if (kind == nullptr) {
        throw MappingError("unknown mission kind " + v.Name());
    }
    std::unique_ptr<Mission> mission = kind->make();
    for (const auto& field : kind->fields) {
        const std::string name =
            field.declaredIn == kind->className ? field.name : Inherited(field.declaredIn, field.name);
        // The qualified name is tried first, then the bare one, so a record that stores an
        // inherited field without its class still loads. If neither is present, PrimitiveOf is
        // asked for the first name and deals with the missing member.
        const Member* member = v.Find(name) != nullptr ? v.Find(name) : v.Find(field.name);
        field.set(*mission, v.PrimitiveOf(member != nullptr ? member->name : name, field.type));
    }
    // A null name becomes empty text, as Name holds a plain string and has no null state.
    mission->Name = v.String("Name").value_or("");
    mission->Tier = v.Int32("Tier");
    mission->DEBUG_Complete = v.Bool("DEBUG_Complete");
    // AddMission does not store this flag, so a loaded mission starts out unsubscribed whatever it
    // was when saved.
    mission->subscribed = false;
    if (const auto parameters = ReadStringArray(v.graph(), v.Reference("Parameters"))) {
        std::vector<std::string> texts;
        for (const auto& parameter : *parameters) {
            // A null parameter turns into empty text and is not skipped, which keeps the later
            // parameters at their positions.
            texts.push_back(parameter.value_or(""));
        }
        mission->Parameters = std::move(texts);
    } else {
        mission->Parameters = std::nullopt;
    }
    return mission;
}

// What a decoded profile cannot hold is put right, and each change is told once in the log.
class Repairs {
public:
    void Note(std::string what) { notes_.push_back(std::move(what)); }
    // Joins all notes into a single warning and logs nothing when there are none. Notes "a" and
    // "b" give "The stored profile was repaired: a; b;".
    void Report() const {
        if (notes_.empty()) {
            return;
        }
        std::string text = "The stored profile was repaired:";
        for (const auto& note : notes_) {
            text += " " + note + ";";
        }
        engine::Log::Warning(text);
    }

private:
    std::vector<std::string> notes_;
};

// A set shorter than its enumeration keeps its length; the bits it lacks read as not owned.
BitArray ReadBits(const ClassView& owner, std::string_view property, int values, Repairs& repairs) {
    const ClassView bits = RequiredClass(owner, property, BitArrayClass);
    const BitArrayContents contents = ReadBitArray(bits);
    // The length the object states is compared with the length actually decoded, and the decoded
    // one is used. At most one note results: a set that states 12 bits but holds 8 is reported for
    // that, even if the enumeration has 10 values; one that states and holds 8 is reported as 8 of
    // 10.
    const std::int32_t stated = bits.Int32("m_length");
    if (stated != contents.length) {
        repairs.Note(engine::Format("{0} said {1} bits but holds {2}", property, stated, contents.length));
    } else if (contents.length < values) {
        repairs.Note(engine::Format("{0} holds {1} of {2} bits; the rest read as not owned", property,
                                    contents.length, values));
    }
    return BitArray::FromWords(contents.words, contents.length);
}

// The upper bound is exclusive: a count of 5 accepts 0 to 4. Negative numbers are refused, so a
// value that passes can be cast to an enumeration numbered from 0 and used as a bit index.
bool InRange(std::int32_t value, int count) {
    return value >= 0 && value < count;
}

// The starting character is always owned, and only what is owned can be worn.
void RepairWorn(PlayerManager& p, Repairs& repairs) {
    constexpr auto starter = PlayableCharacter::Tuskar;
    // The starter is restored before the active character is checked, because that check falls
    // back to it and must not pick a character that is itself not owned.
    if (!p.UnlockedCharacters.Get(static_cast<int>(starter))) {
        p.UnlockedCharacters.Set(static_cast<int>(starter), true);
        repairs.Note(engine::Format("the starting character {0} owned again", ToString(starter)));
    }
    if (!p.UnlockedCharacters.Get(static_cast<int>(p.activeCharacter))) {
        repairs.Note(engine::Format("character {0} is not owned; {1} is active", ToString(p.activeCharacter),
                                    ToString(starter)));
        p.activeCharacter = starter;
    }
    // Hat::None gets through because ReadOwned has set its bit beforehand; a bare head is
    // therefore not reported as a hat taken off.
    if (!p.UnlockedHats.Get(static_cast<int>(p.equippedHat))) {
        repairs.Note(engine::Format("hat {0} is not owned; taken off", ToString(p.equippedHat)));
        p.equippedHat = Hat::None;
    }
}

// These values are taken as stored, without range checks or repairs. The stats object is required,
// so a null one ends the load.
void ReadCountsAndFlags(const ClassView& v, PlayerManager& p) {
    p.CoinCount = v.UInt32("CoinCount");
    p.StarCount = v.UInt32("StarCount");
    p.BestScore = v.UInt32("BestScore");
    p.HasFinishedTutorial = v.Bool("HasFinishedTutorial");
    p.HasSeenMissionTutorial = v.Bool("HasSeenMissionTutorial");
    p.HasSeenCritterTutorial = v.Bool("HasSeenCritterTutorial");
    p.HasSeenGrumpyBottomTutorial = v.Bool("HasSeenGrumpyBottomTutorial");
    p.HasSeenSlideUnderSlimeTutorial = v.Bool("HasSeenSlideUnderSlimeTutorial");
    p.HasRepairedTreasureTrove = v.Bool("HasRepairedTreasureTrove");
    p.HasRepairedLibrary = v.Bool("HasRepairedLibrary");
    p.HasBeenGivenCatchACritterMission = v.Bool("HasBeenGivenCatchACritterMission");
    p.DeathBySlimeProjectile = v.Int32("DeathBySlimeProjectile");
    p.playerStats = ReadStats(RequiredClass(v, "playerStats", "Stats"));
}

void ReadUnlockedTreasure(const ClassView& v, PlayerManager& p, Repairs& repairs) {
    p.UnlockedTreasure.clear();
    for (const std::int32_t value : ReadInt32List(RequiredList(v, "UnlockedTreasure"))) {
        // The cast comes before the range check, but the result is used only once the value has
        // proved to be in range.
        const auto treasure = static_cast<Treasure>(value);
        if (!InRange(value, TreasureCount)) {
            repairs.Note(engine::Format("unknown treasure {0} dropped", value));
        } else if (std::find(p.UnlockedTreasure.begin(), p.UnlockedTreasure.end(), treasure) !=
                   p.UnlockedTreasure.end()) {
            repairs.Note(engine::Format("treasure {0} listed twice", ToString(treasure)));
        } else {
            // The first occurrence is kept, in stored order. If 2 is a known treasure, a stored 2,
            // 2, -1 yields just 2 and two notes.
            p.UnlockedTreasure.push_back(treasure);
        }
    }
}

void ReadMissions(const ClassView& v, PlayerManager& p, Repairs& repairs) {
    p.MissionList.clear();
    for (const Value& item : ReadObjectList(RequiredList(v, "MissionList"))) {
        const auto* ref = std::get_if<Ref>(&item);
        if (ref == nullptr) {
            // Kept in place: the current mission indices count entries, and every
            // walk skips empty ones.
            repairs.Note("an empty mission entry kept");
            p.MissionList.push_back(nullptr);
            continue;
        }
        p.MissionList.push_back(ReadMission(ClassView(v.graph(), *ref)));
    }

    // A null array is treated as one of length zero, so it takes the same repair path as an array
    // of the wrong size.
    const auto indicesRef = v.Reference("CurrentMissionIndices");
    const auto indices = indicesRef ? ReadInt32Array(v.graph(), *indicesRef) : std::vector<std::int32_t>{};
    if (indices.size() == p.CurrentMissionIndices.size()) {
        std::copy(indices.begin(), indices.end(), p.CurrentMissionIndices.begin());
    } else {
        repairs.Note(engine::Format("{0} current mission indices instead of {1}", indices.size(),
                                    p.CurrentMissionIndices.size()));
        // The indices are taken over all together or not at all: with a different count it is
        // unclear which slot each belongs to, so every slot is set to -1.
        p.CurrentMissionIndices.fill(-1);
    }
}

void ReadWornAndSlots(const ClassView& v, PlayerManager& p, Repairs& repairs) {
    // Only the range is settled here. Whether the character and hat are owned is checked by
    // RepairWorn, once ReadOwned has filled the bit sets.
    const std::int32_t character = v.Int32("activeCharacter");
    p.activeCharacter = InRange(character, PlayableCharacterCount) ? static_cast<PlayableCharacter>(character)
                                                                   : PlayableCharacter::Tuskar;
    if (!InRange(character, PlayableCharacterCount)) {
        repairs.Note(engine::Format("unknown character {0} replaced by Tuskar", character));
    }
    const std::int32_t hat = v.Int32("equippedHat");
    p.equippedHat = InRange(hat, HatCount) ? static_cast<Hat>(hat) : Hat::None;
    if (!InRange(hat, HatCount)) {
        repairs.Note(engine::Format("unknown hat {0} taken off", hat));
    }

    const std::int32_t slots = v.Int32("CritterSlots");
    // Negative counts become 0 and excessive ones the maximum; -2, for example, is stored as 0 and
    // noted, since the clamped value differs from the one read.
    p.CritterSlots = std::clamp(slots, 0, DesignValues::Critter::MaxCritterSlots);
    if (slots != p.CritterSlots) {
        repairs.Note(engine::Format("critter slots {0} set to {1}", slots, p.CritterSlots));
    }
}

void ReadOwned(const ClassView& v, PlayerManager& p, Repairs& repairs) {
    p.UnlockedCharacters = ReadBits(v, "UnlockedCharacters", PlayableCharacterCount, repairs);
    p.UnlockedCritters = ReadBits(v, "UnlockedCritters", CritterCount, repairs);
    p.UnlockedHats = ReadBits(v, "UnlockedHats", HatCount, repairs);
    // No critter and no hat are always owned.
    p.UnlockedCritters.Set(static_cast<int>(Critter::None), true);
    p.UnlockedHats.Set(static_cast<int>(Hat::None), true);
    // Has to come last: it tests the worn character and hat against the sets just read, including
    // the None bit set above.
    RepairWorn(p, repairs);
}

// Each slot holds an owned critter at most once; anything else empties the
// slot.
void ReadActiveCritters(const ClassView& v, PlayerManager& p, Repairs& repairs) {
    const auto crittersRef = v.Reference("activeCritters");
    const auto critters = crittersRef ? ReadInt32Array(v.graph(), *crittersRef) : std::vector<std::int32_t>{};
    // A wrong count loses only the surplus. With three slots, two stored values fill the first two
    // and leave the third empty; of four stored values the last is ignored.
    if (critters.size() != p.activeCritters.size()) {
        repairs.Note(engine::Format("{0} critter slots stored instead of {1}", critters.size(),
                                    p.activeCritters.size()));
    }
    // Emptying every slot first means that each skip in the loop leaves its slot empty, and that
    // the search for repeats sees only critters already accepted.
    p.activeCritters.fill(Critter::None);
    for (std::size_t i = 0; i < std::min(critters.size(), p.activeCritters.size()); ++i) {
        const std::int32_t value = critters[i];
        const auto critter = static_cast<Critter>(value);
        // Empty slots are passed over before the repeat test, as several slots may be empty at
        // once and the second would otherwise be reported as a duplicate.
        if (value == static_cast<std::int32_t>(Critter::None)) {
            continue;
        }
        const bool known = InRange(value, CritterCount);
        // The range test guards the lookup, so the bit set is not asked about a number outside the
        // enumeration.
        const bool owned = known && p.UnlockedCritters.Get(value);
        const auto filled = p.activeCritters.begin() + static_cast<std::ptrdiff_t>(i);
        // Searches only the slots before i. If critter 4 is owned and stored in slots 0 and 1,
        // slot 0 keeps it and slot 1 is emptied with a note.
        const bool repeated = known && std::find(p.activeCritters.begin(), filled, critter) != filled;
        if (!owned || repeated) {
            repairs.Note(engine::Format("critter {0} in slot {1} removed", value, i));
            continue;
        }
        p.activeCritters[i] = critter;
    }
}

// The order of the last three readers matters: ReadOwned checks the worn character and hat that
// ReadWornAndSlots has brought into range, and ReadActiveCritters needs the critter bits that
// ReadOwned sets.
std::shared_ptr<PlayerManager> ReadPlayer(const ClassView& v, Repairs& repairs) {
    ExpectClass(v, "PlayerManager");
    auto p = std::make_shared<PlayerManager>(PlayerManager::WithoutRoster{});
    ReadCountsAndFlags(v, *p);
    ReadUnlockedTreasure(v, *p, repairs);
    ReadMissions(v, *p, repairs);
    ReadWornAndSlots(v, *p, repairs);
    ReadOwned(v, *p, repairs);
    ReadActiveCritters(v, *p, repairs);
    return p;
}

// Members not stored keep the values a new AdManager starts with.
std::shared_ptr<AdManager> ReadAdRecord(const ClassView& v) {
    ExpectClass(v, "AdManager");
    auto ad = std::make_shared<AdManager>();
    ad->HasSeenReviveOnce = v.Bool("HasSeenReviveOnce");
    ad->AudioDisabledForAds = v.Bool("AudioDisabledForAds");
    ad->roundsSinceLastEarnOpportunity = v.Int32("roundsSinceLastEarnOpportunity");
    ad->roundsSinceLastReviveOpportunity = v.Int32("roundsSinceLastReviveOpportunity");
    return ad;
}

} // namespace

nrbf::Graph ToGraph(const SaveLoadManager& record) {
    Graph graph;
    // A missing player or ad record is written as an explicit null member, which FromGraph turns
    // back into a null pointer.
    const Value player = record.player ? Value{AddPlayer(graph, *record.player)} : Value{Null{}};
    const Value ad = record.adManager ? Value{AddAdRecord(graph, *record.adManager)} : Value{Null{}};
    const Ref root = ClassBuilder(graph, "SaveLoadManager", Lib())
                         .Member("player", MemberType::Class("PlayerManager", Lib()), player)
                         .Member("adManager", MemberType::Class("AdManager", Lib()), ad)
                         .Primitive("muteSfx", record.muteSfx)
                         .Primitive("muteMusic", record.muteMusic)
                         .Primitive("hasSeenAgreement", record.hasSeenAgreement)
                         .Primitive("earnSpinDone", record.earnSpinDone)
                         .Primitive("buySpinDone", record.buySpinDone)
                         .Primitive("desertCleared", record.desertCleared)
                         .Primitive("forestCleared", record.forestCleared)
                         .Primitive("caveCleared", record.caveCleared)
                         .Add();
    // The root can be set only now, because its Ref comes from adding the object after everything
    // it refers to. FromGraph begins its reading there.
    graph.SetRoot(root);
    return graph;
}

// Fills a new record and hands it over only when every part has been read. An exception on the way
// discards it, so the caller gets a complete record or none.
std::unique_ptr<SaveLoadManager> FromGraph(const nrbf::Graph& graph, const SaveLoadManager*) {
    const ClassView root(graph, graph.Root());
    if (root.Name() != "SaveLoadManager") {
        throw MappingError("the record is a " + root.Name() + ", not a SaveLoadManager");
    }
    Repairs repairs;
    // The constructor's defaults do not survive: the player, the ad record and all eight flags are
    // overwritten below, and an ad record stored as null replaces the new one.
    auto record = std::make_unique<SaveLoadManager>();
    const auto player = root.Class("player");
    record->player = player ? ReadPlayer(*player, repairs) : nullptr;
    const auto ad = root.Class("adManager");
    record->adManager = ad ? ReadAdRecord(*ad) : nullptr;
    record->muteSfx = root.Bool("muteSfx");
    record->muteMusic = root.Bool("muteMusic");
    record->hasSeenAgreement = root.Bool("hasSeenAgreement");
    record->earnSpinDone = root.Bool("earnSpinDone");
    record->buySpinDone = root.Bool("buySpinDone");
    record->desertCleared = root.Bool("desertCleared");
    record->forestCleared = root.Bool("forestCleared");
    record->caveCleared = root.Bool("caveCleared");
    // Reported after the last read, so a load that throws logs no repairs for a profile that was
    // never returned.
    repairs.Report();
    return record;
}

} // namespace game
