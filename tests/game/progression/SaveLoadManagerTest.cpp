#include "SaveFixture.h"
#include "engine/core/Format.h"
#include "game/framework/NrbfReader.h"
#include "game/framework/NrbfWriter.h"
#include "game/progression/MissionRecords.h"
#include "game/progression/PlayerManager.h"
#include "game/services/AdManager.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace {

using game::AdManager;
using game::PlayerManager;
using game::SaveLoadManager;
using game::SaveStorage;
using namespace game::nrbf;

void PlayMissions(PlayerManager& p);

// A profile with a value other than its default in every saved field.
void Play(PlayerManager& p) {
    p.CoinCount = 431;
    p.StarCount = 17;
    p.BestScore = 268;
    p.HasFinishedTutorial = true;
    p.HasSeenMissionTutorial = true;
    p.HasSeenCritterTutorial = true;
    p.HasSeenGrumpyBottomTutorial = true;
    p.HasSeenSlideUnderSlimeTutorial = true;
    p.HasRepairedTreasureTrove = true;
    p.HasRepairedLibrary = true;
    p.HasBeenGivenCatchACritterMission = true;
    p.DeathBySlimeProjectile = 1;
    std::int32_t counter = 1;
    for (std::int32_t* field :
         {&p.playerStats.TotalRows, &p.playerStats.TotalDeathsBySlimeToad,
          &p.playerStats.TotalDeathsBySlimeBall, &p.playerStats.TotalDeathsByLava,
          &p.playerStats.TotalDeathBySpinningTurret, &p.playerStats.TotalDeathBy4WayTurret,
          &p.playerStats.TotalDeathsByIncoming, &p.playerStats.TotalDeathsByMine, &p.playerStats.TotalRuns,
          &p.playerStats.TotalCoins, &p.playerStats.TotalKeys, &p.playerStats.TotalStars,
          &p.playerStats.TotalSecretRoomsEntered, &p.playerStats.TotalSlimeToadsKilled,
          &p.playerStats.TotalSlimeBallsSlidUnder}) {
        *field = 1000 + counter++;
    }
    p.UnlockedTreasure = {game::Treasure::KeyRing, game::Treasure::Strongbox, game::Treasure::EnergyDeflector,
                          game::Treasure::TitaniumHammer, game::Treasure::SlimeMoon};
    p.CurrentMissionIndices = {3, 4, 5};
    p.activeCharacter = game::PlayableCharacter::DashelIceSkater;
    p.UnlockedCharacters.Set(static_cast<int>(game::PlayableCharacter::DashelIceSkater), true);
    p.UnlockedCharacters.Set(static_cast<int>(game::PlayableCharacter::Zell), true);
    p.UnlockedCritters.Set(static_cast<int>(game::Critter::Mantis), true);
    p.UnlockedCritters.Set(static_cast<int>(game::Critter::Aggrobear), true);
    p.CritterSlots = 2;
    p.activeCritters[0] = game::Critter::Aggrobear;
    p.activeCritters[1] = game::Critter::Mantis;
    p.UnlockedHats.Set(static_cast<int>(game::Hat::Wobbo), true);
    p.equippedHat = game::Hat::Wobbo;
    PlayMissions(p);
}

// Every stored member of a mission away from its default, with values that differ by mission.
void PlayMission(game::Mission& mission, int seed) {
    const auto* kind = game::MissionRecords::Find(mission);
    ASSERT_NE(kind, nullptr) << mission.Name;
    for (std::size_t i = 0; i < kind->fields.size(); ++i) {
        const auto& field = kind->fields[i];
        const auto n = static_cast<std::uint32_t>(seed * 10 + static_cast<int>(i) + 1);
        switch (field.type) {
        case PrimitiveType::UInt32:
            field.set(mission, Primitive{n});
            break;
        case PrimitiveType::Int32:
            field.set(mission, Primitive{-static_cast<std::int32_t>(n)});
            break;
        case PrimitiveType::Single:
            field.set(mission, Primitive{0.25f * static_cast<float>(n)});
            break;
        default:
            field.set(mission, Primitive{true});
            break;
        }
    }
    mission.DEBUG_Complete = seed % 2 == 0;
    mission.subscribed = true; // never stored: a loaded mission is unsubscribed
}

// The roster with progress in every mission, followed by one mission of each of the 32 kinds.
void PlayMissions(PlayerManager& p) {
    int seed = 0;
    for (auto& mission : p.MissionList) {
        PlayMission(*mission, seed++);
    }
    for (const auto& kind : game::MissionRecords::Kinds()) {
        auto mission = kind.make();
        mission->Name = "Missions/" + kind.className;
        mission->Tier = 5;
        mission->Parameters =
            seed % 3 == 0 ? game::MissionParameters{} : game::MissionParameters{{"12", "3.5"}};
        PlayMission(*mission, seed++);
        p.MissionList.push_back(std::move(mission));
    }
}

void PlayAdRecord(AdManager& ad) {
    ad.HasSeenReviveOnce = true;
    ad.AudioDisabledForAds = true;
    ad.roundsSinceLastEarnOpportunity = -4;
    ad.roundsSinceLastReviveOpportunity = 9;
}

bool SameRecord(const SaveLoadManager& a, const SaveLoadManager& b) {
    return Equivalent(game::ToGraph(a), game::ToGraph(b));
}

ClassObject& ClassNamed(Graph& graph, std::string_view name) {
    for (std::size_t i = 0; i < graph.Size(); ++i) {
        if (auto* object = graph.Get<ClassObject>(Ref{i}); object != nullptr && object->name == name) {
            return *object;
        }
    }
    throw std::runtime_error("no class " + std::string(name));
}

