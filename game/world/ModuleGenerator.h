#pragma once

#include "game/framework/QDifficultyManager.h"
#include "game/player/PlayerTypes.h"
#include "game/world/BlockGrid.h"
#include "game/world/ModuleArea.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class SeededRandom;

// What a module builder works with: the grid, the generator its paths draw on, the shared generator (the
// layer counts of the difficulty curves always draw there) and the difficulty of the world being built.
struct ModuleBuildContext {
    BlockGrid* Grid = nullptr;
    SeededRandom* Random = nullptr;
    SeededRandom* Shared = nullptr;
    QDifficultyManager Difficulty;
    bool LogDetails = false;
};

// Draws the blocks of one module area and reports the exits the next row starts from. A builder is only
// used while its map is being generated.
class ModuleGenerator {
public:
    enum class BonusItem { None = 0, Crate = 1, Elevator = 2, SecretRoom = 3, SecretRoomDoor = 4 };

    static constexpr int maxDirectionDepth = 2;

    explicit ModuleGenerator(const ModuleBuildContext& context) : context_(context) {}
    virtual ~ModuleGenerator() = default;
    ModuleGenerator(const ModuleGenerator&) = delete;
    ModuleGenerator& operator=(const ModuleGenerator&) = delete;

    // The builder's type name, as the development logs and the inspector show it.
    virtual std::string_view Name() const = 0;
    virtual int BuildWeight() const = 0;
    virtual bool RightPath() const = 0;
    virtual bool LeftPath() const = 0;
    virtual bool SinglePath() const = 0;
    virtual int PatchStartX() const = 0;
    virtual bool CanBuild(const ModuleArea& area) = 0;
    virtual std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>& area) = 0;
    virtual bool CanBuildBonusArea(const ModuleArea& area) = 0;
    virtual void BuildBonusArea(ModuleArea& area, BonusItem item) = 0;

    // A climbing path from (fromX, minY) to (toX, maxY); nothing when an end lies off the grid.
    void buildSlopedPath(int fromX, int toX, int minY, int maxY);
    void buildHorizontalPath(int fromX, int toX, int y);
    // A bonus ledge from fromX toward toX on row y, with its item.
    void buildSimpleBonusPath(int fromX, int toX, int y, BonusItem item);

protected:
    BlockGrid& grid() const { return *context_.Grid; }
    SeededRandom& random() const { return *context_.Random; }
    const ModuleBuildContext& context() const { return context_; }
    // Marks a cell solid with one layer; nothing off the grid.
    BlockData* SetSolid(int x, int y);
    static bool ParentIsSinglePath(const ModuleArea& area);
    // Whether a bridge from (x, y) going dir should be flat: ground within range columns.
    bool shouldBuildPatchFlat(int x, int y, PatchDirection dir, int range) const;

private:
    // The steps of a bonus ledge.
    static int ClampBonusPathEnd(int fromX, int toX);
    int ChooseBonusItemX(int fromX, int toX);
    int PlaceBonusElevator(int toX, int y);
    void BuildBonusColumn(int x, int y, BonusItem item, int& itemX);
    int BonusStackHeight(int x, int y, BonusItem item, int& itemX);
    int StackBonusBlocks(int x, int y, int height);
    void PlaceBonusItem(int x, int y, int stack, BlockData* top, BonusItem item);

    ModuleBuildContext context_;
};

std::string_view ToString(ModuleGenerator::BonusItem value);

class SlopeRightModuleGenerator final : public ModuleGenerator {
public:
    using ModuleGenerator::ModuleGenerator;
    std::string_view Name() const override { return "SlopeRightModuleGenerator"; }
    int BuildWeight() const override { return 5; }
    bool RightPath() const override { return true; }
    bool LeftPath() const override { return false; }
    bool SinglePath() const override { return true; }
    int PatchStartX() const override { return -1; }
    bool CanBuild(const ModuleArea& area) override;
    std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>& area) override;
    bool CanBuildBonusArea(const ModuleArea&) override { return true; }
    void BuildBonusArea(ModuleArea& area, BonusItem item) override;
};

