#include "support/ToolRun.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

// FNV-1a over the inspector's text: any cell that changes changes the digest.
std::uint64_t Digest(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

struct Snapshot {
    const char* arguments;
    std::uint64_t digest;
    std::size_t length;
};

// Worlds as the generator made them when these were taken. A change to generation that is meant must
// replace the figures here (the failure prints the new ones); anything else that moves them is a fault.
constexpr Snapshot Snapshots[] = {
    {"--seed 1 --world 1", 0x2870cb230df15d5aull, 547526},
    {"--seed 2 --world 2", 0x8d8e32e9c60ab8a6ull, 566883},
    {"--seed 3 --world 3 --environment Forest", 0x99ce256a4ebd4acdull, 641383},
    {"--seed 4 --world 4 --environment Underground", 0x71325f3de3d84738ull, 678752},
    {"--seed 5 --world 5 --environment Desert --treasure KeyRing --treasure ElevatorPass",
     0xa110c74b587b7b6full, 918132},
    {"--seed 6 --world 6 --critter Zudododed", 0xd05571da60a60fd0ull, 754927},
    {"--seed 7 --world 1 --tutorial", 0x6df0bcf2c0c7f30dull, 11097},
    {"--seed 31 --world 2 --environment Desert --treasure KeyRing", 0xe07fef751131308aull, 656990},
    {"--seed 99 --world 8 --treasure GraphicsWrench --treasure Strongbox", 0x9a1f028641383966ull, 894322},
    {"--seed 12345 --world 12 --environment Forest", 0xdf9461cd8efcadbeull, 849332},
    {"--seed 777 --world 3 --height 120", 0x07d0d3f6a8fc0cbfull, 626406},
    {"--seed 2024 --world 20 --environment Underground --treasure SlimeMoon", 0x1d856efab7831430ull, 824512},
};

TEST(WorldgenSnapshotTest, FixedSeedsGiveTheSameWorldsCellForCell) {
    for (const Snapshot& snapshot : Snapshots) {
        const support::ToolRun run = support::RunTool(
            "blockclimb-worldgen", std::string(snapshot.arguments) + " --format json", false);
        ASSERT_EQ(run.exitCode, 0) << snapshot.arguments;
        EXPECT_EQ(run.out.size(), snapshot.length) << snapshot.arguments;
        EXPECT_EQ(Digest(run.out), snapshot.digest)
            << snapshot.arguments << ": now 0x" << std::hex << Digest(run.out) << std::dec << ", "
            << run.out.size() << " characters";
    }
}

} // namespace
