#include "engine/platform/Background.h"

#include "engine/platform/SystemClock.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

TEST(BackgroundTest, WorkRunsOnAThreadOfItsOwnAndAnEscapingErrorDoesNotEndTheProgram) {
    auto ran = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> where = ran->get_future();
    engine::Background::Run([ran] { ran->set_value(std::this_thread::get_id()); });
    ASSERT_EQ(where.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(where.get(), std::this_thread::get_id());

    // The work goes (and with it what it holds) once it has thrown.
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    engine::Background::Run([held = std::move(held)] { throw std::runtime_error("refused"); });
    const double deadline = engine::SystemClock::SteadySeconds() + 10;
    while (!watch.expired() && engine::SystemClock::SteadySeconds() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(watch.expired());
}

TEST(SystemClockTest, UnixSecondsAreWholeSecondsOfTheWallClock) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_LE(std::abs(engine::SystemClock::UnixSeconds() - now), 2);
}

} // namespace