Member& MemberNamed(ClassObject& object, std::string_view name) {
    for (auto& member : object.members) {
        if (member.name == name || member.name == BackingFieldName(name)) {
            return member;
        }
    }
    throw std::runtime_error("no member " + std::string(name));
}

PrimitiveArray& ArrayOf(Graph& graph, ClassObject& owner, std::string_view member) {
    return *graph.Get<PrimitiveArray>(std::get<Ref>(MemberNamed(owner, member).value));
}

class SaveLoadManagerTest : public save_test::SaveTest {};

TEST(SaveStorageTest, PiecesAreOneHundredCharactersAndTheLastMayBeShorter) {
    const std::tuple<std::size_t, int, std::size_t> cases[] = {
        {1, 1, 1}, {99, 1, 99}, {100, 1, 100}, {101, 2, 1}, {200, 2, 100}, {201, 3, 1}, {1000, 10, 100}};
    for (const auto& [length, pieces, last] : cases) {
        engine::MemoryStore store;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += static_cast<char>('A' + i % 26);
        }
        SaveStorage::WriteAll(store, text);
        EXPECT_EQ(store.GetInt("length"), pieces) << length;
        EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>(pieces) + 1) << length;
        EXPECT_EQ(store.GetString(engine::Format("chunk_{0}", pieces - 1)).size(), last) << length;
        EXPECT_EQ(SaveStorage::Read(store).text, text) << length;
    }
}

TEST(SaveStorageTest, TheWriterStoresTheCountAndFirstPieceAtOnceAndPersistsAFrameAfterTheLast) {
    save_test::CountingStore store;
    game::PiecewiseWriter writer(std::string(250, 'Q'));
    EXPECT_FALSE(writer.Step(store));
    EXPECT_EQ(store.GetInt("length"), 3);
    EXPECT_TRUE(store.HasKey("chunk_0"));
    EXPECT_FALSE(store.HasKey("chunk_1"));
    EXPECT_FALSE(writer.Step(store));
    EXPECT_FALSE(writer.Step(store));
    EXPECT_EQ(store.GetString("chunk_2").size(), 50u);
    EXPECT_EQ(store.saves, 0);
    EXPECT_TRUE(writer.Step(store));
    EXPECT_EQ(store.saves, 1);
}

TEST_F(SaveLoadManagerTest, AFreshAndAPlayedProfileComeBackAsSaved) {
    for (const bool played : {false, true}) {
        progression_test::ResetProfileState();
        if (played) {
            Play(PlayerManager::Instance());
            PlayAdRecord(AdManager::Instance());
            game::QAudioManager::MusicMuted = true;
            game::QGameCenterManager::BuySpinDone = true;
            game::QGameCenterManager::CaveCleared = true;
        }
        SaveLoadManager::Save(true);
        const SaveLoadManager before = SaveLoadManager::Capture();
        const std::string text = SaveStorage::Read(*store).text.value_or("");

        progression_test::ResetProfileState();
        game::QAudioManager::MusicMuted = false;
        SaveLoadManager::Load();
        EXPECT_TRUE(SameRecord(SaveLoadManager::Capture(), before)) << played;
        EXPECT_EQ(game::QAudioManager::MusicMuted, played);
        EXPECT_EQ(game::QGameCenterManager::CaveCleared, played);
        EXPECT_EQ(PlayerManager::Instance().CoinCount, played ? 431u : 0u);
        EXPECT_EQ(PlayerManager::Instance().MissionList.size(), played ? 80u : 48u);
        for (const auto& mission : PlayerManager::Instance().MissionList) {
            EXPECT_FALSE(mission->subscribed) << mission->Name;
        }
        // Saving what was loaded writes the same text again.
        SaveLoadManager::Save(true);
        EXPECT_EQ(SaveStorage::Read(*store).text, text);
    }
    EXPECT_TRUE(UnreadableCopies().empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SaveLoadManagerTest, AnEmptyMissionEntryKeepsItsPlaceSoTheCurrentIndicesStayRight) {
    auto& missions = PlayerManager::Instance().MissionList;
    ASSERT_GT(missions.size(), 5u);
    missions[1].reset();
    PlayerManager::Instance().CurrentMissionIndices = {3, 4, 5};
    const std::string fourth = missions[4]->Name;
    SaveLoadManager::Save(true);

    progression_test::ResetProfileState();
    SaveLoadManager::Load();
    const auto& loaded = PlayerManager::Instance().MissionList;
    ASSERT_EQ(loaded.size(), 48u);
    EXPECT_EQ(loaded[1], nullptr);
    ASSERT_NE(loaded[4], nullptr);
    EXPECT_EQ(loaded[4]->Name, fourth);
    EXPECT_EQ(PlayerManager::Instance().CurrentMissionIndices, (std::array<std::int32_t, 3>{3, 4, 5}));
}

TEST_F(SaveLoadManagerTest, TheRecordIsValidMsNrbfWithTheNamesOfTheRecordClasses) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(true);
    const auto bytes = game::Base64::Decode(*SaveStorage::Read(*store).text);
    ASSERT_TRUE(bytes.has_value());
    const ReadResult read = Read(*bytes);
    ASSERT_TRUE(read.graph.has_value()) << read.error;
    const auto* root = read.graph->Get<ClassObject>(read.graph->Root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "SaveLoadManager");
    std::vector<std::string> names;
    for (const auto& member : root->members) {
        names.push_back(member.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"player", "adManager", "muteSfx", "muteMusic",
                                               "hasSeenAgreement", "earnSpinDone", "buySpinDone",
                                               "desertCleared", "forestCleared", "caveCleared"}));
    Graph graph = *read.graph;
    ClassObject& player = ClassNamed(graph, "PlayerManager");
    EXPECT_EQ(player.members.size(), 23u);
    EXPECT_EQ(player.members.front().name, "<CoinCount>k__BackingField");
    EXPECT_EQ(MemberNamed(player, "activeCharacter").type, MemberType::Of(PrimitiveType::Int32));
    ClassObject& bits = ClassNamed(graph, "System.Collections.BitArray");
    EXPECT_EQ(bits.members[0].name, "m_array");
    ClassObject& treasures = ClassNamed(graph, "System.Collections.Generic.List`1[[Treasure, BlockClimb, "
                                               "Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]");
    EXPECT_TRUE(treasures.IsSystem());
    EXPECT_EQ(std::get<std::int32_t>(std::get<Primitive>(MemberNamed(treasures, "_size").value)), 5);
    EXPECT_EQ(ArrayOf(graph, treasures, "_items").items.size(), 8u); // the capacity of five appended items
}

