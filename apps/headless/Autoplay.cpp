/*
 * Plays the gameplay scene with no person at the controls and prints the outcome as one JSON line.
 * RunAutoplay reads the options, calls Boot once, repeats Step until Finished, then asks for
 * Result while the run still exists. Touches come from a script or from a simple climbing policy;
 * both pass through Gesture, which queues finger events by frame, and Inject, which feeds them to
 * the engine's touch tracker. After each app frame Observe updates rows and deaths. The run works
 * on process-wide game singletons and swaps the installed store, which the destructor puts back.
 */
#include "apps/headless/Autoplay.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/Content.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/SeededRandom.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace headless {

namespace {

using game::MoveDirection;

// A fixed step, so a run does not depend on how fast the machine is: 600 frames are 10 s of game
// time.
constexpr float kFrameTime = 1.0f / 60.0f;
// A death is revived this many frames (2 s) later.
constexpr int kReviveDelayFrames = 120;
// Where taps and swipes touch the screen, as fractions of its size.
constexpr float kTapHeight = 0.4f;
constexpr float kLeftTapX = 0.25f;
constexpr float kRightTapX = 0.75f;
// Not a fraction like the three above: Gesture adds it straight to a point from ScreenPoint, so it
// is in the units of the screen's width and height.
constexpr float kSwipeLength = 200.0f;

// The whole text must be one number in the range of int. "12x" fails because parsing stops before
// the end, and empty text, a leading space or a leading plus fail too.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

engine::Vector2 ScreenPoint(float xFraction, float yFraction) {
    return {xFraction * static_cast<float>(engine::Screen::width()),
            yFraction * static_cast<float>(engine::Screen::height())};
}

// What a tap toward one side would do, best first.
enum class Outcome { None = 0, Drop = 1, StepAcross = 2, Punch = 3, JumpUp = 4 };

// Judges a side by three blocks of the neighbouring column: the player's own row, which serves as
// floor, and the two rows above it. With floor, nothing at +1 gives StepAcross; without floor,
// Drop; a block at +1 with room above it gives JumpUp.
Outcome TapOutcome(const game::QPlayer& player, MoveDirection side) {
    game::World* world = game::World::Instance();
    const int column = player.X() + static_cast<int>(side);
    if (world == nullptr || column < 0 || column >= world->CurrentMapWidth()) {
        return Outcome::None;
    }
    const game::Block b0 = world->GetBlock(column, player.Y());
    const game::Block b1 = world->GetBlock(column, player.Y() + 1);
    const game::Block b2 = world->GetBlock(column, player.Y() + 2);
    // This has to come before the wall test, or a breakable wall two blocks high would count as
    // None. A breakable block with nothing above it is not punched but jumped onto, unless it is a
    // crate, which is punched either way.
    if ((b1.Solid() && b1.Breakable() && b2.Solid()) || b1.Type() == game::BlockType::Crate) {
        return Outcome::Punch;
    }
    if (b1.Solid() && b2.Solid()) {
        return Outcome::None;
    }
    if (b1.Solid()) {
        return Outcome::JumpUp;
    }
    return b0.Solid() ? Outcome::StepAcross : Outcome::Drop;
}

} // namespace

std::string AutoplayResult::Json() const {
    // The ordered type keeps the keys as they are added here; the plain json type would sort them
    // by name. dump() without an indent keeps it all on one line.
    nlohmann::ordered_json line;
    line["seed"] = seed;
    line["world"] = world;
    line["frames"] = frames;
    line["spawnRow"] = spawnRow;
    line["highestRow"] = highestRow;
    line["finalRow"] = finalRow;
    line["deaths"] = deaths;
    line["coins"] = coins;
    line["taps"] = taps;
    line["state"] = state;
    return line.dump();
}

// Looks for the flag at any position and judges nothing else, so the rest of the command line is
// left to ParseAutoplay.
bool WantsAutoplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--autoplay") {
            return true;
        }
    }
    return false;
}

