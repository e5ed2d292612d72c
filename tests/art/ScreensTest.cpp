// The main screens as a player sees them: the game runs headless on its software
// renderer, saves the last frame, and the frame must show drawn art (many colours
// and edges, no colour filling most of it), draw no placeholder, hold its textures
// within the screen's budget, and the run must print none of the engine's
// missing-resource lines.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    int frames;
    std::vector<std::string> switches;  // "NAME=VALUE" build switches
    double budgetMb;                    // texture memory the screen may hold
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

// A screen of labelled placeholder boxes has text's few hundred colours and one colour over
// most of it; drawn art has many more colours and no colour that big.
struct FrameStats {
    size_t colours = 0;         // distinct colours at 5 bits a channel
    double edges = 0;           // share of neighbour pairs whose brightness differs by more than 24
    double commonestShare = 0;  // share of the most frequent colour
};

FrameStats measure(const std::string& png) {
    FrameStats stats;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return stats;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<size_t> counts(1 << 15, 0);
    size_t edges = 0, pairs = 0;
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = px + static_cast<size_t>(y) * s->pitch;
        int previous = -1;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + x * 4;
            ++counts[((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3)];
            const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            if (previous >= 0) {
                ++pairs;
                if (std::abs(luma - previous) > 24) ++edges;
            }
            previous = luma;
        }
    }
    size_t commonest = 0;
    for (size_t c : counts) {
        if (c) ++stats.colours;
        commonest = std::max(commonest, c);
    }
    const double total = static_cast<double>(s->w) * s->h;
    stats.edges = pairs ? static_cast<double>(edges) / static_cast<double>(pairs) : 0;
    stats.commonestShare = commonest / total;
    SDL_FreeSurface(s);
    return stats;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the game for one screen on its own stand-in server port; returns its output.
std::string runGame(const Screen& screen, int port, const fs::path& folder) {
    const fs::path log = folder / "log.txt";
    std::string command = std::string("cd '") + GAME_SOURCE_DIR + "' && '" + GAME_BINARY + "' --headless --frames " +
                          std::to_string(screen.frames) + " --writable '" + (folder / "save").string() +
                          "' --screenshot '" + (folder / "frame.png").string() + "'";
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    for (const std::string& override : {"servers.standInPort=" + std::to_string(port),
                                        "servers.test.center=" + base + "/v1", "servers.test.log=" + base + "/log",
                                        "servers.test.cloud=" + base + "/cloud", "servers.zoneTest=" + base + "/zone"})
        command += " --config-override '" + override + "'";
    for (const auto& s : screen.switches) command += " --switch '" + s + "'";
    command += " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    return readText(log);
}

class ScreensTest : public ::testing::TestWithParam<Screen> {};

/// The garden of chapter 1 with its popups and dialogue, as 32-bit pixels (README, "Art and sound";
/// measured: 208.5 MB, 34 MB of it the map's land pieces under the five chapters).
constexpr double GARDEN_BUDGET_MB = 216;
/// The demo scene under a popup holds every sheet the garden's popups draw from, the notebook's
/// pages among them (measured: 115 MB).
constexpr double DEMO_POPUP_BUDGET_MB = 128;
/// A started level: the level scene's own 40 MB (the manifest test holds it to that) and the
/// title's pictures, which the cache still holds on the road from the title.
constexpr double LEVEL_SCREEN_BUDGET_MB = 48;
/// A won level under its win panel: the level screen's textures and the album's sheet, which the
/// panel loads for the piece it shows (measured: 49.7 MB).
constexpr double WIN_SCREEN_BUDGET_MB = 54;
/// A chapter chosen in the house debug mode stands on every part's pieces, so every part's sheets
/// are held (measured: 271 MB).
constexpr double CHOSEN_CHAPTER_BUDGET_MB = 280;
/// A chosen chapter's opening waits at its first line: frames well past its black screens and fades.
constexpr int CHOSEN_CHAPTER_FRAMES = 2000;

TEST_P(ScreensTest, ShowsDrawnArtWithNoMissingResource) {
    const Screen& screen = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("fg-screen-" + std::to_string(getpid()) + "-" + screen.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const int port =
        20000 + static_cast<int>(getpid() % 20000) + static_cast<int>(std::hash<std::string>{}(screen.name) % 97);
    const std::string output = runGame(screen, port, folder);

    // The engine's lines for a missing picture, skeleton, sheet, sound, font or animation.
    const std::regex missing(
        "not packaged|file not found|has no texture|sheet .* not found|sound: missing file|unknown sound id|not in the "
        "package|skeleton atlas|found no animation|no skin '|missing animation");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) EXPECT_FALSE(std::regex_search(line, missing)) << line;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(output, m, std::regex(R"(\((\d+) placeholders; (\d+) textures, ([\d.]+) MB\))")))
        << output;
    EXPECT_EQ(std::stoi(m[1]), 0) << "placeholders drawn in the last frame";
    EXPECT_LE(std::stod(m[3]), screen.budgetMb) << "texture memory, MB";

    const FrameStats stats = measure((folder / "frame.png").string());
    EXPECT_GE(stats.colours, 600u) << "distinct colours";
    EXPECT_GE(stats.edges, 0.003) << "share of edges";
    EXPECT_LE(stats.commonestShare, 0.6) << "share of the commonest colour";
    if (!HasFailure()) fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    MainScreens, ScreensTest,
    ::testing::Values(
        Screen{"title", 240, {}, 48},
        Screen{"garden", 600, {"isDebugHotUpdate=true", "gardenScene=true"}, GARDEN_BUDGET_MB},
        Screen{"quest",
               3000,
               {"isDebugHotUpdate=true", "gardenScene=true", "questPageGo=1"},
               GARDEN_BUDGET_MB},
        Screen{"popup",
               180,
               {"isDebugHotUpdate=true", "demoPopup=TipBox", R"(demoPopupParams={"tipDesc":"TipBox_00002"})"},
               DEMO_POPUP_BUDGET_MB},
        Screen{
            "dialogue", 200, {"isDebugHotUpdate=true", "dramaPreview=tests/fixtures/garden/drama"}, GARDEN_BUDGET_MB},
        Screen{"level", 900, {"isDebugHotUpdate=true", "levelPreview=12"}, LEVEL_SCREEN_BUDGET_MB},
        Screen{"tutorial", 900, {"isDebugHotUpdate=true", "guidePreview=100021:3"}, LEVEL_SCREEN_BUDGET_MB},
        Screen{"chapter2", CHOSEN_CHAPTER_FRAMES, {"isDebugHotUpdate=true", "gardenScene=true", "gardenChapter=2"},
               CHOSEN_CHAPTER_BUDGET_MB},
        Screen{"chapter3", CHOSEN_CHAPTER_FRAMES, {"isDebugHotUpdate=true", "gardenScene=true", "gardenChapter=3"},
               CHOSEN_CHAPTER_BUDGET_MB},
        Screen{"chapter4", CHOSEN_CHAPTER_FRAMES, {"isDebugHotUpdate=true", "gardenScene=true", "gardenChapter=4"},
               CHOSEN_CHAPTER_BUDGET_MB},
        Screen{"chapter5", CHOSEN_CHAPTER_FRAMES, {"isDebugHotUpdate=true", "gardenScene=true", "gardenChapter=5"},
               CHOSEN_CHAPTER_BUDGET_MB},
        // Level 30 won by the bot: the win panel with its skeletons and the album's first piece.
        Screen{"win", 3000, {"isDebugHotUpdate=true", "levelPreview=30", "levelBot=1"}, WIN_SCREEN_BUDGET_MB}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
