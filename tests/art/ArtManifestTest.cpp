// Every resource the game names exists in the generated art and sound: the scene
// profiles, the level-element, item and garden tables, the building lists, the
// characters the story scripts and dialogues play with their animations and skins,
// the particle files, the sound table and the fonts. A later screen that names a
// resource the manifest does not make fails here.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "app/config/ElementsResourceLoad.h"
#include "app/config/GardenConfig.h"
#include "app/config/OneResources.h"
#include "app/config/PropResUtils.h"
#include "app/config/gardenBuildResources.h"
#include "app/battlescene/BattleScene.h"
#include "app/config/resources.h"
#include "app/garden/event/banishpig/Balloon.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/mapscene/MovePanel.h"
#include "app/mapscene/WorldLevelButton.h"
#include "app/towerscene/TowerLayout.h"
#include "app/utils/utils_garden.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontCache.h"
#include "tests/support/app/AppTest.h"
#include "velk/BoardArt.h"
#include "velk/SpineCache.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode keeps bytes as they are, which the picture size check needs. A file that can't be
// opened gives an empty string, not an error.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes a path below res/. Parsing runs with exceptions off, so bad or missing text gives a
// discarded value here, and the trouble shows where a caller uses it.
Json readJson(const std::string& packaged) {
    return Json::parse(readText(fs::path(GAME_SOURCE_DIR) / "res" / packaged), nullptr, false);
}

/// Looks names up the way the game does, over the package and the generated tree, and keeps
/// every one that is missing with where it was named.
class ArtCheck {
public:
    // Sets the search paths on the shared FileUtils, then reads the generated sheets once into
    // m_frames. Later frame lookups are map lookups. When two sheets hold a frame of the same
    // name, the size read last is kept.
    ArtCheck() {
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(GAME_SOURCE_DIR) + "/res", GAME_SOURCE_DIR, GAME_ART_DIR});
        std::istringstream files(readText(fs::path(GAME_ART_DIR) / "art-files.txt"));
        // Captures a frame's name, width and height and skips its position. The pattern spells out
        // the line breaks and expects "frame" as the first key of the entry, so a change in how
        // the sheets are written would leave m_frames without those frames.
        const std::regex key(
            "<key>([^<]+)</key>\n<dict>\n<key>frame</key><string>\\{\\{\\d+,\\d+\\},\\{(\\d+),(\\d+)\\}\\}");
        for (std::string file; std::getline(files, file);) {
            // Lists one file a line, of which just the .plist files matter here. The length test
            // comes first because size() - 6 would wrap around on a shorter name.
            if (file.size() < 6 || file.compare(file.size() - 6, 6, ".plist") != 0) continue;
            const std::string text = readText(fs::path(GAME_ART_DIR) / file);
            for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it)
                m_frames[(*it)[1]] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
        }
    }

    /// The pixel size of a frame, else of the picture file of that name; {0, 0} when neither exists.
    std::pair<int, int> sizeOf(const std::string& name) const {
        // A sheet frame wins over a loose picture of the same name.
        if (auto it = m_frames.find(name); it != m_frames.end()) return it->second;
        std::string path;
        // The folders are tried in order, and the first that holds the file settles the path.
        for (const char* folder : {"", "bg/", "gfx/start/", "guide/"})  // where the game asks for pictures by short name
            if (path.empty()) path = engine::FileUtils::getInstance()->fullPathForFilename(folder + name);
        if (path.empty()) return {0, 0};
        // In a PNG the 8-byte signature, a 4-byte length and the 4-byte chunk type come first, so
        // the width starts at byte 16 and the height at byte 20. Shorter content counts as having
        // no size.
        const std::string head = readText(path).substr(0, 24);  // a PNG's size sits in its first chunk
        if (head.size() < 24) return {0, 0};
        // Joins four bytes, highest first: 0, 0, 1, 0 give 256. Without the cast to unsigned char
        // a byte of 128 or more could turn negative and spoil the sum.
        auto word = [&](size_t at) {
            return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
                   (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
        };
        return {word(16), word(20)};
    }

    bool file(const std::string& name, const std::string& where) {
        // An empty name is recorded as missing without asking FileUtils.
        return expect(!name.empty() && engine::FileUtils::getInstance()->isFileExist(name), name, where);
    }
    /// "#name" is a frame of a generated sheet (a sprite never reads a file for it).
    bool image(const std::string& name, const std::string& where) {
        if (!name.empty() && name[0] == '#') return expect(m_frames.count(name.substr(1)) > 0, name, where);
        return file(name, where);
    }
    [[nodiscard]] bool hasFrame(const std::string& name) const { return m_frames.count(name) > 0; }
    bool frame(const std::string& name, const std::string& where) {
        // The "#" is added for the report alone, so a missing frame reads the same whether it was
        // asked for here or through image().
        return expect(m_frames.count(name) > 0, "#" + name, where);
    }
    /// A skeleton asked for as ".skel" is read from its ".json" sibling.
    std::shared_ptr<const velk::SkeletonData> skeleton(const std::string& json, const std::string& atlas,
                                                       const std::string& texture, const std::string& where) {
        // "a/b.skel" becomes "a/b.json", while other names are used as given. The atlas and the
        // texture are checked before the skeleton, so one run reports each missing part. Returns
        // null when the skeleton is missing or doesn't load, and callers must test for that before
        // they ask for animations.
        std::string path = json;
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".skel") == 0)
            path = path.substr(0, path.size() - 5) + ".json";
        file(atlas, where);
        file(texture, where);
        if (!file(path, where)) return nullptr;
        auto loaded = velk::SpineCache::loadFile(path);
        // The loader's own error goes into the message, so a file that exists but can't be read is
        // told apart from a missing one.
        expect(loaded.data != nullptr, json + " (" + loaded.error + ")", where);
        return loaded.data;
    }
    void entry(const app::ResourceEntry& e, const std::string& where) {
        // The kind decides what the arguments mean: 0 is one picture, 1 a pair of files, 2 and 4 a
        // skeleton with its atlas and texture, 3 a sound id. Another number is recorded as
        // missing, so a new kind can't pass unnoticed.
        switch (e.kind) {
            case 0: image(e.arg(0), where); break;
            case 1: file(e.arg(0), where), file(e.arg(1), where); break;
            case 2:
            case 4: skeleton(e.arg(0), e.arg(1), e.arg(2), where); break;
            case 3: sound(e.arg(0), where); break;
            default: expect(false, "kind " + std::to_string(e.kind), where);
        }
    }
    void sound(const std::string& id, const std::string& where) {
        // The sound table is read at the first sound asked for and kept for the rest of the test.
        if (m_sounds.is_null()) m_sounds = readJson("audio/config.json");
        const Json& table = m_sounds.at("audio");
        if (!expect(table.contains(id), "sound " + id, where)) return;
        // The files of a sound are the list at index 7 of its row. Names of four characters or
        // fewer are passed over, so "a.mp3" with five is looked up.
        for (const auto& f : table.at(id).at(7))
            if (f.get<std::string>().size() > 4) file(f.get<std::string>(), where + " sound " + id);
    }
    // Misses are collected here and don't stop the test, so one run lists the lot. The set sorts
    // them and keeps a single line for a name missed twice from the same place. The result comes
    // back so that callers can skip checks that depend on it.
    bool expect(bool ok, const std::string& name, const std::string& where) {
        if (!ok) m_missing.insert(name + "  <- " + where);
        return ok;
    }

    [[nodiscard]] std::string report() const {
        std::string out;
        for (const auto& m : m_missing) out += "\n  " + m;
        return out;
    }
    [[nodiscard]] bool clean() const { return m_missing.empty(); }

