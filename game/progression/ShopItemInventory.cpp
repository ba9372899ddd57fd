#include "game/progression/ShopItemInventory.h"

#include <string_view>

namespace game {

namespace {

template <class E> std::string Term(std::string_view group, E value) {
    return std::string(group) + std::string(ToString(value));
}

std::vector<ShopItem> MakeStorefronts() {
    std::vector<ShopItem> items;
    for (int i = 0; i < ShopCount; ++i) {
        const auto shop = static_cast<Shop>(i);
        const std::string name = Term("Shop/Shop.", shop);
        items.emplace_back(name, name + "_Desc", 0, false, shop, std::vector<std::string>{});
    }
    return items;
}

std::vector<ShopItem> MakeCharacters() {
    using C = PlayableCharacter;
    struct Row {
        C value;
        std::int32_t cost;
        bool locked;
    };
    const Row rows[] = {
        {C::Tuskar, 0, false},
        {C::Thornel, 200, false},
        {C::Pipwick, 200, false},
        {C::Mirrow, 300, false},
        {C::Brinel, 300, false},
        {C::Zell, 300, false},
        {C::Rondo, 400, false},
        {C::Dashel, 400, false},
        {C::Vorn, 400, false},
        {C::Kestrel, 400, false},
        {C::TuskarWrestler, 500, false},
        {C::ThornelVarsity, 500, false},
        {C::PipwickNinja, 500, false},
        {C::MirrowPirate, 500, false},
        {C::BrinelMinuteman, 500, false},
        {C::ZellLumberjack, 500, false},
        {C::ZellGlam, 750, false},
        {C::RondoSwim, 750, false},
        {C::DashelIceSkater, 750, false},
        {C::VornSkater, 750, false},
        {C::KestrelKnight, 750, false},
        {C::TuskarFlux, 1000, true},
        {C::ThornelFlux, 1000, true},
        {C::PipwickFlux, 1000, true},
        {C::MirrowFlux, 1000, true},
        {C::BrinelFlux, 1000, true},
        {C::RondoFlux, 1000, true},
        {C::DashelFlux, 1500, true},
        {C::VornFlux, 1500, true},
        {C::KestrelFlux, 1500, true},
    };
    std::vector<ShopItem> items;
    for (const auto& row : rows) {
        items.emplace_back(Term("ShopItem/PlayableCharacter.", row.value), "", row.cost, row.locked,
                           row.value, std::vector<std::string>{});
    }
    return items;
}

std::vector<ShopItem> MakeHats() {
    using H = Hat;
    struct Row {
        H value;
        std::int32_t cost;
        bool locked;
    };
    const Row rows[] = {
        {H::Sailor, 150, false},     {H::KnightHelmet, 150, false}, {H::BatWings, 150, false},
        {H::Dreds, 150, false},      {H::Squid, 150, false},        {H::Umbrella, 250, false},
        {H::ArmyHelmet, 250, false}, {H::BlueHat, 250, false},      {H::CoinCollector, 250, false},
        {H::Lulo, 250, false},       {H::Wizard, 250, false},       {H::Leprechaun, 250, false},
        {H::Hotdog, 250, false},     {H::FlowerCrown, 250, false},  {H::Fox, 250, false},
        {H::GreenSkull, 500, true},  {H::BullHorns, 500, true},     {H::Pirate3Point, 500, true},
        {H::GoldBars, 500, true},    {H::FutureCar, 500, true},     {H::RainbowStovepipe, 500, true},
        {H::Sinamay, 500, true},     {H::Narwhal, 500, true},       {H::GhostPepperPopper, 500, true},
        {H::AnglerFish, 500, true},  {H::Corn, 500, true},          {H::Snarf, 750, true},
        {H::Grinlo, 750, true},      {H::Pembrook, 750, true},      {H::Wobbo, 750, true},
    };
    std::vector<ShopItem> items;
    for (const auto& row : rows) {
        items.emplace_back(Term("ShopItem/Hat.", row.value), "", row.cost, row.locked, row.value,
                           std::vector<std::string>{});
    }
    return items;
}

std::vector<ShopItem> MakeCritters() {
    using C = Critter;
    struct Row {
        C value;
        bool locked;
        std::vector<std::string> params;
    };
    const Row rows[] = {
        {C::Mantis, false, {}},    {C::InkEye, false, {}},    {C::Minotaur, false, {"3"}},
        {C::Aggrobear, false, {}}, {C::Blocky, false, {}},    {C::GrumpyBall, true, {}},
        {C::Crystalax, true, {}},  {C::DidoDaz, true, {"3"}}, {C::Shatterflame, true, {}},
        {C::Zudododed, true, {}},
    };
    std::vector<ShopItem> items;
    for (const auto& row : rows) {
        const std::string name = Term("ShopItem/Critter.", row.value);
        // Critters are caught, not sold: the cost is never read.
        items.emplace_back(name, name + "_Desc", 0, row.locked, row.value, row.params);
    }
    return items;
}

std::vector<ShopItem> MakeTreasures() {
    using T = Treasure;
    const T order[] = {T::TitaniumHammer, T::ElevatorPass, T::GraphicsWrench, T::ChestOHats,
                       T::Strongbox,      T::KeyRing,      T::CritterCodex,   T::DeliverySlip,
                       T::SlimeMoon,      T::GlitchChip,   T::EnergyDeflector};
    std::vector<ShopItem> items;
    for (const auto value : order) {
        const std::string name = Term("ShopItem/Treasure.", value);
        items.emplace_back(name, name + "_Desc", 0, false, value, std::vector<std::string>{});
    }
    return items;
}

struct Catalogue {
    std::vector<ShopItem> storefronts = MakeStorefronts();
    std::vector<ShopItem> characters = MakeCharacters();
    std::vector<ShopItem> hats = MakeHats();
    std::vector<ShopItem> critters = MakeCritters();
    std::vector<ShopItem> treasures = MakeTreasures();
};

const Catalogue& TheCatalogue() {
    static const Catalogue catalogue;
    return catalogue;
}

template <class E> const ShopItem* Find(std::span<const ShopItem> items, E value) {
    for (const auto& item : items) {
        if (const auto* held = std::get_if<E>(&item.MetaData); held != nullptr && *held == value) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

std::span<const ShopItem> ShopItemInventory::Storefronts() {
    return TheCatalogue().storefronts;
}
std::span<const ShopItem> ShopItemInventory::Characters() {
    return TheCatalogue().characters;
}
std::span<const ShopItem> ShopItemInventory::Hats() {
    return TheCatalogue().hats;
}
std::span<const ShopItem> ShopItemInventory::Critters() {
    return TheCatalogue().critters;
}
std::span<const ShopItem> ShopItemInventory::Treasures() {
    return TheCatalogue().treasures;
}

const ShopItem* ShopItemInventory::GetCharacter(PlayableCharacter character) {
    return Find(Characters(), character);
}
const ShopItem* ShopItemInventory::GetHat(Hat hat) {
    return Find(Hats(), hat);
}
const ShopItem* ShopItemInventory::GetCritter(Critter critter) {
    return Find(Critters(), critter);
}
const ShopItem* ShopItemInventory::GetTreasure(Treasure treasure) {
    return Find(Treasures(), treasure);
}

} // namespace game