class SlopeLeftModuleGenerator final : public ModuleGenerator {
public:
    using ModuleGenerator::ModuleGenerator;
    std::string_view Name() const override { return "SlopeLeftModuleGenerator"; }
    int BuildWeight() const override { return 5; }
    bool RightPath() const override { return false; }
    bool LeftPath() const override { return true; }
    bool SinglePath() const override { return true; }
    int PatchStartX() const override { return 1; }
    bool CanBuild(const ModuleArea& area) override;
    std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>& area) override;
    bool CanBuildBonusArea(const ModuleArea&) override { return true; }
    void BuildBonusArea(ModuleArea& area, BonusItem item) override;
};

class SlopeRightTwiceModuleGenerator final : public ModuleGenerator {
public:
    using ModuleGenerator::ModuleGenerator;
    std::string_view Name() const override { return "SlopeRightTwiceModuleGenerator"; }
    int BuildWeight() const override { return 50; }
    bool RightPath() const override { return true; }
    bool LeftPath() const override { return false; }
    bool SinglePath() const override { return false; }
    int PatchStartX() const override { return -1; }
    bool CanBuild(const ModuleArea& area) override;
    std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>& area) override;
    bool CanBuildBonusArea(const ModuleArea&) override { return true; }
    void BuildBonusArea(ModuleArea& area, BonusItem item) override;
};

class SlopeLeftTwiceModuleGenerator final : public ModuleGenerator {
public:
    using ModuleGenerator::ModuleGenerator;
    std::string_view Name() const override { return "SlopeLeftTwiceModuleGenerator"; }
    int BuildWeight() const override { return 50; }
    bool RightPath() const override { return false; }
    bool LeftPath() const override { return true; }
    bool SinglePath() const override { return false; }
    int PatchStartX() const override { return 1; }
    bool CanBuild(const ModuleArea& area) override;
    std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>& area) override;
    bool CanBuildBonusArea(const ModuleArea&) override { return true; }
    void BuildBonusArea(ModuleArea& area, BonusItem item) override;
};

class SlopeLeftAndRightModuleGenerator final : public ModuleGenerator {
public:
    using ModuleGenerator::ModuleGenerator;
    std::string_view Name() const override { return "SlopeLeftAndRightModuleGenerator"; }
    int BuildWeight() const override { return 30; }
    bool RightPath() const override { return true; }
    bool LeftPath() const override { return true; }
    bool SinglePath() const override { return false; }
    int PatchStartX() const override { return 0; }
    bool CanBuild(const ModuleArea& area) override;
    std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>& area) override;
    bool CanBuildBonusArea(const ModuleArea& area) override;
    void BuildBonusArea(ModuleArea& area, BonusItem item) override;

    MoveDirection bonusPathDirection = MoveDirection::Left;
};

class ZigZagModuleGenerator final : public ModuleGenerator {
public:
    using ModuleGenerator::ModuleGenerator;
    std::string_view Name() const override { return "ZigZagModuleGenerator"; }
    int BuildWeight() const override { return 2; }
    bool RightPath() const override { return false; }
    bool LeftPath() const override { return false; }
    bool SinglePath() const override { return true; }
    int PatchStartX() const override { return -2; }
    bool CanBuild(const ModuleArea& area) override;
    std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>& area) override;
    bool CanBuildBonusArea(const ModuleArea& area) override { return area.Entrance != area.XMin; }
    void BuildBonusArea(ModuleArea& area, BonusItem item) override;

    std::vector<GridPoint> ZigZagPoints;
};

class EmptyModuleGeneration final : public ModuleGenerator {
public:
    using ModuleGenerator::ModuleGenerator;
    std::string_view Name() const override { return "EmptyModuleGeneration"; }
    int BuildWeight() const override { return 1; }
    bool RightPath() const override { return false; }
    bool LeftPath() const override { return false; }
    bool SinglePath() const override { return false; }
    int PatchStartX() const override { return 0; }
    bool CanBuild(const ModuleArea& area) override { return area.RightDepth() <= 0; }
    std::vector<ModuleConnection> Build(const std::shared_ptr<ModuleArea>&) override { return {}; }
    bool CanBuildBonusArea(const ModuleArea&) override { return false; }
    void BuildBonusArea(ModuleArea&, BonusItem) override {}
};

} // namespace game
