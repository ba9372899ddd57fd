/*
 * Tests how the critter manager picks, spawns, hides, shows and releases critters. Wild critters
 * take their type from a list fixed when the manager is made, while followers are made with a
 * given type and slot. Hiding and showing run as timed steps, one follower after another, each
 * with a flash from a pool. Watch records those steps frame by frame and ExpectMoments compares
 * them with a timetable. A later hide or show replaces the steps still pending from an earlier
 * one.
 */
#include "game/framework/DesignValues.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/creatures/CritterFixture.h"

#include <string>
#include <vector>

namespace {

using agent_test::CritterTest;
using game::Critter;
using game::MoveDirection;
using game::PlayerManager;

// Changes are seen only at the end of a frame, so a recorded time may be a whole frame off. The
// small extra absorbs float rounding.
constexpr float kOneFrame = agent_test::kFrame + 1e-4f;

// What the flashes did, and when: "flash" when one leaves its pool, "off N" and "on N" when follower N
// (in list order) is hidden or shown.
struct Moment {
    std::string what;
    // Seconds since Watch began, at the end of the frame in which the change was seen.
    float at;
};

class CritterManagerTest : public CritterTest {
protected:
    // The followers stand on the same block in slots 0, 1 and 2. Their order in the list matches
    // the numbers in the recorded moments.
    std::vector<game::QCritter*> ThreeFollowers() {
        return {&Follower(3, 0, Critter::Mantis), &Follower(3, 1, Critter::InkEye), &Follower(3, 2, Critter::Blocky)};
    }

    // Steps through the given time and notes what changed in each frame. A flash is recognised by
    // the pool holding fewer idle ones than a frame before, so one taken in the same frame as
    // another returns would go unseen.
    std::vector<Moment> Watch(const std::vector<game::QCritter*>& followers, float seconds) {
        std::vector<Moment> moments;
        std::vector<bool> shown;
        for (const game::QCritter* follower : followers) {
            shown.push_back(follower->gameObject().activeSelf());
        }
        int idle = IdleFlashes();
        for (int frame = 1; static_cast<float>(frame) * agent_test::kFrame <= seconds; ++frame) {
            Step();
            const float at = static_cast<float>(frame) * agent_test::kFrame;
            // When flashes come back to the pool the difference is negative and nothing is noted.
            // The count is then renewed, so the next flash is measured from the new level.
            for (int taken = idle - IdleFlashes(); taken > 0; --taken) {
                moments.push_back({"flash", at});
            }
            idle = IdleFlashes();
            // Followers are looked at after the flashes, so within one frame a flash is listed
            // before any change of visibility.
            for (std::size_t i = 0; i < followers.size(); ++i) {
                const bool now = followers[i]->gameObject().activeSelf();
                if (now != shown[i]) {
                    moments.push_back({(now ? "on " : "off ") + std::to_string(i), at});
                    shown[i] = now;
                }
            }
        }
        return moments;
    }

    static void ExpectMoments(const std::vector<Moment>& seen, const std::vector<Moment>& expected) {
        // The loop reads both lists by the same index, so a difference in length has to end the
        // comparison first.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(expected[i].what);
            EXPECT_EQ(seen[i].what, expected[i].what);
            EXPECT_NEAR(seen[i].at, expected[i].at, kOneFrame);
        }
    }
};