private:
    // Keys carry no leading "#"; image() strips it before it looks here.
    std::map<std::string, std::pair<int, int>> m_frames;  // frame name -> width, height
    std::set<std::string> m_missing;
    Json m_sounds;
};

class ArtManifestTest : public testing_support::AppTest {};

/// The level scene's texture budget (README, "Art and sound").
constexpr double LEVEL_SCENE_BUDGET_MB = 40;

TEST_F(ArtManifestTest, TheTablesOfScenesLevelsItemsAndTheWorldMapNameOnlyMadeResources) {
    ArtCheck art;
    // A profile's resources are spread over four lists, and those it keeps or unloads must exist
    // just as those it loads.
    for (const auto& [scene, profile] : app::sceneResourceProfiles())
        for (const auto* list : {&profile.load, &profile.loadRGBA8888, &profile.keep, &profile.extraUnload})
            for (const auto& e : *list) art.entry(e, "profile " + scene);
    // The table is asked for one id after another, and ids without a row give null. An element
    // numbered outside 10000 to 100000 would not be checked until these bounds are widened.
    for (int id = 10000; id <= 100000; ++id)
        if (const auto* row = app::elementResourceRow(id)) {
            for (const auto& e : row->effect) art.entry(e, "element " + std::to_string(id));
            for (const auto& e : row->rgba8888) art.entry(e, "element " + std::to_string(id));
            for (const auto& s : row->sound) art.sound(s, "element " + std::to_string(id));
        }
    // An item without a skeleton passes. Animations are checked only when the skeleton loaded, so
    // one missing file isn't followed by a line for each of its animations.
    auto spine = [&](const std::optional<app::SpineFiles>& s, const std::string& where) {
        if (!s) return;
        auto data = art.skeleton(s->json, s->atlas, s->texture, where);
        for (const auto& a : s->animations)
            if (data) art.expect(data->findAnimation(a) != nullptr, s->json + " animation " + a, where);
    };
    for (int id = 1000; id <= 25000; ++id) {
        const auto* e = app::PropResUtils::entry(id);
        if (!e) continue;
        const std::string where = "item " + std::to_string(id);
        // Each img points to an optional text, so *img asks whether there is one and **img reads
        // it. The text "#--" is skipped and not looked up as a frame.
        for (const auto* img : {&e->img, &e->bvRewardImg})
            if (*img && **img != "#--") art.image(**img, where);
        // The table holds this name without its extension, so ".png" is added before the lookup.
        if (e->unlockImg) art.image(*e->unlockImg + ".png", where);
        spine(e->spine, where);
        spine(e->animInGame, where);
        spine(e->animInMap, where);
    }
    // These two entries are kept under a name, not a number, so the sweep over ids above does not
    // reach them.
    for (const char* name : {"dailyMission", "hatchlingEffect"})
        if (const auto* e = app::PropResUtils::entry(name)) {
            if (e->img) art.image(*e->img, name);
            if (e->unlockImg) art.image(*e->unlockImg + ".png", name);
            spine(e->spine, name);
            spine(e->animInMap, name);
        }
    const auto& world = app::oneResources();
    for (const auto* list : {&world.rgba8888, &world.list})
        for (const auto& r : *list) {
            // An image names its file in full. Another kind gives just the stem, from which the
            // skeleton, atlas and texture names are made.
            if (r.kind == app::WorldMapResource::Image)
                art.file(r.file, "world map");
            else
                art.skeleton(r.file + ".json", r.file + ".atlas", r.file + ".pvr.ccz", "world map");
        }
    for (const auto& frame : velk::boardart::allFrames()) art.image(frame, "the board's pictures");
    // Beside the two font files this asks for a name that is not a path and for an empty one. Both
    // must still resolve to a font file that exists.
    for (const auto& font : {"fonts/Latinotype-Boldlt.ttf", "fonts/Microsoft_Yahei.ttf", "Arial", ""})
        art.expect(fs::exists(engine::FontCache::getInstance()->resolveFontPath(font)),
                   std::string("font '") + font + "'", "font table");
    EXPECT_TRUE(art.clean()) << art.report();
}