void PrintAutoplayUsage() {
    std::puts("usage: blockclimb-headless --autoplay --seed S --world W --frames N [--touches FILE] [--no-revive] "
              "[--first-run]");
}

// Fills options as it goes, so after a false return they may be partly set. An option given twice
// keeps its last value, and one that lacks its value at the end of the line lands in the final
// branch as incomplete.
bool ParseAutoplay(int argc, char** argv, AutoplayOptions& options, std::string& error) {
    // Seed, world and frames in that order. The option values alone could not tell whether the
    // user gave them.
    bool seen[3] = {false, false, false};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--autoplay") {
            continue;
        }
        if (arg == "--no-revive") {
            options.revive = false;
        } else if (arg == "--first-run") {
            options.firstRun = true;
        } else if (arg == "--touches" && hasValue) {
            options.touchesPath = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            const auto seed = engine::Random::ParseSeed(argv[++i]);
            // The world's seed is a positive 31-bit number; 0 would ask for a random one.
            if (!seed || *seed == 0 || *seed > static_cast<std::uint32_t>(INT_MAX)) {
                error = "--seed takes a whole number from 1 to 2147483647";
                return false;
            }
            options.seed = *seed;
            seen[0] = true;
        } else if (arg == "--world" && hasValue) {
            const auto world = ParseInt(argv[++i]);
            if (!world || *world < 1) {
                error = "--world takes a world number from 1";
                return false;
            }
            options.world = *world;
            seen[1] = true;
        } else if (arg == "--frames" && hasValue) {
            const auto frames = ParseInt(argv[++i]);
            // Zero is accepted: the scene still boots, Finished is true at once and the result
            // reports the starting state.
            if (!frames || *frames < 0) {
                error = "--frames takes a whole number of frames";
                return false;
            }
            options.frames = *frames;
            seen[2] = true;
        } else {
            error = "unknown or incomplete option " + std::string(arg);
            return false;
        }
    }
    if (!seen[0] || !seen[1] || !seen[2]) {
        error = "--seed, --world and --frames are all needed";
        return false;
    }
    return true;
}

// Adds one touch per non-blank line, in file order. The lines need not be sorted by frame, as Step
// searches the whole script each time. On failure, touches from earlier lines stay in the vector.
bool ReadTouches(const std::string& path, std::vector<ScriptedTouch>& touches, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the touches file " + path;
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
        // Blank lines count too, so the number in an error message matches the line in the file.
        ++number;
        std::istringstream words(text);
        std::string frame;
        std::string kind;
        if (!(words >> frame)) {
            continue; // a blank line
        }
        ScriptedTouch touch;
        const auto at = ParseInt(frame);
        std::string way;
        // The kind is read only after a good frame number, and each later test includes good, so
        // one failure carries through to the single error below.
        bool good = at.has_value() && *at >= 0 && static_cast<bool>(words >> kind);
        // "30 hold 12 left" becomes a press on frame 30 and a release on frame 42. At least one
        // frame is required, so that press and release fall on different frames.
        if (good && kind == "hold") {
            std::string count;
            const auto frames = (words >> count) ? ParseInt(count) : std::nullopt;
            good = frames.has_value() && *frames >= 1;
            touch.holdFrames = good ? *frames : 0;
            touch.kind = ScriptedTouch::Kind::Hold;
        } else if (good && kind == "tap") {
            touch.kind = ScriptedTouch::Kind::Tap;
        } else if (good && kind == "swipe") {
            touch.kind = ScriptedTouch::Kind::Swipe;
        } else {
            good = false;
        }
        good = good && static_cast<bool>(words >> way);
        // Down goes with a swipe alone: "10 tap down" reaches the last branch and is refused.
        if (good && way == "left") {
            touch.way = ScriptedTouch::Way::Left;
        } else if (good && way == "right") {
            touch.way = ScriptedTouch::Way::Right;
        } else if (good && way == "down" && touch.kind == ScriptedTouch::Kind::Swipe) {
            touch.way = ScriptedTouch::Way::Down;
        } else {
            good = false;
        }
        std::string extra;
        if (!good || (words >> extra)) {
            error = path + ":" + std::to_string(number) +
                    ": expected FRAME tap|hold FRAMES left|right, or FRAME swipe left|right|down";
            return false;
        }
        // Reading the optional needs no further check here, since good could not have stayed true
        // without a value.
        touch.frame = *at;
        touches.push_back(touch);
    }
    return true;
}

