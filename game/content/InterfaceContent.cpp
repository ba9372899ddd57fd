/*
 * Registers what the interface draws and plays under fixed names: synthesised clips, flat-coloured
 * icon sprites and two burst templates. RegisterInterfaceContent runs the clip and sprite steps
 * first, then hands each burst template the name of a sprite already registered. When a burst
 * template is built it makes a ring of image pieces and adds the component that animates them and
 * finally destroys the whole object. The name helpers for character and hat icons are shared by
 * registration and by callers, so both sides form the same key.
 */
#include "game/content/InterfaceContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/feedback/SoundSynth.h"
#include "game/progression/CatalogueTypes.h"

#include <cmath>
#include <numbers>

namespace game::content {

namespace {

namespace tw = engine::tween;
using engine::Color;

// Flies its pieces out from the centre and fades them, on real time, then removes itself.
class UiBurst : public engine::Component {
public:
    // Seconds for both the flight and the fade; the removal waits for the same time, so the pieces
    // have landed and vanished by then.
    static constexpr float Time = 0.7f;
    static constexpr float Reach = 360.0f;

    void Start() override {
        const auto pieces = GetComponentsInChildren<engine::Image>();
        // The full circle is split evenly: 10 pieces give steps of 36 degrees. With no pieces the
        // divisor is 1, which avoids dividing by zero.
        const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(pieces.empty() ? 1 : pieces.size());
        float angle = 0;
        for (engine::Image* piece : pieces) {
            auto& rect = piece->rectTransform();
            tw::DOAnchorPos(rect, {std::cos(angle) * Reach, std::sin(angle) * Reach}, Time)
                .SetEase(tw::Ease::OutCubic)
                .SetIgnoreTimeScale(true);
            tw::DOFade(*piece, 0, Time).SetEase(tw::Ease::InQuad).SetIgnoreTimeScale(true);
            angle += step;
        }
        // The callback keeps this reference and tests it before destroying, in case the object has
        // gone before the interval ends.
        engine::Ref<engine::GameObject> self = &gameObject();
        tw::Sequence::Create().AppendInterval(Time).SetTarget(*this).SetIgnoreTimeScale(true).OnComplete([self] {
            if (self) {
                engine::Destroy(*self);
            }
        });
    }
};

void RegisterBurst(const char* path, const char* name, const char* sprite) {
    constexpr int Pieces = 10;
    // The lambda keeps the sprite pointer and not a copy of the text, and it runs later, when the
    // template is built. The name must therefore outlive the template; both callers pass string
    // constants.
    auto builder = [sprite](engine::GameObject& root) {
        engine::EnsureRectTransform(root).SetSizeDelta({0, 0});
        for (int i = 0; i < Pieces; ++i) {
            engine::GameObject& piece = engine::GameObject::Create("Piece", &root.transform());
            engine::EnsureRectTransform(piece).SetSizeDelta({70, 70});
            auto& image = piece.AddComponent<engine::Image>();
            image.SetSprite(sprite);
            // Keeps the flying pieces from catching touches meant for the controls beneath them.
            image.SetRaycastTarget(false);
        }
        // UiBurst collects its pieces from the children in Start, so they have to be in place by
        // then.
        root.AddComponent<UiBurst>();
    };
    engine::Resources::Register(path, std::make_shared<engine::Template>(name, builder));
}

// The synth is created with the clip's full length, so a recipe has to fit inside it. In
// rewardMedium the last note starts at 0.24 and lasts 0.36, which ends exactly at 0.6.
void RegisterClip(std::string_view name, double seconds, void (*recipe)(SoundSynth&)) {
    SoundSynth synth(seconds);
    recipe(synth);
    engine::Resources::Register<engine::AudioClip>("Audio/" + std::string(name), synth.Build(std::string(name)));
}

void RegisterWheelSounds() {
    RegisterClip("spinnerStart", 0.5, [](SoundSynth& s) {
        s.Sweep(0, 0.5, 200, 900, Wave::Triangle, 0.5f).Noise(0, 0.3, 0.2f, 0.6f, 6);
    });
    RegisterClip("spinnerTick", 0.04, [](SoundSynth& s) { s.Tone(0, 0.04, 1800, Wave::Square, 0.35f, 30); });
    RegisterClip("rewardSmall", 0.35, [](SoundSynth& s) {
        s.Tone(0, 0.12, Note(12), Wave::Triangle, 0.5f).Tone(0.12, 0.23, Note(16), Wave::Triangle, 0.5f, 6);
    });
    RegisterClip("rewardMedium", 0.6, [](SoundSynth& s) {
        s.Tone(0, 0.12, Note(12), Wave::Square, 0.35f)
            .Tone(0.12, 0.12, Note(16), Wave::Square, 0.35f)
            .Tone(0.24, 0.36, Note(19), Wave::Square, 0.35f, 5);
    });
    RegisterClip("rewardBig", 1.1, [](SoundSynth& s) {
        s.Chord(0, 0.3, {Note(12), Note(16)}, Wave::Square, 0.35f)
            .Chord(0.3, 0.8, {Note(12), Note(16), Note(19), Note(24)}, Wave::Square, 0.4f, 2)
            .Noise(0.3, 0.5, 0.1f, 1.0f, 6);
    });
}

void RegisterSprites() {
    using engine::SpriteCatalogue;
    using engine::SpriteShape;
    SpriteCatalogue::Register(NutIconSprite, {{120, 120}, Color::FromBytes(196, 140, 70), SpriteShape::Circle});
    SpriteCatalogue::Register("UI/Icons/Star", {{100, 100}, Color::FromBytes(255, 220, 80), SpriteShape::Circle});
    // Icons share one shape per kind, each tinted by its place in the catalogue so neighbours differ.
    for (int i = 0; i < PlayableCharacterCount; ++i) {
        // The fraction runs from 0 to just under 1, so red climbs from 0.4 towards 1.0 while green
        // falls from 0.8 towards 0.3. The cast comes first because a whole-number division would
        // give 0 for every icon.
        const float hue = static_cast<float>(i) / PlayableCharacterCount;
        SpriteCatalogue::Register(CharacterIconSprite(ToString(static_cast<PlayableCharacter>(i))),
                                  {{140, 160}, Color{0.4f + 0.6f * hue, 0.8f - 0.5f * hue, 0.5f, 1},
                                   SpriteShape::Rectangle});
    }
    // Starts at 1, so the hat with value 0 gets no icon.
    for (int i = 1; i < HatCount; ++i) {
        const float hue = static_cast<float>(i) / HatCount;
        SpriteCatalogue::Register(HatIconSprite(ToString(static_cast<Hat>(i))),
                                  {{150, 110}, Color{0.9f - 0.5f * hue, 0.4f + 0.5f * hue, 0.7f, 1},
                                   SpriteShape::Circle});
    }
}

} // namespace

std::string CharacterIconSprite(std::string_view character) {
    return "UI/Icons/Character/" + std::string(character);
}

std::string HatIconSprite(std::string_view hat) {
    return "UI/Icons/Hat/" + std::string(hat);
}

void RegisterInterfaceContent() {
    RegisterWheelSounds();
    RegisterSprites();
    RegisterBurst(NutBurstPath, "NutBurst", NutIconSprite);
    RegisterBurst(StarBurstPath, "StarBurst", "UI/Icons/Star");
}

} // namespace game::content