TEST_F(ArtManifestTest, TheGardenOfEveryChapterHasItsSheetsElementsBackgroundAndParticles) {
    ArtCheck art;
    // The list counts from 0 and the reports from 1, so index 0 appears as "garden chapter 1".
    for (size_t c = 0; c < app::gardenBuildResources().size(); ++c) {
        const auto& chapter = app::gardenBuildResources()[c];
        const std::string where = "garden chapter " + std::to_string(c + 1);
        for (const auto* list : {&chapter.gfx.keep, &chapter.gfx.remove, &chapter.effect.keep, &chapter.effect.remove})
            for (const auto& e : *list) art.entry(e, where);
    }
    // Comes before the questions about parts below, which are answered from the quest data.
    app::utils::initQuestJson();
    for (const auto& e : app::utils::getBuildCommonResources()) art.entry(e, "gardenBuildResources common");
    for (int part = 1; part <= app::utils::getQuestMaxPart(); ++part) {
        for (const auto& e : app::utils::getBuildBeforeResources(part)) art.entry(e, "part " + std::to_string(part));
        for (const auto& e : app::utils::getBuildAfterResources(part)) art.entry(e, "part " + std::to_string(part));
    }
    for (int chapter = 1; chapter <= 8; ++chapter) {
        const std::string folder = "json/garden/chapter" + std::to_string(chapter) + "/";
        // A chapter whose folder is not in the package is skipped, so the bound of 8 is an upper
        // limit and not a demand that eight chapters exist.
        if (!fs::exists(fs::path(GAME_SOURCE_DIR) / "res" / folder)) continue;
        const Json buildings = readJson(folder + "buildingList.json"), quests = readJson(folder + "quest.json");
        // The building list names pictures without ".png". imageName is required of each element,
        // while iconImg is checked only where it is given. Both must be frames of a sheet; a loose
        // file would not do.
        for (const auto& [id, element] : buildings.items()) {
            art.frame(element["imageName"].get<std::string>() + ".png", folder + "buildingList.json " + id);
            if (element.contains("iconImg")) art.frame(element["iconImg"].get<std::string>() + ".png", id);
        }
        // Quests may lack an icon or hold something other than text there, and get<std::string>()
        // would throw on the latter, so both are tested first.
        for (const auto& [id, quest] : quests.items())
            if (quest.contains("icon") && quest["icon"].is_string())
                art.frame(quest["icon"].get<std::string>() + ".png", id);
    }
    // Rows and columns of the background count from 1.
    for (int row = 1; row <= app::GardenConfig::mapBgMaxRow; ++row)
        for (int col = 1; col <= app::GardenConfig::mapBgMaxCol; ++col)
            art.file(app::GardenConfig::mapBgFile(row, col), "garden map background");
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_SOURCE_DIR) / "res/particle")) {
        // Kept in a named variable because the match below points into it, so the text must live
        // as long as m does.
        const std::string text = readText(entry.path());
        std::smatch m;
        const std::regex texture("<key>textureFileName</key><string>([^<]+)</string>");
        // A particle file that names no texture is a miss of its own. When it names one, that
        // picture is looked for in the particle folder.
        if (art.expect(std::regex_search(text, m, texture), "textureFileName", entry.path().filename().string()))
            art.file("particle/" + m[1].str(), entry.path().filename().string());
    }
    art.file("gfx/garden/buildMask/c1_top_roof_01.png", "the shop's roof mask");
    EXPECT_TRUE(art.clean()) << art.report();
}

