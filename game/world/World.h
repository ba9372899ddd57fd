#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/progression/CatalogueTypes.h"
#include "game/world/Block.h"
#include "game/world/GenerationContext.h"
#include "game/world/Map.h"

#include <functional>

namespace engine {
class GameObject;
}
#include <memory>
#include <string>
#include <vector>

namespace game {

class QPlayer;
class QWorldManager;

// The maps of one gameplay scene (the home map, its ten secret rooms, which one is current) and the only way
// the rest of the game reads and changes cells. Everything visible is left to the world view.
class World {
public:
    static constexpr int HomeMapIndex = -1;

    // The world of the running gameplay scene; set by the constructor, cleared when the world view goes.
    static World* Instance() { return instance_; }
    static void ClearInstance() { instance_ = nullptr; }

    // Makes the player on the spawn cell once the player exists: (world, x, y, equipped character). Until
    // then making the player does nothing.
    using PlayerMaker = std::function<void(World&, int x, int y, PlayableCharacter character)>;
    static inline PlayerMaker MakePlayer;
    // The template of the equipped character's player object.
    static std::string PlayerTemplatePath(PlayableCharacter character);

    // Builds from the profile: the generated home map and its rooms, or the tutorial map on the first run.
    explicit World(QWorldManager* worldManager);
    // Builds from the given context: generated when its tutorial is finished, else the tutorial map, whose
    // own draws go to tutorialRandom (a clock-seeded generator when none is given).
    World(QWorldManager* worldManager, const GenerationContext& context,
          SeededRandom* tutorialRandom = nullptr);
    // Made from maps that exist already (tests and tools).
    World(QWorldManager* worldManager, Map homeMap, std::vector<Map> secretRoomMaps);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The context the profile gives a new world.
    static GenerationContext ContextFromProfile();

    // The view that shows this world; none for worlds built without one.
    QWorldManager* View() const { return worldManager; }
    Map& CurrentMap();
    const Map& HomeMap() const { return homeMap; }
    const std::vector<Map>& SecretRoomMaps() const { return secretRoomMaps; }
    int CurrentMapIndex() const { return currentMapIndex; }
    void SetCurrentMapIndex(int index) { currentMapIndex = index; }
    bool IsCurrentMapASecretRoom() const { return currentMapIndex >= 0; }
    int CurrentMapWidth();
    int HomeMapPlayerX() const { return homeMapPlayerX; }
    int HomeMapPlayerY() const { return homeMapPlayerY; }
    // Every cell of the current map as a snapshot, column by column.
    std::vector<Block> Blocks();
    // The recorded module areas of the current map, row by row.
    std::vector<std::shared_ptr<ModuleArea>> ModuleAreas();

    static engine::Vector3 WorldPosition(int x, int y);
    static int WorldPosition(int coord);
    // The cell of a world point, each coordinate truncated toward zero.
    static GridPoint BlockPosition(const engine::Vector3& point);

    // A snapshot of the cell; off the grid, of a new empty record that nothing keeps (open air).
    Block GetBlock(int x, int y);
    // The live record; none off the grid.
    BlockData* GetBlockData(int x, int y);
    // Stores a record into an empty cell and takes the topper off the block below; nothing off the grid or
    // on a solid cell (a second block sent to a cell is dropped).
    void SetBlock(int x, int y, BlockData data);
    // Solid, or an on/off hazard even while passable.
    bool HasBlock(int x, int y);
    // One hit of the player's punch.
    void BreakBlockLayer(int x, int y);

    // One record of the column collapse: the record of fromY now lies on toY, and the view moves its objects
    // after delaySteps × 0.05 s.
    struct ColumnMove {
        int fromY;
        int toY;
        int delaySteps;
    };
    // Removes the block and drops the column above it by one cell; returns the moves made.
    std::vector<ColumnMove> DestroyBlock(int x, int y);
    void CollectCoin(int x, int y);
    // Takes the key lying on the cell: only a SecretRoom item is a key.
    void CollectKey(int x, int y);
    // Puts the player on a cell of the current map after a step: the hazard left and the one landed on are
    // told, the view's window follows and, on the home map, the row is recorded. The cell must be on the map.
    void MovePlayer(int x, int y);
    // The routine that takes the player into a secret room (from the home map) or back home (from a room).
    engine::Routine EnterMap(int mapIndex);
    // The routine that carries the player up its column on the elevator of its cell.
    engine::Routine MovePlayerInElevator();
    // A cell for a new ground enemy above the player, or (-1, -1).
    void FindGroundEnemySpawn(int& x, int& y);
    void FindGroundEnemySpawn(int playerX, int playerY, int& x, int& y);

private:
    void Finish();
    // Tells the hazard of the player's cell (by the snapshot taken on arrival) that the player landed, with
    // the live record, or left, without one.
    void checkPlayerInteractWithHazard(BlockData* record);
    void SetLavaActive(bool active);
    void PlayThenRelease(engine::GameObject& object, BlockItem pool, const char* clip);
    void FollowRider(QPlayer& rider, int x, int row);
    void PlayPickup(int x, int y, BlockItem pool, const char* pickup, const char* idle);

    static inline World* instance_ = nullptr;

    Map homeMap;
    std::vector<Map> secretRoomMaps;
    QWorldManager* worldManager = nullptr;
    int currentMapIndex = HomeMapIndex;
    int homeMapPlayerX = 0;
    int homeMapPlayerY = 0;
};

} // namespace game