// Lives on the heap behind state_, so its address stays put and can serve both as the key of the
// move callback and as what that callback captures.
struct Autoplay::State {
    // One finger action due on an absolute frame number; a gesture is split into two or three of
    // these.
    struct Event {
        int frame;
        enum class Kind { Press, Move, Release } kind;
        int finger;
        engine::Vector2 position;
    };

    AutoplayOptions options;
    std::vector<ScriptedTouch> script;
    // What was installed before Boot, held here until the destructor gives it back.
    std::unique_ptr<engine::KeyValueStore> previousStore;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<game::QDebugManager> debug;
    // The policy's own generator, so the game's draws never depend on it.
    game::SeededRandom policyRandom{1};
    AutoplayResult result;
    std::vector<Event> events;
    // Breaks ties between equally good sides, so the player keeps going one way instead of turning
    // back and forth.
    MoveDirection lastSide = MoveDirection::Right;
    int frame = 0;
    // Each gesture takes a new number, so a scripted hold that overlaps another touch stays a
    // separate finger.
    int nextFinger = 0;
    int policyWaitsUntil = 0;
    // -1 matches no frame, because frame starts at 0 and only grows.
    int reviveAt = -1;
    // Life as of the last Observe, compared with the present to count a death once and not on
    // every frame spent dead.
    bool wasAlive = true;
    bool portal = false;
    bool stoppedByDeath = false;

    void Schedule(int at, Event::Kind kind, int finger, engine::Vector2 position) {
        events.push_back({at, kind, finger, position});
    }
    void Gesture(int at, const ScriptedTouch& touch);
    void Tap(MoveDirection side);
    void Swipe(ScriptedTouch::Way way);
    bool FollowsTheTutorial(game::QPlayer& player);
    void Policy(game::QPlayer& player);
    void Inject();
    void Observe();
};

// Only stores its input and seeds the policy; the app is made in Boot, which must succeed before
// Step. With the policy seeded from the same number as the world, one seed repeats both.
Autoplay::Autoplay(AutoplayOptions options, std::vector<ScriptedTouch> script) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
    state_->script = std::move(script);
    state_->policyRandom = game::SeededRandom(static_cast<std::int64_t>(state_->options.seed));
    state_->result.seed = state_->options.seed;
    state_->result.world = state_->options.world;
}

// The callback goes first, as it refers to the state about to be destroyed. App and debug manager
// are gone before the earlier store returns, so their teardown does not run against it.
Autoplay::~Autoplay() {
    if (game::QPlayer* player = game::QPlayer::Instance.Get()) {
        player->OnPlayerMoveEnd.RemoveAll(state_.get());
    }
    state_->app.reset();
    state_->debug.reset();
    if (state_->previousStore) {
        engine::Store::Install(std::move(state_->previousStore));
    }
}