// Every chapter's buildings, wherever on the map the chapter was laid out, stand on the land the
// map's background pieces draw: at each element's foot and at the corners of its touch areas the
// piece shows grass or sand, not sea.
TEST_F(ArtManifestTest, EveryChaptersBuildingsStandOnTheMapsLand) {
    const Json manifest = Json::parse(readText(fs::path(GAME_SOURCE_DIR) / "tools/art/manifest.json"));
    // A reference into manifest, which must stay alive as long as bg is used.
    const Json& bg = manifest.at("mapBackground");
    // The map's edge and the side of one square background piece, in the units building positions
    // use.
    const double left = bg.at("left"), top = bg.at("top"), span = bg.at("span");
    const int columns = bg.at("columns"), rows = bg.at("rows");
    // Holds the decoded pieces by index so that thousands of points don't load the same pictures
    // again. The map owns the surfaces, and they are freed after the last lookup.
    std::map<int, SDL_Surface*> pieces;
    // Answers whether the map shows sea at a point. No value means that the point lies outside the
    // grid or its picture didn't load, which the caller must not take for land.
    auto seaAt = [&](double x, double y) -> std::optional<bool> {
        // floor matters just outside the left and top edges: 5 units left of the map with a span
        // of 100 gives -0.05, which floor turns into -1 and so out of the grid. A plain cast would
        // give 0 and read the first column.
        const int c = static_cast<int>(std::floor((x - left) / span)), r = static_cast<int>(std::floor((y - top) / span));
        if (c < 0 || c >= columns || r < 0 || r >= rows) return std::nullopt;
        // Numbers the pieces row by row: with 4 columns, column 1 of row 2 is 1 + 2 * 4 = 9. The
        // reference lets the load below fill the map's own entry.
        auto& piece = pieces[c + r * columns];
        if (!piece) {
            // c and r count from 0, while mapBgFile takes the row first and counts from 1.
            const std::string file = app::GardenConfig::mapBgFile(r + 1, c + 1);
            SDL_Surface* loaded = IMG_Load((fs::path(GAME_ART_DIR) / file).string().c_str());
            if (!loaded) return std::nullopt;
            // Brings the picture to red, green, blue, alpha in that byte order, whatever format
            // the file had. The colour test below reads the bytes by position and relies on this.
            piece = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
        // Turns the offset within a piece into a pixel: 50 units into a span of 100, on a piece
        // 512 pixels wide, is pixel 256. The clamp keeps a rounding at the edge from reading past
        // the picture.
        const int px = std::clamp(static_cast<int>((x - left - c * span) / span * piece->w), 0, piece->w - 1);
        const int py = std::clamp(static_cast<int>((y - top - r * span) / span * piece->h), 0, piece->h - 1);
        // Rows are pitch bytes apart, which can be more than the width times 4. By the test below
        // a pixel of (40, 120, 200) is sea, as 200 exceeds both 40 + 80 and 120 + 20, while (60,
        // 160, 70) is not.
        const auto* p = static_cast<const uint8_t*>(piece->pixels) + static_cast<size_t>(py) * piece->pitch + px * 4;
        // Sea and shallows are blue well above red and green; grass, sand, plants and flowers are not.
        return p[2] > p[0] + 80 && p[2] > p[1] + 20;
    };
    // The test tells sea when it sees it: the map's corner is open sea.
    ASSERT_EQ(seaAt(left + span / 2, top + span / 2), std::optional<bool>(true));
    size_t checked = 0;
    for (int chapter = 1; chapter <= 8; ++chapter) {
        const std::string folder = "json/garden/chapter" + std::to_string(chapter) + "/";
        if (!fs::exists(fs::path(GAME_SOURCE_DIR) / "res" / folder)) continue;
        const Json buildings = readJson(folder + "buildingList.json");
        for (const auto& [id, element] : buildings.items()) {
            const double x = element.value("posX", 0.0), y = element.value("posY", 0.0);
            // The first point is the element's foot; the corners of its rectangles follow.
            std::vector<std::pair<double, double>> points = {{x, y}};
            for (const auto& r : element.value("rectArr", Json::array())) {
                // A rectangle's x is added to the element's position, but its y is subtracted.
                // With posY 500, y 120 and height 80 the rectangle runs from 380 to 460. Swapping
                // the sign would test points on the wrong side of the foot.
                const double x0 = x + r.value("x", 0.0), y0 = y - r.value("y", 0.0);
                const double x1 = x0 + r.value("width", 0.0), y1 = y0 + r.value("height", 0.0);
                points.insert(points.end(), {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}});
            }
            for (const auto& [px, py] : points) {
                const auto sea = seaAt(px, py);
                // This has to stop the test, since the next line reads the optional's value.
                ASSERT_TRUE(sea.has_value()) << id << " at " << px << "," << py << ": no piece drawn there";
                EXPECT_FALSE(*sea) << "chapter " << chapter << " " << id << " at " << px << "," << py << " stands on sea";
                ++checked;
            }
        }
    }
    for (auto& [index, piece] : pieces) SDL_FreeSurface(piece);
    // Guards against a pass in which few or no points were looked at, for example because the
    // folders were not found.
    EXPECT_GT(checked, 3000u);
}

// The shop's roof and its room stand drawn while the main character is outside, each a diamond in
// its rectangle: a later chapter's piece standing on them would be hidden under the shop.
TEST_F(ArtManifestTest, NoLaterChaptersPieceStandsOnTheShop) {
    const Json shop = readJson("json/garden/chapter1/buildingList.json");
    // The centre and the half width and half height of a diamond that touches the middle of each
    // side of its rectangle.
    struct Diamond {
        std::string id;
        double cx, cy, rx, ry;
    };
    std::vector<Diamond> diamonds;
    for (const char* id : {"1_060", "1_075"}) {
        // at() throws if the shop's element or its first rectangle is gone, so the test can't pass
        // with no diamond to compare against. The rectangle is placed as in the land test: x
        // added, y subtracted.
        const Json& element = shop.at(id);
        const Json& r = element.at("rectArr").at(0);
        const double x0 = element.value("posX", 0.0) + r.value("x", 0.0);
        const double y0 = element.value("posY", 0.0) - r.value("y", 0.0);
        const double w = r.value("width", 0.0), h = r.value("height", 0.0);
        diamonds.push_back({id, x0 + w / 2, y0 + h / 2, w / 2, h / 2});
    }
    size_t checked = 0;
    for (int chapter = 2; chapter <= 8; ++chapter) {
        const std::string folder = "json/garden/chapter" + std::to_string(chapter) + "/";
        if (!fs::exists(fs::path(GAME_SOURCE_DIR) / "res" / folder)) continue;
        const Json buildings = readJson(folder + "buildingList.json");
        for (const auto& [id, element] : buildings.items()) {
            // Just the foot of a later piece is compared, not its touch areas.
            const double x = element.value("posX", 0.0), y = element.value("posY", 0.0);
            // The sum of the two scaled distances is 1 on the diamond's edge and less inside. With
            // half sizes 200 and 100, an offset of (50, 50) gives 0.25 + 0.5 = 0.75 and fails,
            // while (150, 50) gives 1.25 and passes although it is still inside the rectangle.
            for (const auto& d : diamonds)
                EXPECT_GE(std::abs(x - d.cx) / d.rx + std::abs(y - d.cy) / d.ry, 1.0)
                    << "chapter " << chapter << " " << id << " at " << x << "," << y << " stands on the shop's " << d.id;
            ++checked;
        }
    }
    EXPECT_GT(checked, 500u);
}

