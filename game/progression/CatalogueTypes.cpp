#include "game/progression/CatalogueTypes.h"

#include "game/framework/EnumNames.h"

namespace game {

namespace {
constexpr auto kPlayableCharacterNames = NameTable<PlayableCharacterCount>(
    "Tuskar", "TuskarFlux", "TuskarWrestler", "Vorn", "VornFlux", "VornSkater", "Zell", "ZellGlam", "Mirrow",
    "MirrowFlux", "MirrowPirate", "Rondo", "Kestrel", "Pipwick", "Brinel", "Thornel", "Dashel", "RondoFlux",
    "RondoSwim", "KestrelFlux", "KestrelKnight", "PipwickFlux", "PipwickNinja", "BrinelFlux",
    "BrinelMinuteman", "ZellLumberjack", "ThornelFlux", "ThornelVarsity", "DashelFlux", "DashelIceSkater");
} // namespace
std::string_view ToString(PlayableCharacter value) {
    return NameOf(kPlayableCharacterNames, value);
}
std::optional<PlayableCharacter> ParsePlayableCharacter(std::string_view name) {
    return ParseName<PlayableCharacter>(kPlayableCharacterNames, name);
}

namespace {
constexpr auto kHatNames = NameTable<HatCount>(
    "None", "AnglerFish", "ArmyHelmet", "BlueHat", "CoinCollector", "Corn", "Fox", "GoldBars", "GreenSkull",
    "Lulo", "Dreds", "Sailor", "Pembrook", "Squid", "Snarf", "Grinlo", "BatWings", "BullHorns", "FlowerCrown",
    "FutureCar", "GhostPepperPopper", "Hotdog", "KnightHelmet", "Leprechaun", "Narwhal", "Pirate3Point",
    "RainbowStovepipe", "Sinamay", "Umbrella", "Wizard", "Wobbo");
} // namespace
std::string_view ToString(Hat value) {
    return NameOf(kHatNames, value);
}
std::optional<Hat> ParseHat(std::string_view name) {
    return ParseName<Hat>(kHatNames, name);
}

namespace {
constexpr auto kCritterNames =
    NameTable<CritterCount>("None", "DidoDaz", "GrumpyBall", "Minotaur", "Mantis", "InkEye", "Blocky",
                            "Zudododed", "Crystalax", "Shatterflame", "Aggrobear");
} // namespace
std::string_view ToString(Critter value) {
    return NameOf(kCritterNames, value);
}
std::optional<Critter> ParseCritter(std::string_view name) {
    return ParseName<Critter>(kCritterNames, name);
}

namespace {
constexpr auto kTreasureNames = NameTable<TreasureCount>(
    "TitaniumHammer", "ElevatorPass", "GraphicsWrench", "KeyRing", "ChestOHats", "Strongbox", "CritterCodex",
    "DeliverySlip", "SlimeMoon", "GlitchChip", "EnergyDeflector");
} // namespace
std::string_view ToString(Treasure value) {
    return NameOf(kTreasureNames, value);
}
std::optional<Treasure> ParseTreasure(std::string_view name) {
    return ParseName<Treasure>(kTreasureNames, name);
}

namespace {
constexpr auto kShopNames =
    NameTable<ShopCount>("Characters", "Haberdashery", "CritterMaster", "TreasureTrove", "Library");
} // namespace
std::string_view ToString(Shop value) {
    return NameOf(kShopNames, value);
}
std::optional<Shop> ParseShop(std::string_view name) {
    return ParseName<Shop>(kShopNames, name);
}

} // namespace game
