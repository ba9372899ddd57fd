#include "SdlCanvas.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/frontend/DrawCommands.h"
#include "engine/render/SpriteCatalogue.h"
#include "game/content/PlayerTemplates.h"
#include "game/progression/PlayerManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<SDL_Color> pixels;
    SDL_Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture Load(const fs::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return picture;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            picture.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
    }
    SDL_FreeSurface(rgba);
    return picture;
}

std::size_t ColourCount(const Picture& picture) {
    std::set<std::uint32_t> colours;
    for (const SDL_Color& c : picture.pixels) {
        colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
    }
    return colours.size();
}

bool IsBlack(const SDL_Color& c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() {
        folder = fs::temp_directory_path() /
                 ("blockclimb-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    ~ScreenshotTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Runs the game offscreen and reads its picture back.
    Picture Shoot(const std::string& arguments) {
        const fs::path png = folder / "shot.png";
        const std::string command = std::string(BLOCKCLIMB_APPS_DIR) + "/blockclimb --screenshot " +
                                    png.string() + " --data-dir " + (folder / "data").string() +
                                    " --seed 7 " + arguments + " > " + (folder / "out.txt").string() +
                                    " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Load(png);
    }

    fs::path folder;
};

TEST_F(ScreenshotTest, TheTitleFrameHasTheAskedSizeAndIsNotOneFlatColour) {
    const Picture title = Shoot("--frames 30 --size 360x640 --accept-agreement --scene Title");
    ASSERT_EQ(title.width, 360);
    ASSERT_EQ(title.height, 640);
    EXPECT_GT(ColourCount(title), 3u);
}

// Pixels of the rectangle [x0, x1) × [y0, y1) that show the colour, lit as it is or dimmed by up to a third
// (the screen's vignette lies over the world).
int PixelsOf(const Picture& picture, const engine::Color& colour, int x0, int y0, int x1, int y1) {
    const float brightest = std::max({colour.r, colour.g, colour.b}) * 255;
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(picture.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(picture.width, x1); ++x) {
            const SDL_Color c = picture.At(x, y);
            const float k = static_cast<float>(std::max({c.r, c.g, c.b})) / brightest;
            const auto near = [k](std::uint8_t channel, float wanted) {
                return std::abs(static_cast<float>(channel) - k * wanted * 255) <= 6;
            };
            count += k >= 0.66f && k <= 1.02f && near(c.r, colour.r) && near(c.g, colour.g) && near(c.b, colour.b)
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST_F(ScreenshotTest, AGameplayFrameShowsTheWorldAndThePlayerNearTheSpawn) {
    const Picture frame = Shoot("--frames 60 --accept-agreement --scene Gameplay");
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    EXPECT_GT(ColourCount(frame), 10u) << "blocks, scenery and the player, not a few flat shapes";

    // The camera keeps the player's column in the middle and its row in the lower half of the view.
    const engine::App app; // the profile lives in an app
    game::content::RegisterPlayerTemplates();
    const game::PlayableCharacter first = game::PlayerManager::Instance().activeCharacter;
    const engine::Color body =
        engine::SpriteCatalogue::Get("Player/Body/" + std::string(game::ToString(first))).color;
    const int nearSpawn = PixelsOf(frame, body, 200, 480, 340, 720);
    EXPECT_GT(nearSpawn, 2000) << "the player's body, about 60 x 85 pixels at this size";
    EXPECT_GT(nearSpawn, PixelsOf(frame, body, 0, 0, 540, 960) * 9 / 10) << "and nowhere else";
}

TEST_F(ScreenshotTest, AWideWindowIsLetterBoxedWithBlackBarsBesideTheGame) {
    const Picture wide = Shoot("--frames 5 --size 1000x960 --accept-agreement --scene Title");
    ASSERT_EQ(wide.width, 1000);
    ASSERT_EQ(wide.height, 960);
    for (const int x : {0, 100, 229, 771, 999}) {
        EXPECT_TRUE(IsBlack(wide.At(x, 480))) << "bar at x " << x;
    }
    EXPECT_FALSE(IsBlack(wide.At(500, 100))) << "the title's background fills the box";
}

TEST_F(ScreenshotTest, ATinyWindowStillRenders) {
    const Picture tiny = Shoot("--frames 2 --size 1x1");
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);
}

TEST_F(ScreenshotTest, AClickOnTheAcceptButtonReachesItThroughTheLetterBox) {
    struct Case {
        std::string size;
        std::string tap;
        int seen;
    };
    // The accept button sits at (270, 730) of a 540 x 960 view; a wide window moves the view 230 pixels
    // right.
    const Case cases[] = {{"540x960", "270,730", 1}, {"1000x960", "500,730", 1}, {"1000x960", "100,730", 0}};
    for (const Case& c : cases) {
        fs::remove_all(folder / "data");
        Shoot("--frames 30 --size " + c.size + " --tap " + c.tap + "@5");
        std::ifstream file(folder / "data" / "store.json");
        const nlohmann::json store = nlohmann::json::parse(file, nullptr, false);
        ASSERT_FALSE(store.is_discarded()) << c.size << " " << c.tap;
        EXPECT_EQ(store["ints"].value("SEEN_GDPR", 0), c.seen) << c.size << " tap at " << c.tap;
    }
}

TEST(SdlCanvasTest, AMissingFontDrawsBoxesForTextWithOneLogLine) {
    engine::ScopedLogCapture log;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        desktop::SdlCanvas canvas(renderer, "/nonexistent/font.ttf", "/nonexistent/bold.ttf");
        EXPECT_FALSE(canvas.hasFont());
        engine::frontend::DrawCommandList list;
        engine::frontend::DrawCommand glyph;
        glyph.kind = engine::frontend::DrawCommand::Kind::Glyph;
        glyph.text = "A";
        glyph.pixelSize = 40;
        glyph.color = engine::Color::White();
        glyph.corners[0] = {10, 54};
        glyph.corners[1] = {10, 10};
        glyph.corners[2] = {54, 10};
        glyph.corners[3] = {54, 54};
        list.commands.push_back(glyph);
        canvas.Draw(list);
        canvas.Draw(list);
    }
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    int lit = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        lit += pixels[4 * i] > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 20) << "a visible box stands in for the character";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