bool Autoplay::Boot() {
    State& s = *state_;
    // Done before the profile is touched, so the Save below does not write into the store that was
    // there before.
    s.previousStore = engine::Store::Install(nullptr);
    s.app = std::make_unique<engine::App>();
    // Seeded ahead of content and scene loading, so whatever they draw from this generator follows
    // the seed.
    engine::Random::SeedLaunch(s.options.seed);
    game::KXTime::RemoveAll();
    game::content::RegisterContent();
    game::content::LoadTerms();
    game::DebugSwitches switches;
    // ParseAutoplay caps the seed at INT_MAX, so the cast keeps its value.
    switches.WorldGenSeed = static_cast<int>(s.options.seed);
    s.debug = std::make_unique<game::QDebugManager>(switches);

    // The stored profile is past the tutorial and its lessons, so whatever loads it plays the world; a first
    // run keeps a new profile.
    game::PlayerManager::SetInstance(nullptr);
    game::PlayerManager& profile = game::PlayerManager::Instance();
    if (!s.options.firstRun) {
        profile.HasFinishedTutorial = true;
        profile.HasSeenMissionTutorial = true;
        profile.HasSeenCritterTutorial = true;
        profile.HasSeenGrumpyBottomTutorial = true;
        profile.HasSeenSlideUnderSlimeTutorial = true;
    }
    // Saved after the flags are set and before the scene loads, so a load during start-up finds
    // them.
    game::SaveLoadManager::Save(true);
    game::PlayerManager::ResetRunData();

    if (!s.app->LoadSceneNow("Gameplay")) {
        return false;
    }
    game::PlayerManager::World = s.options.world;
    // This frame is not counted: s.frame stays 0 and --frames does not include it. The player is
    // looked up only afterwards, and its row then becomes the spawn row.
    s.app->Frame(kFrameTime);
    game::QPlayer* player = game::QPlayer::Instance.Get();
    if (player == nullptr) {
        engine::Log::Error("The gameplay scene made no player");
        return false;
    }
    // The round start: the camera takes the player, and the player may move.
    if (game::QCameraCreepAndFollow* camera = game::QCameraCreepAndFollow::Instance.Get()) {
        // A negative row cast to unsigned would wrap to a huge height, hence the floor of 0.
        camera->Initialize(&player->transform(), static_cast<unsigned>(std::max(0, player->Y())));
        camera->RecenterCamera();
    }
    player->Frozen = false;
    // Registered under the state's address, the same key the destructor removes. Ending a move on
    // a portal ends the run, except in a secret room, where portals are ignored.
    player->OnPlayerMoveEnd.AddCallback(state_.get(), [&s](game::Vector2Int cell) {
        game::World* world = game::World::Instance();
        if (world != nullptr && !world->IsCurrentMapASecretRoom() &&
            world->GetBlock(cell.x, cell.y).Item() == game::BlockItem::Portal) {
            s.portal = true;
        }
    });
    s.result.spawnRow = player->Y();
    s.result.highestRow = player->Y();
    // Decides the first tie; from then on each tap or tutorial slide sets the side.
    s.lastSide = s.policyRandom.Next(0, 2) == 0 ? MoveDirection::Left : MoveDirection::Right;
    return true;
}

// Queues a touch as finger events. For frame 10 a swipe presses on 10, moves on 11 and lifts on
// 12; a tap presses on 10 and lifts on 11.
void Autoplay::State::Gesture(int at, const ScriptedTouch& touch) {
    const int finger = nextFinger++;
    const bool left = touch.way == ScriptedTouch::Way::Left;
    if (touch.kind == ScriptedTouch::Kind::Swipe) {
        const engine::Vector2 from = ScreenPoint(0.5f, kTapHeight);
        // Down is a negative y, as screen y grows upward here.
        const engine::Vector2 by = touch.way == ScriptedTouch::Way::Down ? engine::Vector2{0.0f, -kSwipeLength}
                                                                       : engine::Vector2{left ? -kSwipeLength : kSwipeLength, 0.0f};
        Schedule(at, Event::Kind::Press, finger, from);
        Schedule(at + 1, Event::Kind::Move, finger, from + by);
        Schedule(at + 2, Event::Kind::Release, finger, from + by);
        return;
    }
    const engine::Vector2 where = ScreenPoint(left ? kLeftTapX : kRightTapX, kTapHeight);
    const int length = touch.kind == ScriptedTouch::Kind::Hold ? touch.holdFrames : 1;
    Schedule(at, Event::Kind::Press, finger, where);
    Schedule(at + length, Event::Kind::Release, finger, where);
    // Holds count as taps; swipes have returned above and do not.
    ++result.taps;
}

