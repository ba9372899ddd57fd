#include "game/ui/hub/QUITemplates.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/feedback/QSkeletonEquipmentAttacherShop.h"
#include "game/ui/hub/QCritterId.h"

#include <algorithm>
#include <optional>
#include <string>

namespace game {

namespace {

std::optional<int> CharacterOf(const engine::GameObject& object) {
    if (auto* shop = object.GetComponentInChildren<QSkeletonEquipmentAttacherShop>(true)) {
        return static_cast<int>(shop->Character());
    }
    return std::nullopt;
}

// Declaration position less one: DidoDaz is 0.
std::optional<int> CritterOf(const engine::GameObject& object) {
    if (auto* id = object.GetComponent<QCritterId>(); id != nullptr && id->Critter != Critter::None) {
        return static_cast<int>(id->Critter) - 1;
    }
    return std::nullopt;
}

// The templates placed by their value's position; a position held by none or by several stays empty.
template <class Key, class Name>
std::vector<engine::Ref<engine::GameObject>> ByValue(std::vector<engine::Ref<engine::GameObject>>& templates,
                                                     int count, Key key, Name name, const char* kind) {
    std::vector<std::pair<int, engine::Ref<engine::GameObject>>> keyed;
    for (const auto& held : templates) {
        const engine::GameObject* object = held.Get();
        const std::optional<int> at = object != nullptr ? key(*object) : std::nullopt;
        keyed.emplace_back(at.value_or(count), held);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    templates.clear();
    for (const auto& [at, held] : keyed) {
        templates.push_back(held);
    }
    std::vector<engine::Ref<engine::GameObject>> placed(static_cast<std::size_t>(count));
    std::vector<int> found(static_cast<std::size_t>(count), 0);
    for (const auto& [at, held] : keyed) {
        if (at >= 0 && at < count) {
            ++found[static_cast<std::size_t>(at)];
            placed[static_cast<std::size_t>(at)] = held;
        }
    }
    std::string problems;
    for (int at = 0; at < count; ++at) {
        const int times = found[static_cast<std::size_t>(at)];
        if (times == 1) {
            continue;
        }
        placed[static_cast<std::size_t>(at)] = nullptr;
        problems += engine::Format("{0}{1} ({2})", problems.empty() ? "" : ", ", name(at), times);
    }
    if (!problems.empty()) {
        engine::Log::Error(engine::Format(
            "Interface templates: these {0} values need exactly one template and get none: {1}", kind, problems));
    }
    return placed;
}

} // namespace

void QUITemplates::Awake() {
    instance = this;
    sortTemplates();
}

void QUITemplates::OnDestroy() {
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void QUITemplates::sortTemplates() {
    charactersByValue_ = ByValue(
        characterTemplates, PlayableCharacterCount, CharacterOf,
        [](int at) { return ToString(static_cast<PlayableCharacter>(at)); }, "character");
    crittersByValue_ = ByValue(
        critterTemplates, CritterCount - 1, CritterOf, [](int at) { return ToString(static_cast<Critter>(at + 1)); },
        "critter");
}

engine::GameObject* QUITemplates::GetCharacter(PlayableCharacter character) {
    const QUITemplates* registry = instance.Get();
    const auto at = static_cast<std::size_t>(character);
    if (registry == nullptr || at >= registry->charactersByValue_.size()) {
        return nullptr;
    }
    return registry->charactersByValue_[at].Get();
}

engine::GameObject* QUITemplates::GetCritter(Critter critter) {
    const QUITemplates* registry = instance.Get();
    if (registry == nullptr || critter == Critter::None) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(static_cast<int>(critter) - 1);
    if (at >= registry->crittersByValue_.size()) {
        return nullptr;
    }
    return registry->crittersByValue_[at].Get();
}

} // namespace game
