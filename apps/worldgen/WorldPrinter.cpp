#include "apps/worldgen/WorldPrinter.h"

#include "game/framework/SeededRandom.h"
#include "game/world/TutorialWorld.h"
#include "game/world/WorldGeneration.h"

#include <nlohmann/json.hpp>

namespace worldgen {

namespace {

bool IsDefaultEmpty(const game::BlockData& cell) {
    const game::BlockMetaData& flags = cell.Meta();
    const bool noFlags = !flags.Entrance && !flags.Exit && !flags.Fluff && !flags.Bonus && !flags.ZigZag &&
                         !flags.Junction && !flags.Patch && !flags.PatchPath && !flags.DeadEnd &&
                         !flags.MineIncoming && !flags.TreasureItem && !flags.TreasureOutOfOrder &&
                         !flags.TreasureCrate;
    return cell.Type() == game::BlockType::Block && cell.SolidLayers() == 0 &&
           cell.Item() == game::BlockItem::None && cell.Breakable() && !cell.Top() && noFlags;
}

nlohmann::json Flags(const game::BlockMetaData& flags) {
    nlohmann::json list = nlohmann::json::array();
    const std::pair<bool, const char*> named[] = {{flags.Entrance, "Entrance"},
                                                  {flags.Exit, "Exit"},
                                                  {flags.Fluff, "Fluff"},
                                                  {flags.Bonus, "Bonus"},
                                                  {flags.ZigZag, "ZigZag"},
                                                  {flags.Junction, "Junction"},
                                                  {flags.Patch != nullptr, "Patch"},
                                                  {flags.PatchPath, "PatchPath"},
                                                  {flags.DeadEnd, "DeadEnd"},
                                                  {flags.MineIncoming, "MineIncoming"},
                                                  {flags.TreasureItem, "TreasureItem"},
                                                  {flags.TreasureOutOfOrder, "TreasureOutOfOrder"},
                                                  {flags.TreasureCrate, "TreasureCrate"}};
    for (const auto& [set, name] : named) {
        if (set) {
            list.push_back(name);
        }
    }
    return list;
}

nlohmann::json Cells(const game::BlockGrid& grid) {
    nlohmann::json cells = nlohmann::json::array();
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const game::BlockData& cell = grid.At(x, y);
            if (IsDefaultEmpty(cell)) {
                continue;
            }
            nlohmann::json entry{{"x", x},
                                 {"y", y},
                                 {"type", game::ToString(cell.Type())},
                                 {"item", game::ToString(cell.Item())},
                                 {"layers", cell.SolidLayers()},
                                 {"breakable", cell.Breakable()},
                                 {"top", cell.Top()}};
            nlohmann::json flags = Flags(cell.Meta());
            if (!flags.empty()) {
                entry["flags"] = std::move(flags);
            }
            cells.push_back(std::move(entry));
        }
    }
    return cells;
}

char CellChar(const game::BlockData& cell) {
    using game::BlockItem;
    using game::BlockType;
    switch (cell.Item()) {
    case BlockItem::Coin:
        return 'o';
    case BlockItem::SecretRoom:
    case BlockItem::SecretRoomKey:
        return 'k';
    case BlockItem::SecretRoomDoor:
        return 'D';
    case BlockItem::Elevator:
        return 'E';
    case BlockItem::Portal:
        return 'P';
    case BlockItem::CritterSpawn:
        return 'c';
    case BlockItem::None:
        break;
    }
    if (!cell.Solid()) {
        return cell.Meta().PatchPath ? ':' : '.';
    }
    switch (cell.Type()) {
    case BlockType::Crate:
        return 'C';
    case BlockType::BrittleBlock:
        return 'b';
    case BlockType::FourWayTurret:
        return 'T';
    case BlockType::SpinnerTurret:
        return 'S';
    case BlockType::Phase:
        return 'p';
    case BlockType::Mine:
        return 'M';
    case BlockType::Invisible:
        return '?';
    case BlockType::Block:
        break;
    }
    if (cell.SolidLayers() >= 3) {
        return '3';
    }
    return cell.SolidLayers() == 2 ? '2' : '#';
}

void DrawGrid(std::string& out, const game::Map& map) {
    const game::BlockGrid& grid = map.Grid;
    for (int y = grid.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < grid.Width(); ++x) {
            const bool spawn = x == map.PlayerSpawnX && y == map.PlayerSpawnY + 1;
            out += spawn ? '@' : CellChar(grid.At(x, y));
        }
        out += '\n';
    }
}

constexpr const char* Legend =
    "legend: . empty  : planned bridge  # block  2 3 block with 2 or 3 layers  C crate  b brittle  p phase\n"
    "        M mine  T four-way turret  S spinner turret  ? invisible  o coin  k secret-room key or door\n"
    "        D secret-room door  E elevator  P portal  c critter spawn  @ player (standing on the spawn)\n";

} // namespace

bool BuildTutorial(PrintedWorld& world, game::SeededRandom& random) {
    // The same own generator the game uses for this seed, so a printed tutorial map matches the game's.
    game::SeededRandom own = game::TutorialWorld::OwnRandomFor(world.seed);
    game::GenerationContext context = world.context;
    context.Random = &random;
    context.TutorialFinished = false;
    game::TutorialWorld tutorial(context, own);
    tutorial.Generate(world.home);
    world.rooms.clear();
    world.portalY = game::WorldGeneration::PortalY();
    world.tutorial = true;
    return true;
}

std::string ToText(const PrintedWorld& world) {
    std::string out;
    const game::BlockGrid& grid = world.home.Grid;
    out += std::string(world.tutorial ? "tutorial map  " : "") + "seed " + std::to_string(world.seed) +
           "  world " + std::to_string(world.context.World) + "  " +
           std::string(game::ToString(world.context.Environment)) + "  " + std::to_string(grid.Width()) +
           " x " + std::to_string(grid.Height()) + "  portal row " + std::to_string(world.portalY) + "\n";
    DrawGrid(out, world.home);
    out += Legend;
    for (std::size_t i = 0; i < world.rooms.size(); ++i) {
        out += "\nsecret room " + std::to_string(i) + "\n";
        DrawGrid(out, world.rooms[i]);
    }
    return out;
}

std::string ToJson(const PrintedWorld& world) {
    const game::BlockGrid& grid = world.home.Grid;
    nlohmann::json rooms = nlohmann::json::array();
    for (const game::Map& room : world.rooms) {
        rooms.push_back({{"width", room.Grid.Width()},
                         {"height", room.Grid.Height()},
                         {"spawn", {room.PlayerSpawnX, room.PlayerSpawnY}},
                         {"cells", Cells(room.Grid)}});
    }
    const nlohmann::json out{{"seed", world.seed},
                             {"world", world.context.World},
                             {"environment", game::ToString(world.context.Environment)},
                             {"width", grid.Width()},
                             {"height", grid.Height()},
                             {"portalY", world.portalY},
                             {"spawn", {world.home.PlayerSpawnX, world.home.PlayerSpawnY}},
                             {"cells", Cells(grid)},
                             {"rooms", std::move(rooms)}};
    return out.dump() + "\n";
}

} // namespace worldgen
