/*
 * Synthesises the game's sounds and music from tables of recipes and loop styles, and hands them
 * out by name. Make runs a recipe on a fresh SoundSynth and registers the finished clip under
 * "Audio/" plus its name, and GameSound loads it back by the same key. Each environment also gets
 * a record that holds its own clips. RegisterGameSounds has to run before AssignGameplaySounds,
 * which looks up clips by name. GameSoundNames repeats some of the names by hand, so a new
 * environment or screen clip has to be added there as well.
 */
#include "game/content/feedback/GameSounds.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/feedback/SoundSynth.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/world/EnvironmentRecords.h"
#include <array>
#include <functional>
#include <string>

namespace game::content {

namespace {

using Recipe = std::function<void(SoundSynth&)>;

// One clip to synthesise: Make creates a synth of this many seconds and lets the recipe write into
// it.
struct SoundRecipe {
    // A view, not a copy. The rows use string literals, which live as long as the program, and
    // GameSoundNames hands these views on to its callers.
    std::string_view name;
    // Total length of the clip, which the parts in the recipe have to fit: coinPickup plays 0.07 s
    // and then 0.15 s, exactly its 0.22 s.
    double seconds;
    Recipe recipe;
};

// The one-shots and loops of a run, each its own shape so they are told apart by ear.
const std::vector<SoundRecipe>& EffectRecipes() {
    // Built once on first use. A new row is registered and listed without further work, since
    // RegisterGameSounds and GameSoundNames both walk this table, but the audio manager gets it
    // only through a line in AssignGameplaySounds.
    static const std::vector<SoundRecipe> recipes = {
        {"blockBreak", 0.25, [](SoundSynth& s) { s.Noise(0, 0.25, 0.8f, 0.5f, 14).Tone(0, 0.12, 110, Wave::Square, 0.3f, 20); }},
        {"crateBreak", 0.3, [](SoundSynth& s) { s.Noise(0, 0.3, 0.6f, 0.3f, 10).Sweep(0, 0.2, 300, 120, Wave::Saw, 0.4f, 12); }},
        {"crateMultiBurst", 0.15, [](SoundSynth& s) { s.Noise(0, 0.15, 0.5f, 0.9f, 25).Tone(0, 0.08, 1200, Wave::Sine, 0.2f); }},
        {"coinPickup", 0.22, [](SoundSynth& s) { s.Tone(0, 0.07, Note(15), Wave::Square, 0.4f).Tone(0.07, 0.15, Note(22), Wave::Square, 0.4f, 10); }},
        {"critterAlert", 0.3, [](SoundSynth& s) { s.Sweep(0, 0.15, 600, 1400, Wave::Triangle, 0.6f).Sweep(0.15, 0.15, 1400, 900, Wave::Triangle, 0.5f); }},
        {"mantisLoop", 1.0, [](SoundSynth& s) { s.Chord(0, 1.0, {Note(-9), Note(-5), Note(-2)}, Wave::Triangle, 0.5f); }},
        {"zapkinLoop", 1.0, [](SoundSynth& s) { s.Tone(0, 1.0, 60, Wave::Saw, 0.4f).Noise(0, 1.0, 0.15f, 0.8f); }},
        {"zapkinDisable", 0.35, [](SoundSynth& s) { s.Sweep(0, 0.35, 1800, 200, Wave::Square, 0.4f, 6).Noise(0, 0.1, 0.3f, 1.0f, 30); }},
        {"shatterflameExplode", 0.8, [](SoundSynth& s) { s.Noise(0, 0.8, 0.9f, 0.25f, 4).Sweep(0, 0.5, 200, 40, Wave::Sine, 0.7f, 5); }},
        {"crystalHit1", 0.4, [](SoundSynth& s) { s.Chord(0, 0.4, {Note(19), Note(26)}, Wave::Sine, 0.6f, 9); }},
        {"crystalHit2", 0.4, [](SoundSynth& s) { s.Chord(0, 0.4, {Note(21), Note(28)}, Wave::Sine, 0.6f, 9); }},
        {"doorOpen", 0.6, [](SoundSynth& s) { s.Sweep(0, 0.6, 90, 180, Wave::Saw, 0.4f).Chord(0.3, 0.3, {Note(3), Note(7), Note(10)}, Wave::Triangle, 0.4f, 4); }},
        {"doorLocked", 0.3, [](SoundSynth& s) { s.Tone(0, 0.1, 90, Wave::Square, 0.6f).Tone(0.15, 0.15, 80, Wave::Square, 0.6f, 8); }},
        {"elevatorRise", 0.9, [](SoundSynth& s) { s.Sweep(0, 0.9, 80, 240, Wave::Saw, 0.4f).Noise(0, 0.9, 0.1f, 0.2f); }},
        {"elevatorStop", 0.35, [](SoundSynth& s) { s.Tone(0, 0.35, 70, Wave::Square, 0.6f, 10).Noise(0, 0.1, 0.3f, 0.4f, 20); }},
        {"enemyAlert", 0.3, [](SoundSynth& s) { s.Tone(0, 0.1, Note(5), Wave::Saw, 0.5f).Tone(0.12, 0.18, Note(11), Wave::Saw, 0.5f); }},
        {"enemyDeath", 0.45, [](SoundSynth& s) { s.Sweep(0, 0.45, 500, 60, Wave::Square, 0.5f, 4); }},
        {"enemyHop", 0.12, [](SoundSynth& s) { s.Sweep(0, 0.12, 150, 300, Wave::Triangle, 0.6f); }},
        {"incomingBlockLaunch", 0.3, [](SoundSynth& s) { s.Noise(0, 0.3, 0.5f, 0.6f).Sweep(0, 0.3, 200, 700, Wave::Sine, 0.3f); }},
        {"incomingBlockLand", 0.25, [](SoundSynth& s) { s.Tone(0, 0.25, 55, Wave::Sine, 0.8f, 14).Noise(0, 0.08, 0.4f, 0.3f, 30); }},
        {"keyPickup", 0.45, [](SoundSynth& s) { s.Tone(0, 0.1, Note(12), Wave::Triangle, 0.5f).Tone(0.1, 0.1, Note(16), Wave::Triangle, 0.5f).Tone(0.2, 0.25, Note(19), Wave::Triangle, 0.5f, 6); }},
        {"critterCollect", 0.6, [](SoundSynth& s) { s.Chord(0, 0.6, {Note(12), Note(16), Note(19), Note(24)}, Wave::Square, 0.6f, 4); }},
        {"playerButtSlam", 0.4, [](SoundSynth& s) { s.Sweep(0, 0.4, 120, 35, Wave::Sine, 0.9f, 5).Noise(0, 0.15, 0.5f, 0.35f, 15); }},
        {"playerDeath", 0.7, [](SoundSynth& s) { s.Sweep(0, 0.7, 700, 90, Wave::Square, 0.5f, 2); }},
        {"playerJump1", 0.14, [](SoundSynth& s) { s.Sweep(0, 0.14, 260, 520, Wave::Square, 0.35f); }},
        {"playerJump2", 0.14, [](SoundSynth& s) { s.Sweep(0, 0.14, 290, 580, Wave::Square, 0.35f); }},
        {"playerJump3", 0.14, [](SoundSynth& s) { s.Sweep(0, 0.14, 240, 470, Wave::Triangle, 0.45f); }},
        {"playerSlide", 0.35, [](SoundSynth& s) { s.Noise(0, 0.35, 0.5f, 0.7f, 3); }},
        {"playerProjectileHit", 0.25, [](SoundSynth& s) { s.Noise(0, 0.25, 0.7f, 0.6f, 12).Tone(0, 0.2, 180, Wave::Saw, 0.4f, 12); }},
        {"playerShieldHit", 0.4, [](SoundSynth& s) { s.Chord(0, 0.4, {800, 1210}, Wave::Triangle, 0.6f, 7); }},
        {"secretRoomReached", 1.0, [](SoundSynth& s) { s.Chord(0, 0.5, {Note(0), Note(4), Note(7)}, Wave::Triangle, 0.5f).Chord(0.5, 0.5, {Note(5), Note(9), Note(12)}, Wave::Triangle, 0.5f, 3); }},
        {"portalStart", 0.6, [](SoundSynth& s) { s.Sweep(0, 0.6, 220, 1760, Wave::Triangle, 0.5f).Noise(0, 0.3, 0.2f, 0.9f, 8); }},
        {"portalLoop", 1.0, [](SoundSynth& s) { s.Chord(0, 1.0, {Note(0), Note(7), Note(12)}, Wave::Sine, 0.35f).Noise(0, 1.0, 0.08f, 0.9f); }},
        {"portalEnd", 0.7, [](SoundSynth& s) { s.Sweep(0, 0.5, 1760, 220, Wave::Triangle, 0.5f).Chord(0.3, 0.4, {Note(12), Note(16), Note(19)}, Wave::Sine, 0.4f, 5); }},
        {"phaseBlockIn", 0.3, [](SoundSynth& s) { s.Sweep(0, 0.3, 300, 900, Wave::Sine, 0.6f); }},
        {"phaseBlockOut", 0.3, [](SoundSynth& s) { s.Sweep(0, 0.3, 900, 300, Wave::Sine, 0.6f); }},
        {"brittleBlockCrumble", 0.5, [](SoundSynth& s) { s.Noise(0, 0.5, 0.7f, 0.15f, 5).Noise(0.1, 0.2, 0.3f, 0.7f, 15); }},
        {"brittleBlockReform", 0.4, [](SoundSynth& s) { s.Sweep(0, 0.4, 150, 450, Wave::Triangle, 0.5f).Noise(0, 0.4, 0.1f, 0.4f); }},
        {"spinnerTurretIdle", 0.5, [](SoundSynth& s) { s.Tone(0, 0.5, 110, Wave::Triangle, 0.4f).Tone(0, 0.5, 113, Wave::Triangle, 0.4f); }},
        {"resultsScoreTick", 0.05, [](SoundSynth& s) { s.Tone(0, 0.05, 1000, Wave::Square, 0.4f); }},
        {"resultsWhoosh", 0.4, [](SoundSynth& s) { s.Noise(0, 0.4, 0.6f, 0.5f).Sweep(0, 0.4, 200, 900, Wave::Sine, 0.15f); }},
        {"resultsNotifPop1", 0.12, [](SoundSynth& s) { s.Sweep(0, 0.12, 500, 1000, Wave::Sine, 0.7f); }},
        {"resultsNotifPop2", 0.18, [](SoundSynth& s) { s.Sweep(0, 0.18, 900, 1600, Wave::Sine, 0.6f, 6); }},
        {"button_forward", 0.1, [](SoundSynth& s) { s.Tone(0, 0.05, Note(12), Wave::Triangle, 0.6f).Tone(0.05, 0.05, Note(19), Wave::Triangle, 0.6f); }},
        {"button_backward", 0.1, [](SoundSynth& s) { s.Tone(0, 0.05, Note(19), Wave::Triangle, 0.6f).Tone(0.05, 0.05, Note(12), Wave::Triangle, 0.6f); }},
    };
    return recipes;
}

// A loop of bass and arpeggio over a four-chord walk; its length is whole beats, so it repeats seamlessly.
struct LoopStyle {
    int root;                  // semitones from A4
    std::array<int, 7> scale;  // semitones of the mode
    // Beats per minute; a beat lasts 60 / bpm seconds, so 120 would give 0.5 s.
    double bpm;
    Wave lead;
    float leadVolume;
};

// Writes the given number of beats from time 0, so the synth must be beats * 60 / bpm seconds
// long. The count should be even: bass notes start on even beats and last 1.9 beats, so with an
// odd count the last one would run past the end.
void WriteLoop(SoundSynth& s, const LoopStyle& style, int beats) {
    const double beat = 60.0 / style.bpm;
    static constexpr std::array<int, 4> kWalk = {0, 5, 3, 4};
    for (int b = 0; b < beats; ++b) {
        // The walk moves on every four beats, so 16 beats visit degrees 0, 5, 3 and 4 once each,
        // while 8 beats reach only 0 and 5.
        const int degree = kWalk[static_cast<std::size_t>((b / 4) % 4)];
        // Turns a scale degree, counted from 0, into semitones from A4, going up an octave for
        // every seven degrees. Degree 9 in kMajor is scale[2] + 12, so 16 above the root. The
        // degree must not be negative, or the index would leave the scale.
        const auto step = [&](int d) {
            return style.root + style.scale[static_cast<std::size_t>(d % 7)] + 12 * (d / 7);
        };
        const double at = b * beat;
        if (b % 2 == 0) {
            // Two octaves below the walk's degree. At 1.9 beats it stops just before the next bass
            // note, and the last one stops just before the loop point.
            s.Tone(at, beat * 1.9, Note(step(degree) - 24), Wave::Triangle, 0.45f, 1.5f);
        }
        // b % 3 picks the degree itself, the one two above or the one four above. The cycle of
        // three runs against the four-beat groups, so the figure shifts from group to group: beats
        // 0 to 3 add 0, 2, 4, 0 and beats 4 to 7 add 2, 4, 0, 2.
        s.Tone(at, beat * 0.45, Note(step(degree + 2 * (b % 3))), style.lead, style.leadVolume, 5.0f);
        // The off-beat answer, quieter at 0.7 of the lead volume. It ends 0.95 of the way through
        // the beat, so even the last beat stays inside the clip.
        s.Tone(at + beat / 2, beat * 0.45, Note(step(degree + 4)), style.lead, style.leadVolume * 0.7f, 5.0f);
    }
}

// Semitones above the root, rising from 0 and staying below 12, so that WriteLoop can add whole
// octaves. Each mode needs exactly seven entries because the degrees wrap at 7.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
// Differs from kMinor only in the sixth degree, 9 instead of 8.
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
// Differs from kMinor only in the second degree, 1 instead of 2.
constexpr std::array<int, 7> kPhrygian = {0, 1, 3, 5, 7, 8, 10};

// What sets one environment apart in sound: the loop style, whose root also pitches the stings,
// and the volume stored beside its turret shot.
struct EnvironmentSound {
    Environment environment;
    LoopStyle style;
    float turretVolume;
};

const std::array<EnvironmentSound, 4>& EnvironmentSounds() {
    static const std::array<EnvironmentSound, 4> sounds = {{
        {Environment::Desert, {-2, kPhrygian, 112, Wave::Saw, 0.22f}, 0.8f},
        {Environment::Forest, {3, kMajor, 124, Wave::Triangle, 0.3f}, 0.7f},
        {Environment::Underground, {-5, kMinor, 100, Wave::Square, 0.18f}, 0.9f},
        {Environment::Secret, {0, kDorian, 132, Wave::Sine, 0.3f}, 0.7f},
    }};
    return sounds;
}

// Used both when the clips are registered and when GameSoundNames lists them, so the two spellings
// agree.
std::string EnvironmentClipName(Environment environment, std::string_view part) {
    return engine::Format("{0}{1}", ToString(environment), part);
}

// The clip must not be null, since its name forms the key. The "Audio/" prefix and the AudioClip
// type have to match what GameSound loads.
void Register(const engine::AudioClipRef& clip) {
    engine::Resources::Register<engine::AudioClip>("Audio/" + clip->name(), clip);
}

engine::AudioClipRef Make(std::string_view name, double seconds, const Recipe& recipe) {
    SoundSynth synth(seconds);
    // The recipe runs to its end inside this call and is not kept, which is why callers may pass
    // lambdas that capture their locals by reference.
    recipe(synth);
    // The name is copied into the clip, so a view of a temporary string, as
    // RegisterEnvironmentSounds passes, is enough.
    auto clip = synth.Build(std::string(name));
    Register(clip);
    return clip;
}

// Makes the six clips of one environment from its style and stores them in a record under the
// environment's path. Each clip is also registered under its own name by Make.
void RegisterEnvironmentSounds(const EnvironmentSound& sound) {
    const LoopStyle& style = sound.style;
    const double beat = 60.0 / style.bpm;
    const auto name = [&](std::string_view part) { return EnvironmentClipName(sound.environment, part); };
    auto record = std::make_shared<EnvironmentAudio>();
    // The length and the beat count must use the same 16: at Desert's 112 bpm that is 16 * 0.536,
    // about 8.57 s.
    record->GameplayMusic = Make(name("GameplayMusic"), 16 * beat, [&](SoundSynth& s) { WriteLoop(s, style, 16); });
    LoopStyle calm = style;
    // Results music is the same tune at three quarters of the speed with a sine lead. Desert drops
    // from 112 to 84 bpm, and the clip length below is computed from the calm tempo, giving 8
    // beats in about 5.71 s.
    calm.bpm = style.bpm * 0.75;
    calm.lead = Wave::Sine;
    record->ResultsMusic = Make(name("ResultsMusic"), 8 * 60.0 / calm.bpm, [&](SoundSynth& s) { WriteLoop(s, calm, 8); });
    record->DeathSting = Make(name("DeathSting"), 1.2, [&](SoundSynth& s) {
        // Root, +3 and +6 stack two minor thirds, a diminished chord whatever the environment's
        // mode.
        s.Chord(0, 1.2, {Note(style.root), Note(style.root + 3), Note(style.root + 6)}, Wave::Saw, 0.5f, 2);
    });
    record->HighScoreSting = Make(name("HighScoreSting"), 1.2, [&](SoundSynth& s) {
        // Two notes for 0.4 s, then the full chord for 0.8 s, which together fill the 1.2 s. The
        // intervals are major in every environment and start an octave above the root.
        s.Chord(0, 0.4, {Note(style.root + 12), Note(style.root + 16)}, Wave::Square, 0.4f)
            .Chord(0.4, 0.8, {Note(style.root + 12), Note(style.root + 16), Note(style.root + 19), Note(style.root + 24)},
                   Wave::Square, 0.5f, 2);
    });
    record->Ambience = Make(name("Ambience"), 4.0, [&](SoundSynth& s) {
        // The last argument grows by 0.05 with the enum value, so a value of 2 gives 0.15.
        // Reordering Environment would change how the ambiences sound.
        s.Noise(0, 4.0, 0.12f, 0.05f + 0.05f * static_cast<float>(static_cast<int>(sound.environment)));
    });
    record->TurretOneShot = Make(name("TurretShot"), 0.3, [&](SoundSynth& s) {
        // The starting pitch rises by 150 with each enum value, so a value of 2 sweeps from 1200
        // down to 150.
        s.Sweep(0, 0.3, 900 + 150.0 * static_cast<int>(sound.environment), 150, Wave::Square, 0.6f, 8);
    });
    record->TurretOneShotVolume = sound.turretVolume;
    engine::Resources::Register(EnvironmentAudio::PathFor(sound.environment), record);
}

// Outside runs: the title and hub intros lead exactly into their loops, which start that long after them.
void RegisterScreenMusic() {
    // At 115.2 bpm 16 beats last 8.333 s, the same as the intro, so the intro's four bars keep the
    // loop's tempo at four beats each.
    const LoopStyle title{0, kMajor, 115.2, Wave::Triangle, 0.3f};
    Make("titleIntro", 8.333333, [&](SoundSynth& s) {
        for (int bar = 0; bar < 4; ++bar) {
            // Raises the chord bar by bar by 0, 5, 7 and 12 semitones, so the last bar is the
            // first one an octave up.
            const int lift = std::array{0, 5, 7, 12}[static_cast<std::size_t>(bar)];
            s.Chord(bar * 8.333333 / 4, 8.333333 / 4, {Note(lift - 12), Note(lift - 8), Note(lift - 5)}, Wave::Sine, 0.5f, 0.4f);
        }
    });
    Make("titleLoop", 16 * 60.0 / title.bpm, [&](SoundSynth& s) { WriteLoop(s, title, 16); });
    const LoopStyle hub{2, kMajor, 108, Wave::Square, 0.18f};
    // 6.667 s is 12 beats at the hub's 108 bpm. The sweep climbs one octave over the whole intro,
    // and halfway through the major chord on the hub's root of 2 joins it, preparing the key of
    // the loop.
    Make("hubIntro", 6.6666665, [&](SoundSynth& s) {
        s.Sweep(0, 6.6666665, Note(-14), Note(-2), Wave::Triangle, 0.4f)
            .Chord(3.3333333, 3.3333333, {Note(2), Note(6), Note(9)}, Wave::Sine, 0.4f, 0.5f);
    });
    Make("hubLoop", 16 * 60.0 / hub.bpm, [&](SoundSynth& s) { WriteLoop(s, hub, 16); });
    Make("hubAmbience", 4.0, [](SoundSynth& s) { s.Noise(0, 4.0, 0.1f, 0.08f); });
    const LoopStyle credits{-3, kDorian, 96, Wave::Sine, 0.3f};
    Make("creditsMusic", 16 * 60.0 / credits.bpm, [&](SoundSynth& s) { WriteLoop(s, credits, 16); });
    const LoopStyle secret{7, kDorian, 140, Wave::Triangle, 0.25f};
    Make("secretRoomMusic", 16 * 60.0 / secret.bpm, [&](SoundSynth& s) { WriteLoop(s, secret, 16); });
}

} // namespace

// Synthesises all clips during the call. The three groups do not depend on each other, but lookups
// by name need the whole call to have finished.
void RegisterGameSounds() {
    for (const auto& recipe : EffectRecipes()) {
        Make(recipe.name, recipe.seconds, recipe.recipe);
    }
    for (const auto& sound : EnvironmentSounds()) {
        RegisterEnvironmentSounds(sound);
    }
    RegisterScreenMusic();
}

// Finds a clip by the bare name used in the tables and adds the prefix under which Register stored
// it.
engine::AudioClipRef GameSound(std::string_view name) {
    return engine::Resources::Load<engine::AudioClip>("Audio/" + std::string(name));
}

std::vector<std::string_view> GameSoundNames() {
    // Static because the returned views point into these strings. The vector is filled once and
    // not changed afterwards, so the views stay valid after the function returns.
    static const std::vector<std::string> environmentNames = [] {
        std::vector<std::string> names;
        for (const auto& sound : EnvironmentSounds()) {
            // Repeats the parts made in RegisterEnvironmentSounds, so a clip added there must be
            // added here too. Six parts for four environments make 24 names.
            for (const char* part : {"GameplayMusic", "ResultsMusic", "DeathSting", "HighScoreSting", "Ambience",
                                     "TurretShot"}) {
                names.push_back(EnvironmentClipName(sound.environment, part));
            }
        }
        return names;
    }();
    std::vector<std::string_view> names;
    for (const auto& recipe : EffectRecipes()) {
        names.push_back(recipe.name);
    }
    names.insert(names.end(), environmentNames.begin(), environmentNames.end());
    // Repeats the names made in RegisterScreenMusic; the two lists must be kept in step by hand.
    for (std::string_view screen : {"titleIntro", "titleLoop", "hubIntro", "hubLoop", "hubAmbience", "creditsMusic",
                                    "secretRoomMusic"}) {
        names.push_back(screen);
    }
    return names;
}

// The names are plain strings matched at run time, so renaming a recipe without changing its line
// here still compiles but asks for a clip that was not registered.
void AssignGameplaySounds(QZubAudioManager& a) {
    a.secretRoomMusic = GameSound("secretRoomMusic");
    a.blockBreakSFX = GameSound("blockBreak");
    a.crateBreakSFX = GameSound("crateBreak");
    a.crateMultiBurstSFX = GameSound("crateMultiBurst");
    a.coinPickupSFX = GameSound("coinPickup");
    a.critterAlertSFX = GameSound("critterAlert");
    a.mantisLoopSFX = GameSound("mantisLoop");
    a.zapkinLoopSFX = GameSound("zapkinLoop");
    a.zapkinDisableSFX = GameSound("zapkinDisable");
    a.shatterflameExplodeSFX = GameSound("shatterflameExplode");
    // A list of variants instead of a single clip; playerJumpSFX below has three.
    a.crystalHitSFX = {GameSound("crystalHit1"), GameSound("crystalHit2")};
    a.doorOpenSFX = GameSound("doorOpen");
    a.doorLockedSFX = GameSound("doorLocked");
    a.elevatorRiseSFX = GameSound("elevatorRise");
    a.elevatorStopSFX = GameSound("elevatorStop");
    a.enemyAlertSFX = GameSound("enemyAlert");
    a.enemyDeathSFX = GameSound("enemyDeath");
    a.enemyHopSFX = GameSound("enemyHop");
    a.incomingBlockLaunchSFX = GameSound("incomingBlockLaunch");
    a.incomingBlockLandSFX = GameSound("incomingBlockLand");
    a.keyPickupSFX = GameSound("keyPickup");
    a.critterCollectSFX = GameSound("critterCollect");
    a.playerButtSlamSFX = GameSound("playerButtSlam");
    a.playerDeathSFX = GameSound("playerDeath");
    a.playerJumpSFX = {GameSound("playerJump1"), GameSound("playerJump2"), GameSound("playerJump3")};
    a.playerSlideSFX = GameSound("playerSlide");
    a.playerProjectileHitSFX = GameSound("playerProjectileHit");
    a.playerShieldHitSFX = GameSound("playerShieldHit");
    a.secretRoomReachedSFX = GameSound("secretRoomReached");
    a.phaseBlockIn = GameSound("phaseBlockIn");
    a.phaseBlockOut = GameSound("phaseBlockOut");
    a.brittleBlockCrumble = GameSound("brittleBlockCrumble");
    a.brittleBlockReform = GameSound("brittleBlockReform");
    a.spinnerTurretIdle = GameSound("spinnerTurretIdle");
    a.resultsScoreTick = GameSound("resultsScoreTick");
    a.resultsWhoosh = GameSound("resultsWhoosh");
    a.resultsNotifPop1 = GameSound("resultsNotifPop1");
    a.resultsNotifPop2 = GameSound("resultsNotifPop2");
}

} // namespace game::content