// The characters of the scripts and dialogues, looked up as the garden does, hold every
// animation and skin they are asked for; effects, sounds and asides of the scripts exist.
TEST_F(ArtManifestTest, StoryScriptsAndDialoguesFindEveryCharacterAnimationSkinEffectAndSound) {
    ArtCheck art;
    const Json birds = readJson("json/garden/birdConfig.json");
    // A failed load is kept as null too, so a character used in many lines is loaded, and its
    // missing files looked up, only once.
    std::map<std::string, std::shared_ptr<const velk::SkeletonData>> skeletons;
    auto skeletonOf = [&](const std::string& name,
                          const std::string& where) -> std::shared_ptr<const velk::SkeletonData> {
        auto it = skeletons.find(name);
        if (it != skeletons.end()) return it->second;
        // The table's name goes in with ".json" added, and the entry that comes back gives the
        // skeleton, atlas and texture in that order.
        const app::ResourceEntry e = app::utils::getBirdSpineConfig(name + ".json");
        return skeletons[name] = art.skeleton(e.arg(0), e.arg(1), e.arg(2), where);
    };
    // A line for a character the bird table lacks is skipped by the story engine and loads
    // nothing; the garden content test keeps such lines to the scenes known to hold them.
    auto character = [&](const std::string& id, const std::string& where) -> std::shared_ptr<const velk::SkeletonData> {
        if (!birds.contains(id)) return nullptr;
        return skeletonOf(birds[id]["spine"].get<std::string>(), where);
    };
    for (const auto& [id, bird] : birds.items())
        if (auto data = character(id, "birdConfig")) {
            // A bird without a standName has no such animation to check. The skin is checked for
            // each one that loaded, under "default" where none is given.
            const std::string stand = bird.value("standName", "");
            if (!stand.empty()) art.expect(data->findAnimation(stand) != nullptr, id + " stand " + stand, "birdConfig");
            art.expect(data->hasSkin(bird.value("skin", "default")), id + " skin", "birdConfig");
        }
    // Matches a whole line of the form Command("who", {options}) and captures its three parts.
    // PlayAnimation("7", {animation = "run"}) gives PlayAnimation, 7 and the text between the
    // braces. The raw string needs its "re" delimiter because the pattern itself contains a
    // parenthesis followed by a quote.
    const std::regex call(R"re(^\s*(\w+)\("([^"]+)", \{(.*)\}\)\s*$)re");
    // Picks up options whose value is in double quotes. One written another way is not collected
    // and reads as empty below.
    const std::regex option(R"re((\w+) = "([^"]*)")re");
    static const char* directions[] = {"DL", "L", "UL", "U", "UR", "R", "DR", "D"};
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GAME_SOURCE_DIR) / "garden_script")) {
        if (entry.path().extension() != ".story") continue;
        std::istringstream lines(readText(entry.path()));
        const std::string where = entry.path().filename().string();
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            // Lines of another shape are skipped, so a command written over several lines would
            // not be checked.
            if (!std::regex_match(line, m, call)) continue;
            const std::string command = m[1], who = m[2], body = m[3];
            std::map<std::string, std::string> o;
            // Reading o with [] below gives an empty text for an option the line lacks, so no
            // separate test for its presence is needed.
            for (std::sregex_iterator it(body.begin(), body.end(), option), end; it != end; ++it)
                o[(*it)[1]] = (*it)[2];
            // Does nothing when the character is unknown or its skeleton didn't load; the latter
            // has been recorded already.
            auto has = [&](const std::string& animation) {
                if (auto data = character(who, where))
                    art.expect(data->findAnimation(animation) != nullptr, who + " " + animation, where);
            };
            if (!o["skin"].empty())
                if (auto data = character(who, where))
                    art.expect(data->hasSkin(o["skin"]), who + " skin " + o["skin"], where);
            if (command == "PlayAnimation") has(o["animation"]);
            // A walk with a named animation needs a variant for each of the eight directions, such
            // as "DL_walk_" plus the name. With straight set to "1" it needs "role_straight_" plus
            // the name as well.
            if (command == "WalkToPoint" && !o["animation"].empty()) {
                if (o["straight"] == "1") has("role_straight_" + o["animation"]);
                for (const char* d : directions) has(std::string(d) + "_walk_" + o["animation"]);
            }
            // The plain walk is required for each WalkToPoint, including those that name an
            // animation of their own.
            if (command == "WalkToPoint")
                for (const char* d : directions) has(std::string(d) + "_walk");
            if (command == "PlayAudio") art.sound(o["id"], where);
            // The type decides where the effect's name leads: a spine effect is a skeleton in the
            // common garden folder that must hold the named animation, while a particle effect is
            // a .plist file.
            if (command == "PlayEffect" && o["type"] == "spine") {
                const std::string base = "effect/garden/common/" + o["name"];
                if (auto data = art.skeleton(base + ".json", base + ".atlas", base + ".pvr.ccz", where))
                    art.expect(data->findAnimation(o["animation"]) != nullptr, base + " " + o["animation"], where);
            }
            if (command == "PlayEffect" && o["type"] == "particle") art.file("particle/" + o["name"] + ".plist", where);
            if (command == "setAsideSpine") {
                // "aside_part2" is looked up in a different folder from the other asides. The
                // skeleton is asked for as .skel, which art.skeleton() turns into its .json
                // sibling.
                const std::string base =
                    (o["spineName"] == "aside_part2" ? "effect/garden/common/" : "effect/garden/common_l8888/") +
                    o["spineName"];
                if (auto data = art.skeleton(base + ".skel", base + ".atlas", base + ".png", where))
                    art.expect(data->findAnimation(o["spineAni"]) != nullptr, base + " " + o["spineAni"], where);
            }
        }
    }
    for (int chapter = 1; chapter <= 8; ++chapter) {
        const std::string file = "json/garden/chapter" + std::to_string(chapter) + "/drama.json";
        if (!fs::exists(fs::path(GAME_SOURCE_DIR) / "res" / file)) continue;
        const Json dramas = readJson(file);
        for (const auto& [drama, steps] : dramas.items())
            for (const auto& step : steps)
                for (const char* side : {"left", "right", "mid"}) {
                    // A step may fill any of the three places, and a place without an id has
                    // nobody to draw.
                    if (!step.contains(side) || !step[side].contains("id")) continue;
                    const Json& actor = step[side];
                    // Here the id is itself the skeleton's name, so it goes straight to
                    // skeletonOf() and not through the bird table as the scripts' characters do.
                    // An actor without an animation is checked for "run".
                    if (auto data = skeletonOf(actor["id"].get<std::string>(), file + " " + drama))
                        art.expect(data->findAnimation(actor.value("animation", "run")) != nullptr,
                                   actor["id"].get<std::string>() + " talk animation", file + " " + drama);
                }
    }
    EXPECT_TRUE(art.clean()) << art.report();
}