void Autoplay::State::Tap(MoveDirection side) {
    ScriptedTouch touch;
    touch.kind = ScriptedTouch::Kind::Tap;
    touch.way = side == MoveDirection::Left ? ScriptedTouch::Way::Left : ScriptedTouch::Way::Right;
    Gesture(frame, touch);
    lastSide = side;
    // The tap acts when it lifts, the frame after; the next look comes after that.
    policyWaitsUntil = frame + 2;
}

void Autoplay::State::Swipe(ScriptedTouch::Way way) {
    ScriptedTouch touch;
    touch.kind = ScriptedTouch::Kind::Swipe;
    touch.way = way;
    Gesture(frame, touch);
    // The finger lifts at frame + 2, so one further frame passes before Policy looks again: from
    // frame 10, lift on 12 and look on 14.
    policyWaitsUntil = frame + 4;
}

// The tutorial's locks take only a slide or a slam, and a talking lesson takes nothing: true when a lock
// decided this frame's move.
bool Autoplay::State::FollowsTheTutorial(game::QPlayer& player) {
    using game::QTutorialManager;
    // Returning true without a touch makes Policy wait this frame out.
    if (QTutorialManager::FreezeAll) {
        return true;
    }
    if (QTutorialManager::FreezeAllButSlam) {
        Swipe(ScriptedTouch::Way::Down);
        return true;
    }
    // The slide lock counts only while the tutorial is unfinished; otherwise the ordinary choice
    // of side goes ahead.
    if (!QTutorialManager::FreezeAllButSlide || game::PlayerManager::Instance().HasFinishedTutorial) {
        return false;
    }
    game::World* world = game::World::Instance();
    const auto open = [&](MoveDirection side) {
        return world != nullptr && !world->GetBlock(player.X() + static_cast<int>(side), player.Y() + 1).Solid();
    };
    // Keeps the last side if the cell beside the player, one row above its own, is open. If not,
    // it turns to the other side without testing that one.
    MoveDirection side = lastSide;
    if (!open(side)) {
        side = side == MoveDirection::Left ? MoveDirection::Right : MoveDirection::Left;
    }
    Swipe(side == MoveDirection::Left ? ScriptedTouch::Way::Left : ScriptedTouch::Way::Right);
    lastSide = side;
    return true;
}

// Up when it can, else through, else across, else down; a tie keeps the last side.
void Autoplay::State::Policy(game::QPlayer& player) {
    // While any of these holds, a touch is not queued and no wait is set, so the test is simply
    // repeated next frame.
    if (frame < policyWaitsUntil || !player.Alive || !player.CanMove() || player.CurrentlyMoving()) {
        return;
    }
    if (FollowsTheTutorial(player)) {
        return;
    }
    const Outcome left = TapOutcome(player, MoveDirection::Left);
    const Outcome right = TapOutcome(player, MoveDirection::Right);
    if (left == Outcome::None && right == Outcome::None) {
        return;
    }
    // Outcome values are ranked, so comparing them picks the better side: StepAcross (2) on the
    // left against JumpUp (4) on the right taps right.
    if (left == right) {
        Tap(lastSide);
    } else {
        Tap(left > right ? MoveDirection::Left : MoveDirection::Right);
    }
}

// Passes on this frame's events in the order they were queued, so each finger is pressed before it
// moves or lifts.
void Autoplay::State::Inject() {
    engine::TouchTracker& touches = engine::Input::Inject();
    for (const Event& e : events) {
        if (e.frame != frame) {
            continue;
        }
        switch (e.kind) {
        case Event::Kind::Press:
            touches.Press(e.finger, e.position);
            break;
        case Event::Kind::Move:
            touches.Move(e.finger, e.position);
            break;
        case Event::Kind::Release:
            touches.Release(e.finger, e.position);
            break;
        }
    }
    // Removed after the loop, because erasing inside it would invalidate the iteration. Later
    // moves and releases stay queued.
    std::erase_if(events, [this](const Event& e) { return e.frame <= frame; });
}