// Without the codex 1, 2, 7, 8 and 9 are left out, even though they have not been caught. The list
// is in ascending order and drops whatever is already owned.
TEST_F(CritterManagerTest, TheCrittersStillToFindLeaveOutTheLockedOnesUntilTheCodex) {
    struct Case {
        const char* name;
        std::vector<Critter> owned;
        bool codex;
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {"a fresh profile", {}, false, {3, 4, 5, 6, 10}},
        {"two caught", {Critter::Mantis, Critter::Minotaur}, false, {5, 6, 10}},
        {"the codex opens the locked ones", {}, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a locked one caught with the codex", {Critter::DidoDaz, Critter::Blocky}, true, {2, 3, 4, 5, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty set so that catches of the previous case do not count in this one.
        Profile().UnlockedCritters = game::BitArray(game::CritterCount);
        Profile().UnlockedCritters.Set(0, true);
        for (const Critter critter : c.owned) {
            Profile().UnlockedCritters.Set(static_cast<int>(critter), true);
        }
        // The codex is not taken away again between cases, so the cases without it have to come
        // first in the table.
        if (c.codex) {
            PlayerManager::ForceUnlockTreasure(game::Treasure::CritterCodex);
        }
        EXPECT_EQ(game::QCritterManager::RemainingCritters(), c.remaining);
    }
}

TEST_F(CritterManagerTest, TheAvailableTypesAreFixedWhenTheManagerIsMade) {
    EXPECT_EQ(critters->availableCritters,
              (std::vector<Critter>{Critter::Minotaur, Critter::Mantis, Critter::InkEye, Critter::Blocky,
                                    Critter::Aggrobear}));
    // Mantis is owned from here on, yet the list keeps its five entries.
    PlayerManager::UnlockCritter(Critter::Mantis);
    EXPECT_EQ(critters->availableCritters.size(), 5u) << "a catch changes the list only in the next scene";
}

TEST_F(CritterManagerTest, AWildSpawnDrawsItsTypeThenItsFacingAndAFollowerDrawsNothing) {
    {
        // 0.25 x 5 = 1.25 is cut to index 1, the second type in the list. The second draw, 0.6,
        // decides the facing. Swapping the two draws would pick index 3, Blocky, and turn it the
        // other way.
        game::ScopedSharedRandom draws(game::SeededRandom::Scripted({0.25, 0.6}));
        game::QCritter* wild = critters->SpawnCritterAt(4, 0);
        ASSERT_NE(wild, nullptr);
        EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 2u);
        EXPECT_EQ(wild->CritterType, Critter::Mantis); // the second of five
        EXPECT_EQ(wild->Facing, MoveDirection::Left);  // above one half
        EXPECT_EQ(wild->id, 0);
        // The number in the name is the id plus one.
        EXPECT_EQ(wild->gameObject().name(), "Mantis(Clone) 1");
        EXPECT_EQ(&wild->transform().parent()->gameObject(), &critters->gameObject());
        EXPECT_EQ(critters->critters.size(), 1u);
        EXPECT_FALSE(wild->Follower());
        EXPECT_EQ(wild->FollowerSlot, 0);
        EXPECT_TRUE(game::Is<game::Idle3NoAlertBehavior>(wild->Behavior));
    }
    {
        // An empty script: a follower's type and slot are given, so making one must not touch the
        // shared random sequence.
        game::ScopedSharedRandom draws(game::SeededRandom::Scripted({}));
        game::QCritter& follower = Follower(4, 1, Critter::Shatterflame);
        EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 0u);
        EXPECT_EQ(follower.id, 1);
        EXPECT_EQ(follower.gameObject().name(), "Shatterflame(Clone) Follower 2");
        EXPECT_EQ(critters->GetCritter(Critter::Shatterflame), &follower);
        // The wild critter and the follower are counted together, which is why the follower got id
        // 1.
        EXPECT_EQ(critters->critterCount, 2);
    }
    // With no type to choose from, the spawn gives up before the first draw and returns null.
    critters->availableCritters.clear();
    game::ScopedSharedRandom none(game::SeededRandom::Scripted({}));
    EXPECT_EQ(critters->SpawnCritterAt(5, 0), nullptr);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 0u);
}

TEST_F(CritterManagerTest, ThreeFollowersHideOneAfterAnotherAndTheLastGoesAtSeventySixHundredths) {
    const auto followers = ThreeFollowers();
    // The returned time is 0.2 s plus 0.2 s per follower: 0.2 + 3 x 0.2 = 0.8. It lies just after
    // the last follower is hidden, at 0.76 s.
    EXPECT_NEAR(critters->HideCrittersWithFlash(), 0.8f, 1e-4f);
    // Flashes come 0.2 s apart, and a follower disappears 0.16 s after its own flash.
    ExpectMoments(Watch(followers, 1.0f), {{"flash", 0.2f},
                                           {"off 0", 0.36f},
                                           {"flash", 0.4f},
                                           {"off 1", 0.56f},
                                           {"flash", 0.6f},
                                           {"off 2", 0.76f}});
    EXPECT_NEAR(critters->HideCrittersWithFlash(), 0.8f, 1e-4f) << "hidden followers still count";
}

TEST_F(CritterManagerTest, NoFollowersHideInAFifthOfASecond) {
    EXPECT_NEAR(critters->HideCrittersWithFlash(), 0.2f, 1e-4f);
}