// Skeletons the code loads by name, outside the tables: the banish-pig event's pigs, balloons and
// aim, the garden's tip animations, and the tower's ambient animations and tiles.
TEST_F(ArtManifestTest, TheSkeletonsTheCodeLoadsHoldTheirAnimationsAndSkins) {
    ArtCheck art;
    // One skeleton by its path without extension, the ending of its texture, and what it must
    // contain. The loop below builds the file names from these.
    struct Loaded {
        std::string stem, texture;
        std::vector<std::string> animations, skins;
    };
    // Copied into std::string so that the + in the rows below joins texts.
    const std::string balloons = app::Balloon::FILE_ROOT, pop = app::Balloon::POP_ANIMATION;
    std::vector<Loaded> loaded = {
        {"effect/pig_balloon/pig/pig_balloon", ".png", {"smilestop_animation", "scareloop_rightup", "die"}, {}},
        {"effect/pig_balloon/bigpig/balloon_bigpig", ".png", {"lv2loop", "lv1loop", "die"}, {}},
        {"effect/pig_balloon/aim/aim", ".png", {"aim"}, {}},
        {balloons + "balloon", ".png", {"loop", pop}, {"blue", "green", "orange", "purple", "white"}},
        {balloons + "2balloon", ".png", {"2loop", pop, "attacked"}, {"2yellow", "2blue", "2red"}},
        // Asked for as "manual/...": the game searches "effect/" under each of its roots.
        {"effect/manual/guide", ".pvr.ccz", {"guide01"}, {}},
        {"effect/manual/guide_02", ".pvr.ccz", {"run"}, {}},
        {"effect/manual/guang", ".pvr.ccz", {"loop"}, {}},
        // The level's win panel and its hatchling show.
        {"star_win/welldone", ".png", {"appear", "loop"}, {}},
        {"star_win_reza/reza_welldone", ".png", {"run1", "loop"}, {}},
        {"star_win_flower/well_done_flower", ".png", {"run1"}, {}},
        {"hatchling/skeleton_light", ".png", {"run"}, {}},
    };
    // The tower's rows bring their own animations and skin, so a new ambient animation is covered
    // without a change here.
    for (const auto& row : app::TowerLayout::animation())
        loaded.push_back({row.name, ".pvr.ccz", row.run, {row.skin}});
    // The world map's marker bird and chest.
    loaded.push_back({"level_mark/skeleton_red", ".png", app::mapscene::MovePanel::idleRecord().act, {}});
    // Adds the jump to the marker bird pushed just before. back() means that row, so nothing may
    // be pushed in between.
    loaded.back().animations.push_back(app::mapscene::MovePanel::JUMP_ANIMATION);
    loaded.push_back({"effect/box_map/skeleton", ".png",
                      {"box1stop", "box1shake", "box1loading", "box1open", "box2loop", "box2loading", "box2open"}, {}});
    // The celebration's gift box (switched off), whose "gift" event starts the reward tiles.
    const std::string gift = app::GardenRewardPanel::GIFT_SPINE;
    loaded.push_back({gift, ".png", {"run"}, {}});
    // Loaded here as well as in the loop below, because the rows can't express this check: the
    // event has to be keyed inside "run", and being declared by the skeleton is not enough.
    if (auto data = art.skeleton(gift + ".json", gift + ".atlas", gift + ".png", "code")) {
        const auto* run = data->findAnimation("run");
        art.expect(run && std::any_of(run->events.begin(), run->events.end(),
                                      [](const velk::SkeletonEventKey& k) { return k.data.name == "gift"; }),
                   gift + " run keys the event gift", "code");
    }
    for (const auto& l : loaded) {
        // The tips' skeletons share their folder's atlas.
        const bool shared = l.stem.rfind("effect/manual/", 0) == 0;
        // For a stem under "effect/manual/" the atlas is final.atlas and the texture is "final"
        // plus the row's ending, so "effect/manual/guide" with ".pvr.ccz" gives
        // "effect/manual/final.pvr.ccz". Other stems use files of their own name.
        const std::string atlas = shared ? "effect/manual/final.atlas" : l.stem + ".atlas";
        const std::string texture = shared ? "effect/manual/final" + l.texture : l.stem + l.texture;
        auto data = art.skeleton(l.stem + ".json", atlas, texture, "code");
        if (!data) continue;
        for (const auto& a : l.animations) art.expect(data->findAnimation(a) != nullptr, l.stem + " " + a, "code");
        for (const auto& s : l.skins) art.expect(data->hasSkin(s), l.stem + " skin " + s, "code");
    }
    for (const auto& tile : app::TowerLayout::frame()) art.file(tile.image, "the tower's tiles");
    for (const char* image : {app::mapscene::WorldLevelButton::PASSED_IMAGE, app::mapscene::WorldLevelButton::NEXT_IMAGE,
                              app::mapscene::WorldLevelButton::LOCKED_IMAGE})
        art.image(image, "the world map's buttons");
    EXPECT_TRUE(art.clean()) << art.report();
}