TEST_F(SaveLoadManagerTest, PiecesOfALongerEarlierRecordStayAndAreIgnored) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(true);
    const int pieces = store->GetInt("length");
    for (int i = pieces; i < pieces + 40; ++i) {
        store->SetString(engine::Format("chunk_{0}", i), std::string(100, '#'));
    }
    SaveLoadManager::Save(true);
    EXPECT_EQ(store->GetInt("length"), pieces);
    EXPECT_TRUE(store->HasKey(engine::Format("chunk_{0}", pieces)));
    EXPECT_TRUE(store->HasKey(engine::Format("chunk_{0}", pieces + 39)));

    progression_test::ResetProfileState();
    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 431u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SaveLoadManagerTest, AStoreWithoutARecordHoldsOnlyAFreshRecordAfterLoad) {
    store->SetInt("SEEN_GDPR", 1);
    store->SetInt("goal-version", 2);
    store->SetString("chunk_0", "left over");
    Play(PlayerManager::Instance());
    SaveLoadManager::Load();

    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
    EXPECT_FALSE(store->HasKey("SEEN_GDPR"));
    EXPECT_FALSE(store->HasKey("goal-version"));
    std::vector<std::string> expected{"length"};
    for (int i = 0; i < store->GetInt("length"); ++i) {
        expected.push_back(engine::Format("chunk_{0}", i));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->Keys(), expected);
    const auto stored = StoredRecord();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->player, nullptr); // the reset writes a record without a profile
    EXPECT_GE(store->saves, 1);
    EXPECT_TRUE(UnreadableCopies().empty()); // nothing was there to keep
}

