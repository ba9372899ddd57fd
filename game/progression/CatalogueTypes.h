#pragma once

#include "game/framework/EnumValues.h"

#include <array>
#include <optional>
#include <string_view>

// The catalogue enumerations: their numeric values are stored in the profile record and must not change.
namespace game {

enum class PlayableCharacter {
    Tuskar = 0,
    TuskarFlux = 1,
    TuskarWrestler = 2,
    Vorn = 3,
    VornFlux = 4,
    VornSkater = 5,
    Zell = 6,
    ZellGlam = 7,
    Mirrow = 8,
    MirrowFlux = 9,
    MirrowPirate = 10,
    Rondo = 11,
    Kestrel = 12,
    Pipwick = 13,
    Brinel = 14,
    Thornel = 15,
    Dashel = 16,
    RondoFlux = 17,
    RondoSwim = 18,
    KestrelFlux = 19,
    KestrelKnight = 20,
    PipwickFlux = 21,
    PipwickNinja = 22,
    BrinelFlux = 23,
    BrinelMinuteman = 24,
    ZellLumberjack = 25,
    ThornelFlux = 26,
    ThornelVarsity = 27,
    DashelFlux = 28,
    DashelIceSkater = 29,
};
inline constexpr int PlayableCharacterCount = 30;
std::string_view ToString(PlayableCharacter value);
// Parses an enum name as written in the code; none for an unknown name.
std::optional<PlayableCharacter> ParsePlayableCharacter(std::string_view name);

enum class Hat {
    None = 0,
    AnglerFish = 1,
    ArmyHelmet = 2,
    BlueHat = 3,
    CoinCollector = 4,
    Corn = 5,
    Fox = 6,
    GoldBars = 7,
    GreenSkull = 8,
    Lulo = 9,
    Dreds = 10,
    Sailor = 11,
    Pembrook = 12,
    Squid = 13,
    Snarf = 14,
    Grinlo = 15,
    BatWings = 16,
    BullHorns = 17,
    FlowerCrown = 18,
    FutureCar = 19,
    GhostPepperPopper = 20,
    Hotdog = 21,
    KnightHelmet = 22,
    Leprechaun = 23,
    Narwhal = 24,
    Pirate3Point = 25,
    RainbowStovepipe = 26,
    Sinamay = 27,
    Umbrella = 28,
    Wizard = 29,
    Wobbo = 30,
};
inline constexpr int HatCount = 31;
std::string_view ToString(Hat value);
// Parses an enum name as written in the code; none for an unknown name.
std::optional<Hat> ParseHat(std::string_view name);

enum class Critter {
    None = 0,
    DidoDaz = 1,
    GrumpyBall = 2,
    Minotaur = 3,
    Mantis = 4,
    InkEye = 5,
    Blocky = 6,
    Zudododed = 7,
    Crystalax = 8,
    Shatterflame = 9,
    Aggrobear = 10,
};
inline constexpr int CritterCount = 11;
std::string_view ToString(Critter value);
// Parses an enum name as written in the code; none for an unknown name.
std::optional<Critter> ParseCritter(std::string_view name);

enum class Treasure {
    TitaniumHammer = 0,
    ElevatorPass = 1,
    GraphicsWrench = 2,
    KeyRing = 3,
    ChestOHats = 4,
    Strongbox = 5,
    CritterCodex = 6,
    DeliverySlip = 7,
    SlimeMoon = 8,
    GlitchChip = 9,
    EnergyDeflector = 10,
};
inline constexpr int TreasureCount = 11;
std::string_view ToString(Treasure value);
// Parses an enum name as written in the code; none for an unknown name.
std::optional<Treasure> ParseTreasure(std::string_view name);

enum class Shop {
    Characters = 0,
    Haberdashery = 1,
    CritterMaster = 2,
    TreasureTrove = 3,
    Library = 4,
};
inline constexpr int ShopCount = 5;
std::string_view ToString(Shop value);
// Parses an enum name as written in the code; none for an unknown name.
std::optional<Shop> ParseShop(std::string_view name);

template <>
struct EnumValues<PlayableCharacter> : CountingEnumValues<PlayableCharacter, PlayableCharacterCount> {
    static constexpr std::string_view Name = "PlayableCharacter";
};
template <> struct EnumValues<Hat> : CountingEnumValues<Hat, HatCount> {
    static constexpr std::string_view Name = "Hat";
};
template <> struct EnumValues<Critter> : CountingEnumValues<Critter, CritterCount> {
    static constexpr std::string_view Name = "Critter";
};
template <> struct EnumValues<Treasure> : CountingEnumValues<Treasure, TreasureCount> {
    static constexpr std::string_view Name = "Treasure";
};
template <> struct EnumValues<Shop> : CountingEnumValues<Shop, ShopCount> {
    static constexpr std::string_view Name = "Shop";
};

} // namespace game