// The quest book, its rows, the bird manual and the invitations: their pictures, and the
// skeletons with the animations, skins and events the popups wait for.
TEST_F(ArtManifestTest, TheQuestBookFamilyFindsItsPicturesAndSkeletons) {
    ArtCheck art;
    const char* where = "the quest book";
    for (const char* frame :
         {"new_bg_mid.png", "house_notebook_front_seconde_bg.png", "house_clip.png", "house_shine_star.png",
          "house_task.png", "house_message.png", "house_collection.png", "house_collection_init.png",
          "quest_panel_hua.png", "day_jindu1.png", "day_jindu2.png", "day_jindu3.png", "day_biank_07.png",
          "day_liwuhe_03.png", "house_dot_line.png", "a_home1_c1.png", "house_icon_bg1.png", "house_progress_bg2.png",
          "house_progress_bg.png", "house_star_light.png", "house_task_p1.png", "house_task_p2.png", "house_time.png",
          "house_task_right.png", "button_green.png", "house_collection_gold_coin2.png", "house_notebook_btn2.png",
          "house_shine_star2.png", "new_bg_small.png", "new_bg_small_2.png", "bg_title.png", "common_bar_1.png"})
        art.frame(frame, where);
    // The "#" makes this a frame lookup like those above; the pictures after it are loose files.
    art.image("#new_btn_red_small.png", where);
    for (const char* picture : {"invitationBg", "invitationBox", "invitationBtn", "loadingBar1", "loadingBar2",
                                "manual_button1", "manual_button2", "manual_frame", "manual_frame_gray", "manual_heart",
                                "manual_heartF", "noNet", "timeBg"})
        art.file(std::string("gfx/garden/manual/") + picture + ".png", where);
    // Unlike the rows of the test above, these give atlas and texture in full, since most of them
    // share one pair, and they add the events a popup waits for.
    struct Loaded {
        std::string json, atlas, texture;
        std::vector<std::string> animations, skins, events;
    };
    const std::vector<std::string> birds = {"bird_pink", "bird_yellow", "bird_blue", "bird_green", "bird_purple"};
    const std::string manual = "manual/final.atlas", manualTexture = "manual/final.pvr.ccz";
    const std::vector<Loaded> loaded = {
        {"manual/page_change.json", manual, manualTexture, {"stop1", "change1", "change2", "change3"}, {}, {}},
        {"manual/page_change_footer.json", manual, manualTexture, {"stop", "run"}, {}, {}},
        {"manual/progress_bar.json", manual, manualTexture, {"run"}, {}, {}},
        {"manual/level_heart.json", manual, manualTexture, {"stop", "appear"}, {}, {}},
        {"manual/unlock_bird.json", manual, manualTexture, {"lock", "unlock", "change"}, birds,
         {"unlock_fx", "unlock_light"}},
        {"manual/unlock_fx.json", manual, manualTexture, {"run"}, {}, {}},
        {"manual/unlock_light.json", manual, manualTexture, {"run"}, {}, {}},
        {"manual/button_change.json", manual, manualTexture, {"run"}, {}, {"change"}},
        {"manual/giftbox.json", manual, manualTexture, {"run"}, {}, {"dialog", "light", "prop"}},
        {"manual/giftbox_bird.json", manual, manualTexture, {"run"}, birds, {}},
        {"manual/giftbox_cap.json", manual, manualTexture, {"run"}, {}, {}},
        {"garden/quest/progress_bar.json", "garden/quest/progress_bar.atlas", "garden/quest/progress_bar.png",
         {"run", "end"}, {}, {}},
        {"garden/quest/progress_bar_2.json", "garden/quest/progress_bar_2.atlas", "garden/quest/progress_bar_2.png",
         {"run", "end", "1-2"}, {}, {}},
        {"garden/quest/task_light.json", "garden/quest/task_light.atlas", "garden/quest/task_light.pvr.ccz", {"1-2"},
         {}, {}},
        {"effect/score/words_light.json", "effect/score/words_light.atlas", "effect/score/words_light.pvr", {"run"},
         {}, {}},
    };
    for (const auto& l : loaded) {
        auto data = art.skeleton(l.json, l.atlas, l.texture, where);
        if (!data) continue;
        for (const auto& a : l.animations) art.expect(data->findAnimation(a) != nullptr, l.json + " " + a, where);
        for (const auto& s : l.skins) art.expect(data->hasSkin(s), l.json + " skin " + s, where);
        // Asks whether the skeleton declares the event, not whether one of its animations fires
        // it.
        for (const auto& e : l.events) art.expect(data->events.count(e) > 0, l.json + " event " + e, where);
    }
    EXPECT_TRUE(art.clean()) << art.report();
}

// Popups, bars and buttons were laid out on the sizes their placeholders had; the drawn
// pictures keep them, and garden elements take their cells' footprint.
TEST_F(ArtManifestTest, PicturesKeepTheSizesTheLayoutsWereMadeFor) {
    ArtCheck art;
    const Json sizes = readJson("placeholder_sizes.json");
    for (const auto& [name, size] : sizes.items()) {
        // The placeholder of "coin_gold.png" also stood for a frame asked for as "coin_gold".
        std::vector<std::string> names = {name};
        // For "coin_gold.png" the short name "coin_gold" is added only when a sheet holds such a
        // frame, so ordinary pictures aren't reported for a name nobody uses. Both must then have
        // the same size.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 &&
            art.hasFrame(name.substr(0, name.size() - 4)))
            names.push_back(name.substr(0, name.size() - 4));
        for (const auto& n : names) {
            // A missing picture comes back as 0 x 0, so it is reported here as a wrong size.
            const auto [w, h] = art.sizeOf(n);
            art.expect(w == size[0].get<int>() && h == size[1].get<int>(),
                       n + " is " + std::to_string(w) + " x " + std::to_string(h) + ", not " + size.dump(),
                       "placeholder_sizes.json");
        }
    }
    const Json buildings = readJson("json/garden/chapter1/buildingList.json");
    for (const auto& [id, element] : buildings.items()) {
        // The picture must match the first rectangle of its element exactly, in pixels.
        const auto [w, h] = art.sizeOf(element["imageName"].get<std::string>() + ".png");
        const Json& cells = element["rectArr"][0];
        art.expect(w == cells["width"].get<int>() && h == cells["height"].get<int>(), id + " is not its cells' size",
                   "buildingList.json");
    }
    EXPECT_TRUE(art.clean()) << art.report();
}