void Autoplay::State::Observe() {
    game::QPlayer* player = game::QPlayer::Instance.Get();
    if (player == nullptr) {
        return;
    }
    const game::World* world = game::World::Instance();
    // Rows in a secret room belong to another map and would distort the highest row.
    if (world != nullptr && !world->IsCurrentMapASecretRoom()) {
        result.highestRow = std::max(result.highestRow, player->Y());
    }
    if (wasAlive && !player->Alive) {
        ++result.deaths;
        if (options.revive) {
            // Step has already advanced the counter: a death noticed at frame 301 is revived by
            // the Step that begins at 421.
            reviveAt = frame + kReviveDelayFrames;
        } else {
            stoppedByDeath = true;
        }
    }
    wasAlive = player->Alive;
}

// The order matters: touches are queued, a due revival is made, events are injected, and only then
// does the app run the frame that reads them. The counter moves after that, so Inject still
// matches the frame the gestures were queued for.
void Autoplay::Step() {
    State& s = *state_;
    if (Finished()) {
        return;
    }
    for (const ScriptedTouch& touch : s.script) {
        if (touch.frame == s.frame) {
            s.Gesture(s.frame, touch);
        }
    }
    game::QPlayer* player = game::QPlayer::Instance.Get();
    // A touches file keeps the policy out even when it holds no touches, which gives a run without
    // input.
    if (s.script.empty() && !s.options.touchesPath && player != nullptr) {
        s.Policy(*player);
    }
    // Tried on one exact frame, and skipped if the player is alive again by then.
    if (s.frame == s.reviveAt && player != nullptr && !player->Alive) {
        game::PlayerManager::Revive(false);
    }
    s.Inject();
    s.app->Frame(kFrameTime);
    ++s.frame;
    s.Observe();
}

// Ends at the frame limit, at a portal, or at a death when revival is off.
bool Autoplay::Finished() const {
    const State& s = *state_;
    return s.frame >= s.options.frames || s.portal || s.stoppedByDeath;
}

// Copies the running tallies and fills in the rest from the live game, so it must be called before
// the run is destroyed. Without a player the final row falls back to the spawn row and the state
// is "dead"; a reached portal outranks both other states.
AutoplayResult Autoplay::Result() const {
    AutoplayResult result = state_->result;
    result.frames = state_->frame;
    result.coins = game::PlayerManager::Instance().CoinCount;
    const game::QPlayer* player = game::QPlayer::Instance.Get();
    result.finalRow = player != nullptr ? player->Y() : result.spawnRow;
    if (state_->portal) {
        result.state = "portal";
    } else {
        result.state = player != nullptr && player->Alive ? "alive" : "dead";
    }
    return result;
}

// Returns 2 for bad options or a bad touches file, 1 if the scene does not start, and 0 for any
// completed run, even one that ends dead.
int RunAutoplay(int argc, char** argv) {
    AutoplayOptions options;
    std::string error;
    std::vector<ScriptedTouch> script;
    if (!ParseAutoplay(argc, argv, options, error) ||
        (options.touchesPath && !ReadTouches(*options.touchesPath, script, error))) {
        std::fprintf(stderr, "blockclimb-headless: %s\n", error.c_str());
        PrintAutoplayUsage();
        return 2;
    }
    // Keeps lesser messages off stderr; the result itself goes to stdout, where a caller can read
    // it apart from the log.
    engine::Log::SetMinimumStderrLevel(engine::LogLevel::Warning);
    Autoplay run(options, std::move(script));
    if (!run.Boot()) {
        std::fprintf(stderr, "blockclimb-headless: the gameplay scene could not start\n");
        return 1;
    }
    while (!run.Finished()) {
        run.Step();
    }
    std::puts(run.Result().Json().c_str());
    return 0;
}

} // namespace headless