struct Damage {
    const char* name;
    std::function<void(save_test::CountingStore&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class SaveDamageTest : public save_test::SaveTest, public testing::WithParamInterface<Damage> {};

TEST_P(SaveDamageTest, ResetsToAFreshProfileAndKeepsTheTextForRecovery) {
    Play(PlayerManager::Instance());
    PlayAdRecord(AdManager::Instance());
    game::QGameCenterManager::EarnSpinDone = true;
    game::QAudioManager::SfxMuted = true;
    SaveLoadManager::Save(true);
    store->SetInt("SEEN_GDPR", 1);
    GetParam().apply(*store);
    // Every stored piece up to the stated count, or up to the first gap when the count is impossible.
    const std::string kept = [&] {
        const int count = store->GetInt("length", -1);
        const bool possible = count >= 0 && count <= SaveStorage::MaxPieces;
        std::string text;
        for (int i = 0; i < (possible ? count : 200); ++i) {
            const std::string key = engine::Format("chunk_{0}", i);
            if (!possible && !store->HasKey(key)) {
                break;
            }
            text += store->GetString(key);
        }
        return text;
    }();

    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
    EXPECT_EQ(AdManager::Instance().roundsSinceLastReviveOpportunity, 3);
    EXPECT_FALSE(game::QGameCenterManager::EarnSpinDone);
    EXPECT_TRUE(game::QAudioManager::SfxMuted); // the mute flags go through a reset
    EXPECT_FALSE(store->HasKey("SEEN_GDPR"));
    EXPECT_NE(StoredRecord(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "cannot be read"));

    const auto copies = UnreadableCopies();
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream in(copies[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kept);
    EXPECT_FALSE(kept.empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "was kept in"));
}

Graph OtherRoot() {
    Graph graph;
    graph.SetRoot(graph.Add(ClassObject{"PlayerManager", "BlockClimb", {}}));
    return graph;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SaveDamageTest,
    testing::Values(Damage{"CorruptCharacter",
                           [](auto& s) {
                               std::string piece = s.GetString("chunk_1");
                               piece[0] = '*';
                               s.SetString("chunk_1", piece);
                           }},
                    Damage{"NegativeLength", [](auto& s) { s.SetInt("length", -1); }},
                    Damage{"AbsurdLength", [](auto& s) { s.SetInt("length", 2000000000); }},
                    Damage{"LengthAsText", [](auto& s) { s.SetString("length", "3"); }},
                    Damage{"MissingPiece", [](auto& s) { s.DeleteKey("chunk_1"); }},
                    Damage{"TooShort", [](auto& s) { s.SetInt("length", 1); }},
                    Damage{"NotAGraph",
                           [](auto& s) {
                               s.DeleteAll();
                               game::SaveStorage::WriteAll(
                                   s, game::Base64::Encode(std::vector<std::uint8_t>(90, 7)));
                           }},
                    Damage{"AnotherRecordType",
                           [](auto& s) {
                               s.DeleteAll();
                               game::SaveStorage::WriteAll(s, game::Base64::Encode(Write(OtherRoot())));
                           }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

struct Repair {
    const char* name;
    std::function<void(Graph&)> damage;
    std::function<void(const PlayerManager&)> check;
    const char* note = "was repaired";
};

void PrintTo(const Repair& repair, std::ostream* out) {
    *out << repair.name;
}

class SaveRepairTest : public save_test::SaveTest, public testing::WithParamInterface<Repair> {};

TEST_P(SaveRepairTest, ADecodedRecordIsRepairedNotTrusted) {
    Play(PlayerManager::Instance());
    Graph graph = game::ToGraph(SaveLoadManager::Capture());
    GetParam().damage(graph);
    StoreGraph(graph);
    progression_test::ResetProfileState();

    SaveLoadManager::Load();
    const PlayerManager& p = PlayerManager::Instance();
    EXPECT_EQ(p.CoinCount, 431u); // loaded, not reset
    GetParam().check(p);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "was repaired"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, GetParam().note)) << GetParam().note;
    EXPECT_TRUE(UnreadableCopies().empty());
}

void SetInt(Graph& graph, std::string_view cls, std::string_view member, std::int32_t value) {
    MemberNamed(ClassNamed(graph, cls), member).value = Primitive{value};
}

void SetInts(Graph& graph, std::string_view member, std::vector<std::int32_t> values) {
    auto& array = ArrayOf(graph, ClassNamed(graph, "PlayerManager"), member);
    array.items.assign(values.begin(), values.end());
}

// The bit-array objects are written in the order characters, critters, hats.
ClassObject& BitsOf(Graph& graph, int which) {
    int seen = 0;
    for (std::size_t i = 0; i < graph.Size(); ++i) {
        if (auto* object = graph.Get<ClassObject>(Ref{i});
            object && object->name == "System.Collections.BitArray") {
            if (seen++ == which) {
                return *object;
            }
        }
    }
    throw std::runtime_error("no bit array");
}

void SetWords(Graph& graph, int which, std::vector<std::int32_t> words) {
    auto& array =
        *graph.Get<PrimitiveArray>(std::get<Ref>(MemberNamed(BitsOf(graph, which), "m_array").value));
    array.items.assign(words.begin(), words.end());
}

std::int32_t Bit(auto value) {
    return std::int32_t{1} << static_cast<int>(value);
}

using game::Critter;
constexpr auto None = Critter::None;

INSTANTIATE_TEST_SUITE_P(
    Repairs, SaveRepairTest,
    testing::Values(
        Repair{"TooManyCritterSlots", [](Graph& g) { SetInt(g, "PlayerManager", "CritterSlots", 7); },
               [](const PlayerManager& p) { EXPECT_EQ(p.CritterSlots, 3); }},
        Repair{"NegativeCritterSlots", [](Graph& g) { SetInt(g, "PlayerManager", "CritterSlots", -2); },
               [](const PlayerManager& p) { EXPECT_EQ(p.CritterSlots, 0); }},
        Repair{"CrittersNotOwnedTwiceOrUnknown",
               [](Graph& g) {
                   SetInts(g, "activeCritters",
                           {static_cast<int>(Critter::Mantis), static_cast<int>(Critter::Mantis),
                            static_cast<int>(Critter::InkEye), 99, -5, static_cast<int>(Critter::Aggrobear),
                            0, 0, 0, 0, static_cast<int>(Critter::Aggrobear), 0});
               },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.activeCritters,
                             (std::array<Critter, 10>{Critter::Mantis, None, None, None, None,
                                                      Critter::Aggrobear, None, None, None, None}));
               }},
        Repair{"TooFewCritters",
               [](Graph& g) { SetInts(g, "activeCritters", {static_cast<int>(Critter::Aggrobear)}); },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.activeCritters, (std::array<Critter, 10>{Critter::Aggrobear, None, None, None,
                                                                        None, None, None, None, None, None}));
               }},
        Repair{"ShortHatSet", [](Graph& g) { SetInt(g, "System.Collections.BitArray", "m_length", 5); },
               [](const PlayerManager& p) {
                   // The first bit array is the characters' set: the bits past 5 read as not owned.
                   EXPECT_EQ(p.UnlockedCharacters.Length(), 5);
                   EXPECT_TRUE(p.UnlockedCharacters.Get(0));
                   EXPECT_FALSE(p.UnlockedCharacters.Get(static_cast<int>(game::PlayableCharacter::Zell)));
               }},
        Repair{
            "BitCountBeyondTheWords",
            [](Graph& g) { MemberNamed(BitsOf(g, 2), "m_length").value = Primitive{std::int32_t{100000}}; },
            [](const PlayerManager& p) {
                EXPECT_EQ(p.UnlockedHats.Length(), 32);
                EXPECT_TRUE(p.UnlockedHats.Get(static_cast<int>(game::Hat::Wobbo)));
            }},
        Repair{"CritterSetWithoutItsNoneBit",
               [](Graph& g) {
                   auto& words =
                       *g.Get<PrimitiveArray>(std::get<Ref>(MemberNamed(BitsOf(g, 1), "m_array").value));
                   words.items = {std::int32_t{1 << static_cast<int>(Critter::Mantis)}};
               },
               [](const PlayerManager& p) {
                   EXPECT_TRUE(p.UnlockedCritters.Get(0));
                   EXPECT_FALSE(p.UnlockedCritters.Get(static_cast<int>(Critter::Aggrobear)));
                   // Aggrobear is no longer owned, so its slot is emptied.
                   EXPECT_EQ(p.activeCritters[0], None);
                   EXPECT_EQ(p.activeCritters[1], Critter::Mantis);
               }},
        Repair{"UnknownCharacterAndHat",
               [](Graph& g) {
                   SetInt(g, "PlayerManager", "activeCharacter", 30);
                   SetInt(g, "PlayerManager", "equippedHat", -3);
               },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.activeCharacter, game::PlayableCharacter::Tuskar);
                   EXPECT_EQ(p.equippedHat, game::Hat::None);
               }},
        Repair{"NoCharacterOwned", [](Graph& g) { SetWords(g, 0, {0}); },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.UnlockedCharacters.Count(), 1);
                   EXPECT_TRUE(p.UnlockedCharacters.Get(static_cast<int>(game::PlayableCharacter::Tuskar)));
                   EXPECT_EQ(p.activeCharacter, game::PlayableCharacter::Tuskar);
               },
               "the starting character Tuskar owned again"},
        Repair{"ActiveCharacterNotOwned",
               [](Graph& g) {
                   SetWords(g, 0,
                            {Bit(game::PlayableCharacter::Tuskar) | Bit(game::PlayableCharacter::Zell)});
               },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.activeCharacter, game::PlayableCharacter::Tuskar);
                   EXPECT_TRUE(p.UnlockedCharacters.Get(static_cast<int>(game::PlayableCharacter::Zell)));
                   EXPECT_EQ(p.equippedHat, game::Hat::Wobbo);
               },
               "character DashelIceSkater is not owned; Tuskar is active"},
        Repair{"EquippedHatNotOwned", [](Graph& g) { SetWords(g, 2, {Bit(game::Hat::None)}); },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.equippedHat, game::Hat::None);
                   EXPECT_EQ(p.activeCharacter, game::PlayableCharacter::DashelIceSkater);
               },
               "hat Wobbo is not owned; taken off"},
        Repair{"UnknownAndRepeatedTreasures",
               [](Graph& g) {
                   auto& list = ClassNamed(g, "System.Collections.Generic.List`1[[Treasure, BlockClimb, "
                                              "Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]");
                   auto& items = ArrayOf(g, list, "_items");
                   items.items = {std::int32_t{3}, std::int32_t{11}, std::int32_t{3}, std::int32_t{-1},
                                  std::int32_t{10}};
                   MemberNamed(list, "_size").value = Primitive{std::int32_t{5}};
               },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.UnlockedTreasure,
                             (std::vector<game::Treasure>{game::Treasure::KeyRing,
                                                          game::Treasure::EnergyDeflector}));
               }},
        Repair{"TwoMissionIndices",
               [](Graph& g) {
                   SetInts(g, "CurrentMissionIndices", {3, 4});
               },
               [](const PlayerManager& p) {
                   EXPECT_EQ(p.CurrentMissionIndices, (std::array<std::int32_t, 3>{-1, -1, -1}));
               }}),
    [](const testing::TestParamInfo<Repair>& info) { return std::string(info.param.name); });