// The level scene's textures, with the element effects of every element a level may hold,
// each texture once, as 32-bit pixels.
TEST_F(ArtManifestTest, TheLevelSceneFitsItsTextureBudget) {
    ArtCheck art;
    // Collected by name, so a texture that several elements use is counted once.
    std::set<std::string> textures;
    // The texture sits at a different place for each kind: argument 0 for a picture, 1 for a sheet
    // and 2 for a skeleton.
    auto add = [&](const app::ResourceEntry& e) {
        if (e.kind == 0) textures.insert(e.arg(0));
        if (e.kind == 1) textures.insert(e.arg(1));
        if (e.kind == 2) textures.insert(e.arg(2));
    };
    const auto& level = app::sceneResourceProfiles().at("app.battlescene.BattleScene");
    for (const auto* list : {&level.load, &level.loadRGBA8888})
        for (const auto& e : *list) add(e);
    for (int id = 10000; id <= 100000; ++id)
        if (const auto* row = app::elementResourceRow(id))
            for (const auto* list : {&row->effect, &row->rgba8888})
                for (const auto& e : *list) add(e);
    double megabytes = 0;
    for (const auto& t : textures) {
        const auto [w, h] = art.sizeOf(t);
        art.expect(w > 0 && h > 0, t, "level scene");
        // Four bytes a pixel, so a texture of 1024 x 1024 takes 4 MB and ten of them fill the
        // budget. The cast makes the whole product floating point, which keeps large sizes from
        // overflowing an int.
        megabytes += static_cast<double>(w) * h * 4 / (1024.0 * 1024.0);
    }
    EXPECT_TRUE(art.clean()) << art.report();
    EXPECT_LE(megabytes, LEVEL_SCENE_BUDGET_MB) << textures.size() << " textures";
    // Writes the measured size into the test report on a pass too, so that growth can be followed
    // before the limit is reached.
    RecordProperty("levelSceneMegabytes", std::to_string(megabytes));
}

// A sheet's frames lie inside its texture, each on pixels of its own.
TEST_F(ArtManifestTest, EverySheetsFramesLieApartInsideItsTexture) {
    std::istringstream files(readText(fs::path(GAME_ART_DIR) / "art-files.txt"));
    // Captures position and size in the order x, y, width, height, which is the order Box is
    // filled in below.
    const std::regex frame(R"(<key>frame</key><string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>)");
    const std::regex size(R"(<key>size</key><string>\{(\d+),(\d+)\}</string>)");
    size_t sheets = 0;
    for (std::string file; std::getline(files, file);) {
        if (file.size() < 6 || file.compare(file.size() - 6, 6, ".plist") != 0) continue;
        const std::string text = readText(fs::path(GAME_ART_DIR) / file);
        std::smatch m;
        if (!std::regex_search(text, m, size)) continue;  // a particle file, not a sheet
        ++sheets;
        const int width = std::stoi(m[1]), height = std::stoi(m[2]);
        struct Box {
            int x, y, w, h;
        };
        std::vector<Box> boxes;
        for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it)
            boxes.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            // A frame may end exactly on the texture's edge, as the far sides are compared with
            // <=.
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= width && a.y + a.h <= height) << file << " frame " << i;
            // Starting at i + 1 compares each pair once and never a frame with itself.
            for (size_t k = i + 1; k < boxes.size(); ++k) {
                const Box& b = boxes[k];
                // Two frames overlap only if they do so across and down at once. Frames that
                // merely touch pass: one from 0 to 10 and the next starting at 10 fail the test 10
                // < 10.
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    << file << ": frames " << i << " and " << k << " overlap";
            }
        }
    }
    // Without this an empty file list, or a size pattern that no longer matches, would let the
    // test pass with nothing compared.
    EXPECT_GT(sheets, 50u);
}

// The music the scenes play by name: every level background's track and ambient, and the tower's.
TEST_F(ArtManifestTest, TheMusicTheScenesPlayHasItsFiles) {
    ArtCheck art;
    for (int background = 0; background <= 9; ++background) {
        // The second name may be null for a background without an ambient sound, so it is tested
        // before use.
        const auto [music, ambient] = app::BattleScene::musicOf(background);
        art.sound(music, "level background " + std::to_string(background));
        if (ambient) art.sound(ambient, "level background " + std::to_string(background));
    }
    for (const char* id : {"map_mightymountain", "amb_mightymountain_map"}) art.sound(id, "the tower");
    EXPECT_TRUE(art.clean()) << art.report();
}

TEST_F(ArtManifestTest, EverySoundTheCodeNamesIsInTheTable) {
    ArtCheck art;
    // Ids written whole in a play call or kept in a sound constant ("COMPLETE_SOUND = ..."); the
    // tower's star sounds are named by their number.
    const std::regex named(R"re(play(Effect|BackgroundMusic)\(\s*"([^"]+)"\s*[,)]|[A-Z_]*SOUND = "([^"]+)")re");
    // Reads the game's own sources, so a sound named in a new play call is covered without being
    // listed here. An id joined from pieces is not matched, because the closing quote must be
    // followed by a comma or a parenthesis.
    for (const char* folder : {"app", "velk"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(GAME_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            const std::string text = readText(entry.path());
            // Group 2 holds the id of a play call and group 3 that of a sound constant; just one
            // of them takes part in a match. The iterator points into text, which must live
            // through the loop.
            for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m)
                art.sound((*m)[2].matched ? (*m)[2] : (*m)[3], entry.path().filename().string());
        }
    for (int star = 1; star <= 3; ++star) art.sound("get_star_" + std::to_string(star), "PiggyTowerWin.cpp");
    EXPECT_TRUE(art.clean()) << art.report();
}

TEST_F(ArtManifestTest, EverySoundOfTheTableHasItsFile) {
    ArtCheck art;
    const Json table = readJson("audio/config.json");
    // The ids come from the same table that sound() looks in, so what can fail here is a file
    // named in a row.
    for (const auto& [id, row] : table["audio"].items()) art.sound(id, "audio/config.json");
    EXPECT_TRUE(art.clean()) << art.report();
}

}  // namespace
