#include "game/world/EnvironmentRecords.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

using game::Environment;

TEST(EnvironmentRecordsTest, PathsNameTheEnvironment) {
    EXPECT_EQ(game::EnvironmentData::PathFor(Environment::Desert), "Environment\\DesertEnvironmentData");
    EXPECT_EQ(game::BackgroundData::PathFor(Environment::Secret), "Environment\\SecretBackgroundData");
    EXPECT_EQ(game::EnvBreakPfxData::PathFor(Environment::Forest), "Environment\\ForestEnvBreakPfxData");
    EXPECT_EQ(game::EnvironmentAudio::PathFor(Environment::Underground), "Audio/UndergroundEnvironmentAudio");
}

class EnvironmentRecordsLoadTest : public support::HeadlessTest {};

TEST_F(EnvironmentRecordsLoadTest, LoadFindsTheRegisteredRecordAndReportsAMissingOne) {
    auto audio = std::make_shared<game::EnvironmentAudio>();
    audio->TurretOneShotVolume = 0.4f;
    engine::Resources::Register("Audio/DesertEnvironmentAudio", audio);
    EXPECT_EQ(game::EnvironmentAudio::Load(Environment::Desert), audio);
    EXPECT_EQ(game::EnvironmentAudio::Load(Environment::Forest), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ForestEnvironmentAudio"));
}

} // namespace