TEST_F(SaveLoadManagerTest, InheritedAndPropertyMembersAreReadUnderTheirPlainNamesToo) {
    Play(PlayerManager::Instance());
    Graph graph = game::ToGraph(SaveLoadManager::Capture());
    for (auto& member : ClassNamed(graph, "PlayerManager").members) {
        if (member.name.starts_with("<")) {
            member.name = member.name.substr(1, member.name.find('>') - 1);
        }
    }
    StoreGraph(graph);
    progression_test::ResetProfileState();
    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::Instance().StarCount, 17u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SaveLoadManagerTest, ARecordWithoutProfileOrAdRecordLoadsNewOnes) {
    SaveLoadManager record;
    record.adManager = nullptr;
    record.forestCleared = true;
    StoreGraph(game::ToGraph(record));
    Play(PlayerManager::Instance());
    PlayAdRecord(AdManager::Instance());
    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
    EXPECT_EQ(AdManager::Instance().roundsSinceLastEarnOpportunity, 2);
    EXPECT_TRUE(game::QGameCenterManager::ForestCleared);
}

TEST_F(SaveLoadManagerTest, WithoutARunnerAnOrdinarySaveWritesAtOnce) {
    host->available = false;
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false);
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_TRUE(worker.started.empty());
    EXPECT_EQ(store->saves, 1);
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player->CoinCount, 431u);
}

// A record of several pieces, written one piece per frame once the worker delivers.
TEST_F(SaveLoadManagerTest, TheSpreadOutSaveWritesOnePiecePerFrameAndPersistsAfterTheLast) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false);
    EXPECT_TRUE(SaveLoadManager::Saving());
    ASSERT_EQ(worker.started.size(), 1u);
    EXPECT_FALSE(store->HasKey("length"));

    host->Frame(); // the worker has not delivered: nothing happens
    EXPECT_FALSE(store->HasKey("length"));
    worker.Deliver(0);
    host->Frame();
    const int pieces = store->GetInt("length");
    ASSERT_GE(pieces, 3);
    EXPECT_TRUE(store->HasKey("chunk_0"));
    EXPECT_FALSE(store->HasKey("chunk_1"));
    for (int i = 1; i < pieces; ++i) {
        host->Frame();
        EXPECT_TRUE(store->HasKey(engine::Format("chunk_{0}", i)));
        EXPECT_EQ(store->saves, 0) << "persisted between two pieces";
    }
    EXPECT_TRUE(SaveLoadManager::Saving());
    host->Frame();
    EXPECT_EQ(store->saves, 1);
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(host->Running(), 0u);
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player->BestScore, 268u);
}

TEST_F(SaveLoadManagerTest, BytesReadyAtOnceAreWrittenFromTheFrameOfTheRequest) {
    worker.immediate = true;
    SaveLoadManager::Save(false);
    EXPECT_TRUE(store->HasKey("length"));
    EXPECT_TRUE(store->HasKey("chunk_0"));
    EXPECT_TRUE(SaveLoadManager::Saving());
}

TEST_F(SaveLoadManagerTest, TheWorkerSerializesTheStateOfTheRequestNotTheLiveProfile) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false);
    PlayerManager::Instance().CoinCount = 5; // changes after the request
    PlayerManager::Instance().UnlockedTreasure.clear();
    worker.Deliver(0);
    for (int i = 0; i < 10000 && SaveLoadManager::Saving(); ++i) {
        host->Frame();
    }
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player->CoinCount, 431u);
    EXPECT_EQ(StoredRecord()->player->UnlockedTreasure.size(), 5u);
}