TEST_F(CritterManagerTest, ThreeFollowersShowAtThePlayerATenthApartEachJustAfterItsFlash) {
    const auto followers = ThreeFollowers();
    // Hidden directly and not with flashes, so no steps of a hide are pending when the show
    // begins.
    for (game::QCritter* follower : followers) {
        follower->gameObject().SetActive(false);
    }
    PlayerAt(9, 0);
    game::QCritterManager::MoveAndShowCrittersWithFlash();
    // Checked before any frame has passed: the followers are moved within the call itself, while
    // they are still hidden. They line up to the left of the player's x, 25 units apart: 25, 50
    // and 75.
    for (std::size_t i = 0; i < followers.size(); ++i) {
        EXPECT_EQ(followers[i]->X(), 9);
        EXPECT_NEAR(followers[i]->transform().position().x, 9 * game::Block::Size - 25.0f * static_cast<float>(i + 1),
                    1e-3f);
    }
    ExpectMoments(Watch(followers, 1.0f), {{"flash", 0.2f},
                                           {"on 0", 0.25f},
                                           {"flash", 0.3f},
                                           {"on 1", 0.35f},
                                           {"flash", 0.4f},
                                           {"on 2", 0.45f}});
}

// One order of the two calls and the visibility expected once both would have run out.
struct PairCase {
    const char* name;
    bool hideFirst;
    bool shownAtEnd;
};

class CritterFlashPairTest : public CritterManagerTest, public testing::WithParamInterface<PairCase> {};

// A ride without a landing hides and shows in the same frame; the later call wins.
TEST_P(CritterFlashPairTest, TheLaterOfAHideAndAShowCancelsTheStepsOfTheEarlier) {
    const PairCase& c = GetParam();
    const auto followers = ThreeFollowers();
    if (c.hideFirst) {
        critters->HideCrittersWithFlash();
        game::QCritterManager::MoveAndShowCrittersWithFlash();
    } else {
        game::QCritterManager::MoveAndShowCrittersWithFlash();
        critters->HideCrittersWithFlash();
    }
    // Longer than either sequence, 0.8 s for the hide and 0.45 s for the show, so a step that had
    // not been cancelled would have run by now and left a follower in the wrong state.
    StepSeconds(1.5f);
    for (const game::QCritter* follower : followers) {
        EXPECT_EQ(follower->gameObject().activeSelf(), c.shownAtEnd);
    }
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, CritterFlashPairTest,
                         testing::Values(PairCase{"HideThenShow", true, true}, PairCase{"ShowThenHide", false, false}),
                         [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(CritterManagerTest, AHiddenAndShownFollowerRepeatsStepsAgain) {
    game::QCritter& follower = Follower(3, 0);
    PlayerSteps(4, 0);
    // Only a tenth of a second after the player's step, so the hide comes while the follower may
    // still be repeating it.
    StepSeconds(0.1f);
    critters->HideCrittersWithFlash();
    StepSeconds(1.0f);
    // The player is put back on block 3 and the follower is shown there, so the step to 4 further
    // down is a new one to repeat.
    PlayerAt(3, 0);
    game::QCritterManager::MoveAndShowCrittersWithFlash();
    StepSeconds(0.5f);
    ASSERT_TRUE(follower.gameObject().activeSelf());
    PlayerSteps(4, 0);
    StepSeconds(1.0f);
    EXPECT_EQ(follower.X(), 4);
}

TEST_F(CritterManagerTest, AReleasedFollowerIsAnnouncedFirstAndDisablingReleasesOnlyTheWild) {
    std::vector<std::string> heard;
    game::QCritter::OnCritterFollowerRelease.AddCallback(this, [&](Critter critter) {
        // Looks the critter up from inside the callback. The text is added only if the follower is
        // still listed at that moment, which shows that the event comes before the removal.
        heard.push_back(std::string(game::ToString(critter)) + (critters->GetCritter(critter) ? " still listed" : ""));
    });
    game::QCritter& flame = Follower(3, 0, Critter::Shatterflame);
    game::QCritter& mantis = Follower(3, 1, Critter::Mantis);
    flame.ReleaseFollower();
    EXPECT_EQ(heard, std::vector<std::string>{"Shatterflame still listed"});
    EXPECT_EQ(critters->GetCritter(Critter::Shatterflame), nullptr);
    // The event is static and the callback refers to the local list, so it has to be removed
    // before the test ends.
    game::QCritter::OnCritterFollowerRelease.RemoveAll(this);

    Wild(6);
    Wild(8);
    // Empties the list of wild critters at once. Mantis follows the player and is not in that
    // list, so it stays.
    critters->SetEnabled(false);
    EXPECT_TRUE(critters->critters.empty());
    // A frame passes before the objects are counted, so that the released ones are gone. Of the
    // four made here only Mantis is left.
    Step();
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<game::QCritter>().size(), 1u);
    EXPECT_EQ(critters->GetCritter(Critter::Mantis), &mantis);
}

} // namespace
