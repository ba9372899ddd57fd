#include "game/content/HubContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/feedback/SoundSynth.h"
#include "game/progression/CatalogueTypes.h"
#include "game/ui/hub/QHUBScrollArea.h"

#include <functional>
#include <memory>
#include <string>

namespace game::content {

namespace {

// A burst that grows and fades away, then removes itself.
class HubBurst : public engine::Component {
public:
    void Start() override {
        auto* image = GetComponent<engine::Image>();
        if (image == nullptr) {
            engine::Destroy(gameObject());
            return;
        }
        engine::tween::DOScale(transform(), 2.5f, 0.5f).SetEase(engine::tween::Ease::OutQuad);
        const engine::Ref<engine::GameObject> self(gameObject());
        engine::tween::DOFade(*image, 0.0f, 0.5f).OnComplete([self] {
            if (self) {
                engine::Destroy(*self);
            }
        });
    }
};

engine::Color Hue(float hue, float saturation, float value) {
    const float h = hue * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - static_cast<float>(static_cast<int>(h));
    const float p = value * (1 - saturation);
    const float q = value * (1 - saturation * f);
    const float t = value * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: return {value, t, p};
    case 1: return {q, value, p};
    case 2: return {p, value, t};
    case 3: return {p, q, value};
    case 4: return {t, p, value};
    default: return {value, p, q};
    }
}

template <class E> std::vector<std::string> Names(int from, int count) {
    std::vector<std::string> names;
    for (int v = from; v < count; ++v) {
        names.emplace_back(ToString(static_cast<E>(v)));
    }
    return names;
}

// Each kind in its own shape; the hue steps round the wheel so neighbours differ.
void RegisterIcons(const std::vector<std::string>& names, engine::SpriteShape shape, float size, float saturation) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (engine::SpriteCatalogue::Contains(names[i])) {
            continue;
        }
        const float hue = static_cast<float>(i) / static_cast<float>(names.size());
        engine::SpriteInfo info;
        info.size = {size, size};
        info.color = Hue(hue, saturation, 0.95f);
        info.shape = shape;
        engine::SpriteCatalogue::Register(names[i], info);
    }
}

void RegisterSprites() {
    RegisterIcons(CharacterIconNames(), engine::SpriteShape::Rectangle, 300, 0.55f);
    RegisterIcons(HatIconNames(), engine::SpriteShape::Circle, 180, 0.7f);
    RegisterIcons(CritterIconNames(), engine::SpriteShape::Circle, 220, 0.45f);
    RegisterIcons(TreasureIconNames(), engine::SpriteShape::Rectangle, 260, 0.35f);
    const auto plain = [](const char* name, engine::Color colour, engine::SpriteShape shape) {
        engine::SpriteInfo info;
        info.size = {100, 100};
        info.color = colour;
        info.shape = shape;
        engine::SpriteCatalogue::Register(name, info);
    };
    plain("Hub/Checkmark", engine::Color::FromBytes(90, 220, 110), engine::SpriteShape::Circle);
    plain("Hub/Burst", engine::Color::FromBytes(255, 240, 150), engine::SpriteShape::Circle);
    plain("Hub/SlotLocked", engine::Color::FromBytes(90, 80, 100), engine::SpriteShape::Rectangle);
    plain("Hub/SlotUnlocked", engine::Color::FromBytes(200, 190, 230), engine::SpriteShape::Rectangle);
}

void Sound(const char* name, double seconds, const std::function<void(SoundSynth&)>& recipe) {
    SoundSynth synth(seconds);
    recipe(synth);
    engine::Resources::Register("Audio/" + std::string(name), synth.Build(name));
}

void RegisterSounds() {
    Sound("hubShopChange", 0.3, [](SoundSynth& s) { s.Sweep(0, 0.3, 300, 900, Wave::Triangle, 0.5f).Noise(0, 0.3, 0.15f, 0.6f, 8); });
    Sound("hubScrollTick", 0.04, [](SoundSynth& s) { s.Tone(0, 0.04, 1800, Wave::Square, 0.3f, 40); });
    Sound("hubEquip", 0.3, [](SoundSynth& s) { s.Tone(0, 0.1, Note(7), Wave::Square, 0.4f).Tone(0.1, 0.2, Note(14), Wave::Square, 0.4f, 8); });
    Sound("hubUnequip", 0.3, [](SoundSynth& s) { s.Tone(0, 0.1, Note(14), Wave::Square, 0.4f).Tone(0.1, 0.2, Note(7), Wave::Square, 0.4f, 8); });
    Sound("hubPurchase", 0.6, [](SoundSynth& s) { s.Chord(0, 0.6, {Note(12), Note(16), Note(19)}, Wave::Triangle, 0.5f, 3).Noise(0, 0.1, 0.2f, 1.0f, 30); });
    Sound("hubRepair", 2.0, [](SoundSynth& s) { s.Noise(0, 2.0, 0.4f, 0.2f).Sweep(0, 2.0, 60, 200, Wave::Saw, 0.3f); });
    Sound("hubCollectBuildup", 1.0, [](SoundSynth& s) { s.Sweep(0, 1.0, 200, 1200, Wave::Sine, 0.5f).Noise(0, 1.0, 0.1f, 0.9f); });
    Sound("hubCollect", 0.8, [](SoundSynth& s) { s.Chord(0, 0.8, {Note(12), Note(19), Note(24), Note(28)}, Wave::Square, 0.45f, 3); });
}

engine::GameObject& ImageObject(engine::GameObject& root, const char* sprite, float size) {
    engine::RectTransform& rect = engine::EnsureRectTransform(root);
    rect.SetSizeDelta({size, size});
    engine::Image& image = root.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return root;
}

void RegisterTemplates() {
    engine::Resources::Register(HubEquippedMarkPath,
                                std::make_shared<engine::Template>("HubEquippedMark", [](engine::GameObject& root) {
                                    ImageObject(root, "Hub/Checkmark", 70).SetTag(QHUBScrollArea::EquippedIconTag);
                                }));
    for (const char* path : {HubPurchaseBurstPath, HubCollectBurstPath}) {
        engine::Resources::Register(path, std::make_shared<engine::Template>("HubBurst", [](engine::GameObject& root) {
                                        ImageObject(root, "Hub/Burst", 120).AddComponent<HubBurst>();
                                    }));
    }
}

} // namespace

std::vector<std::string> CharacterIconNames() {
    return Names<PlayableCharacter>(0, PlayableCharacterCount);
}
std::vector<std::string> HatIconNames() {
    return Names<Hat>(1, HatCount);
}
std::vector<std::string> CritterIconNames() {
    return Names<Critter>(1, CritterCount);
}
std::vector<std::string> TreasureIconNames() {
    return Names<Treasure>(0, TreasureCount);
}

void RegisterHubContent() {
    RegisterSprites();
    RegisterSounds();
    RegisterTemplates();
}

} // namespace game::content