TEST_F(SaveLoadManagerTest, ASaveDuringASaveIsRememberedAndRunsWhenTheGuardClears) {
    SaveLoadManager::Save(false);
    worker.Deliver(0);
    host->Frame();
    PlayerManager::Instance().CoinCount = 77;
    const auto before = store->Contents();
    SaveLoadManager::Save(false);
    SaveLoadManager::Save(true); // the remembered request becomes a forced one
    EXPECT_EQ(store->Contents(), before);
    EXPECT_TRUE(SaveLoadManager::HasPendingSave());
    EXPECT_EQ(worker.started.size(), 1u);

    for (int i = 0; i < 10000 && store->saves == 0; ++i) {
        host->Frame();
    }
    // The first save persisted, then the remembered forced save wrote the newer state at once.
    EXPECT_EQ(store->saves, 2);
    EXPECT_FALSE(SaveLoadManager::HasPendingSave());
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(StoredRecord()->player->CoinCount, 77u);
}

TEST_F(SaveLoadManagerTest, ARememberedOrdinarySaveStartsAnotherSpreadOutSave) {
    SaveLoadManager::Save(false);
    SaveLoadManager::Save(false);
    worker.Deliver(0);
    for (int i = 0; i < 10000 && worker.started.size() == 1; ++i) {
        host->Frame();
    }
    EXPECT_EQ(worker.started.size(), 2u);
    EXPECT_TRUE(SaveLoadManager::Saving());
}

TEST_F(SaveLoadManagerTest, SaveImmediateIfSavingCutsThePiecesShortAndWritesTheWholeRecord) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false);
    worker.Deliver(0);
    host->Frame();
    host->Frame();
    PlayerManager::Instance().CoinCount = 12;

    SaveLoadManager::SaveImmediateIfSaving();
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(host->Running(), 0u);
    EXPECT_EQ(store->saves, 1);
    const auto written = store->Contents();
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player->CoinCount, 12u);

    // The stopped save never writes again, whatever its worker does later.
    worker.Deliver(0);
    for (int i = 0; i < 10; ++i) {
        host->Frame();
    }
    EXPECT_EQ(store->Contents(), written);
    EXPECT_EQ(store->saves, 1);
}

TEST_F(SaveLoadManagerTest, SaveImmediateIfSavingWithNoSaveRunningIsAForcedSave) {
    SaveLoadManager::SaveImmediateIfSaving();
    EXPECT_EQ(store->saves, 1);
    EXPECT_TRUE(worker.started.empty());
    EXPECT_NE(StoredRecord(), nullptr);
}

TEST_F(SaveLoadManagerTest, BytesOfAStoppedSaveAreNeverWritten) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false); // worker 0, never delivered in time
    SaveLoadManager::SaveImmediateIfSaving();
    PlayerManager::Instance().CoinCount = 3;
    SaveLoadManager::Save(false); // worker 1
    worker.Deliver(0);            // the old save's bytes arrive late
    worker.Deliver(1);
    for (int i = 0; i < 10000 && SaveLoadManager::Saving(); ++i) {
        host->Frame();
    }
    EXPECT_EQ(StoredRecord()->player->CoinCount, 3u);
}

TEST_F(SaveLoadManagerTest, ARunnerThatStopsTheSaveClearsTheGuardAndSavesTheWholeRecordAtOnce) {
    SaveLoadManager::Save(false);
    worker.Deliver(0);
    host->Frame();
    host->StopAll();
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "stopped before it finished"));
    EXPECT_EQ(store->saves, 1);
    EXPECT_NE(PersistedRecord(), nullptr);
    EXPECT_EQ(game::QDataLoader::framesTillSave, 0) << "already written: nothing more to ask for";

    SaveLoadManager::Save(true); // not blocked for the rest of the run
    EXPECT_EQ(store->saves, 2);
}

// A spread-out save of a longer record than the stored one, stopped by its runner after a number of frames
// of writing (0: the worker has not delivered; 1: the count and the first piece; then the middle; then every
// piece but not yet persisted). What is persisted and what loads is always one whole record: the new one.
TEST_F(SaveLoadManagerTest, ASaveStoppedByItsRunnerAtAnyPointLeavesOneWholeRecordNeverAMix) {
    enum class Then { Persist, Load };
    constexpr int Middle = -2;
    constexpr int Last = -1;
    struct Case {
        const char* name;
        Then then;
        int framesOfWriting;
    };
    const Case cases[] = {
        {"persist before the worker delivers", Then::Persist, 0},
        {"persist after the first piece", Then::Persist, 1},
        {"persist in the middle", Then::Persist, Middle},
        {"persist after the last piece", Then::Persist, Last},
        {"load before the worker delivers", Then::Load, 0},
        {"load after the first piece", Then::Load, 1},
        {"load in the middle", Then::Load, Middle},
        {"load after the last piece", Then::Load, Last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveLoadManager::ResetForTesting();
        worker.started.clear();
        store->DeleteAll();
        PlayerManager::SetInstance(std::make_shared<PlayerManager>());
        PlayerManager::Instance().CoinCount = 5;
        SaveLoadManager::Save(true);
        const int oldPieces = store->GetInt("length");
        const int savesBefore = store->saves;

        Play(PlayerManager::Instance()); // a longer record than the stored one
        const SaveLoadManager newer = SaveLoadManager::Capture();
        const int pieces =
            SaveStorage::PieceCount(game::Base64::Encode(game::Utilities::ObjectToByteArray(newer)).size());
        ASSERT_GT(pieces, oldPieces);
        const int frames = c.framesOfWriting == Last     ? pieces
                           : c.framesOfWriting == Middle ? pieces / 2
                                                         : c.framesOfWriting;
        SaveLoadManager::Save(false);
        if (frames > 0) {
            worker.Deliver(0);
        }
        for (int frame = 0; frame < frames; ++frame) {
            host->Frame();
        }
        EXPECT_EQ(store->saves, savesBefore) << "the spread-out save has not persisted yet";
        ASSERT_TRUE(SaveLoadManager::Saving());
        host->StopAll();
        EXPECT_FALSE(SaveLoadManager::Saving());
        EXPECT_EQ(host->Running(), 0u);

        if (c.then == Then::Persist) {
            SaveLoadManager::PersistStore();
            const auto persisted = PersistedRecord();
            ASSERT_NE(persisted, nullptr) << "the next launch would reset the profile";
            EXPECT_TRUE(SameRecord(*persisted, newer));
        } else {
            SaveLoadManager::Load();
            EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "starting over"));
            EXPECT_TRUE(SameRecord(SaveLoadManager::Capture(), newer));
        }
        // The stopped save's worker delivers late and the runner goes on: nothing more is written.
        const auto written = store->Contents();
        worker.Deliver(0);
        for (int i = 0; i < 5; ++i) {
            host->Frame();
        }
        EXPECT_EQ(store->Contents(), written);
        ASSERT_NE(StoredRecord(), nullptr);
        EXPECT_TRUE(SameRecord(*StoredRecord(), newer));
    }
}

TEST_F(SaveLoadManagerTest, AForcedRequestWaitingOnAStoppedSaveIsWrittenAtOnce) {
    SaveLoadManager::Save(false);
    PlayerManager::Instance().StarCount = 9;
    SaveLoadManager::Save(true);
    host->StopAll();
    EXPECT_EQ(store->saves, 1);
    EXPECT_EQ(StoredRecord()->player->StarCount, 9u);
}

TEST_F(SaveLoadManagerTest, AFailedWorkerIsLoggedAndTheRecordIsSavedAtOnce) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false);
    worker.Fail(0, "out of memory");
    host->Frame();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "out of memory"));
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(store->saves, 1);
    EXPECT_EQ(StoredRecord()->player->CoinCount, 431u);
}

TEST_F(SaveLoadManagerTest, ALoadDuringASaveLeavesTheProfileInPlace) {
    SaveLoadManager::Save(true);
    PlayerManager::Instance().CoinCount = 50;
    SaveLoadManager::Save(false);
    const auto profile = PlayerManager::SharedInstance();
    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::SharedInstance(), profile);
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 50u);
}

// Mid-write the store holds the new count beside older pieces, which does not decode: a load then must not
// read it at all, let alone reset the profile.
TEST_F(SaveLoadManagerTest, ALoadWhileARecordOfAnotherLengthIsBeingWrittenReadsNothingAndResetsNothing) {
    SaveLoadManager::Save(true);
    store->SetInt("SEEN_GDPR", 1);
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false);
    worker.Deliver(0);
    host->Frame();
    host->Frame();
    ASSERT_NE(store->GetInt("length"), SaveStorage::PieceCount(0));
    const auto profile = PlayerManager::SharedInstance();
    const auto before = store->Contents();

    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::SharedInstance(), profile);
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 431u);
    EXPECT_EQ(store->Contents(), before) << "no reset wiped the store";
    EXPECT_TRUE(UnreadableCopies().empty());
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "cannot be read"));

    for (int i = 0; i < 10000 && SaveLoadManager::Saving(); ++i) {
        host->Frame();
    }
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player->CoinCount, 431u);
}

TEST_F(SaveLoadManagerTest, AWorkerThatCannotStartFreesTheGuardAndTheRecordIsSavedAtOnce) {
    SaveLoadManager::SetWorker([](std::shared_ptr<game::SaveHandOver>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "could not start"));
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(host->Running(), 0u);
    EXPECT_EQ(store->saves, 1);
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player->CoinCount, 431u);

    PlayerManager::Instance().CoinCount = 6;
    SaveLoadManager::Save(false); // the guard is free: not merely queued
    EXPECT_FALSE(SaveLoadManager::HasPendingSave());
    EXPECT_EQ(StoredRecord()->player->CoinCount, 6u);
}

TEST_F(SaveLoadManagerTest, AResetDuringASaveStopsItAndInstallsTheFreshProfile) {
    Play(PlayerManager::Instance());
    store->SetInt("SEEN_GDPR", 1);
    SaveLoadManager::Save(false);
    worker.Deliver(0);
    host->Frame();
    host->Frame();

    SaveLoadManager::SaveDefaultValues();
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
    EXPECT_FALSE(store->HasKey("SEEN_GDPR"));
    const auto fresh = store->Contents();
    for (int i = 0; i < 20; ++i) {
        host->Frame();
    }
    EXPECT_EQ(store->Contents(), fresh);
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player, nullptr);
    EXPECT_EQ(game::QDataLoader::framesTillSave, 0); // stopped on purpose: no further save is asked for
}

// A store that loses every piece written to it, so a fresh record can never be read back.
class LosingStore final : public engine::MemoryStore {
public:
    void SetString(std::string_view, std::string_view) override {}
};

TEST_F(SaveLoadManagerTest, AResetWhoseRecordCannotBeReadBackInstallsAFreshProfileWithoutLooping) {
    engine::Store::Install(std::make_unique<LosingStore>());
    Play(PlayerManager::Instance());
    SaveLoadManager::SaveDefaultValues();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Installing a fresh profile directly"));
    SaveLoadManager::Load(); // the same store again: one reset, then the direct install
    const auto entries = capture.sink().Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& e) {
                                return e.message.find("Installing a fresh profile") != std::string::npos;
                            }),
              2);
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
}

// Thousands of damaged records through Load: each loads a repaired profile or resets, and nothing crashes
// (the sanitizer build runs this too).
TEST_F(SaveLoadManagerTest, MutatedRecordsEitherLoadRepairedOrReset) {
    Play(PlayerManager::Instance());
    PlayAdRecord(AdManager::Instance());
    const auto golden = Write(game::ToGraph(SaveLoadManager::Capture()));
    std::mt19937 random(7);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int loaded = 0;
    int reset = 0;
    for (int round = 0; round < 3000; ++round) {
        auto bytes = golden;
        std::string text;
        switch (round % 4) {
        case 0:
            for (int m = 0; m < 3; ++m) {
                bytes[below(bytes.size())] ^= static_cast<std::uint8_t>(1u << below(8));
            }
            text = game::Base64::Encode(bytes);
            break;
        case 1:
            bytes[below(bytes.size())] = static_cast<std::uint8_t>(random());
            text = game::Base64::Encode(bytes);
            break;
        case 2:
            bytes.resize(below(bytes.size()));
            text = game::Base64::Encode(bytes);
            break;
        default:
            text = game::Base64::Encode(bytes);
            text[below(text.size())] = "A/+=*z"[below(6)];
            break;
        }
        store->DeleteAll();
        std::filesystem::remove_all(folder); // the kept copies of earlier rounds
        StoreText(text);
        if (round % 50 == 0) {
            store->SetInt("length", static_cast<int>(random()));
        }
        progression_test::ResetProfileState();
        PlayerManager::Instance().CoinCount = 999999; // a reset replaces this profile
        capture.sink().Clear();
        SaveLoadManager::Load();

        const PlayerManager& p = PlayerManager::Instance();
        if (capture.Contains(engine::LogLevel::Error, "cannot be read")) {
            ++reset;
            EXPECT_EQ(p.CoinCount, 0u);
        } else {
            ++loaded;
        }
        EXPECT_GE(p.CritterSlots, 0);
        EXPECT_LE(p.CritterSlots, 3);
        EXPECT_TRUE(p.UnlockedCritters.Get(0));
        for (std::size_t i = 0; i < p.activeCritters.size(); ++i) {
            const auto critter = p.activeCritters[i];
            if (critter != None) {
                EXPECT_TRUE(p.UnlockedCritters.Get(static_cast<int>(critter)));
                EXPECT_EQ(std::count(p.activeCritters.begin(), p.activeCritters.end(), critter), 1);
            }
        }
        EXPECT_LT(static_cast<int>(p.activeCharacter), game::PlayableCharacterCount);
        EXPECT_LT(static_cast<int>(p.equippedHat), game::HatCount);
        EXPECT_FALSE(SaveLoadManager::HasPendingSave());
    }
    EXPECT_GT(loaded, 100);
    EXPECT_GT(reset, 100);
}

TEST_F(SaveLoadManagerTest, EveryMissionKindIsStoredUnderItsClassWithItsInheritedMembersNamedByTheirBase) {
    ASSERT_EQ(game::MissionRecords::Kinds().size(), 32u);
    Play(PlayerManager::Instance());
    Graph graph = game::ToGraph(SaveLoadManager::Capture());
    ClassObject& pirate = ClassNamed(graph, "TotalCoinsWearingPirateHatMission");
    std::vector<std::string> names;
    for (const auto& member : pirate.members) {
        names.push_back(member.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"TotalCoinsMission+totalCoins", "TotalCoinsMission+goalCoins",
                                               "Mission+Name", "Mission+Tier", "Mission+Parameters",
                                               "Mission+DEBUG_Complete"}));
    ClassObject& timed = ClassNamed(graph, "KillTurretsQuicklyMission");
    EXPECT_EQ(timed.members[0].name, "goalTurretsKilled");
    EXPECT_EQ(timed.members[2].type, MemberType::Of(PrimitiveType::Single));
    // Each kind's metadata is written once; later missions of the kind refer to it.
    const auto bytes = Write(graph);
    const std::string text(bytes.begin(), bytes.end());
    std::size_t count = 0;
    for (std::size_t at = text.find("SingleRunCratesMission"); at != std::string::npos;
         at = text.find("SingleRunCratesMission", at + 1)) {
        ++count;
    }
    const auto& missions = PlayerManager::Instance().MissionList;
    const auto crates = std::count_if(missions.begin(), missions.end(), [](const auto& mission) {
        return mission->Name == "Missions/SingleRunCratesMission";
    });
    ASSERT_GE(crates, 2);
    EXPECT_EQ(count, 1u + static_cast<std::size_t>(crates)); // the class name once, then only the Name texts
}

TEST_F(SaveLoadManagerTest, AnUnknownMissionKindIsADecodeFailure) {
    Play(PlayerManager::Instance());
    Graph graph = game::ToGraph(SaveLoadManager::Capture());
    ClassNamed(graph, "CatchACritterMission").name = "CatchTwoCrittersMission";
    StoreGraph(graph);
    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "unknown mission kind CatchTwoCrittersMission"));
}

TEST_F(SaveLoadManagerTest, PersistingTheStoreMidWriteNeverWritesHalfARecord) {
    Play(PlayerManager::Instance());
    SaveLoadManager::Save(true);
    PlayerManager::Instance().CoinCount = 8;
    SaveLoadManager::Save(false);
    worker.Deliver(0);
    host->Frame();
    host->Frame(); // the store now holds a mix of new and older pieces
    store->SetInt("SEEN_GDPR", 1);
    const int before = store->saves;

    SaveLoadManager::PersistStore();
    EXPECT_EQ(store->saves, before + 1);
    EXPECT_FALSE(SaveLoadManager::Saving());
    ASSERT_NE(StoredRecord(), nullptr);
    EXPECT_EQ(StoredRecord()->player->CoinCount, 8u);
    EXPECT_EQ(store->GetInt("SEEN_GDPR"), 1);

    SaveLoadManager::PersistStore(); // with no save running it only persists
    EXPECT_EQ(store->saves, before + 2);
}

} // namespace
