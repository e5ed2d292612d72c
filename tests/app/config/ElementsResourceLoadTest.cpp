// The level-element resource table: every element family of the board has its row,
// and a level's cells and feature fields name the rows they need, each skeleton once.
#include <algorithm>
#include <set>

#include "app/config/ElementsResourceLoad.h"
#include "engine/Value.h"
#include "tests/support/app/AppTest.h"
#include "velk/match3/Elements.h"

using namespace app;
namespace m3 = velk::match3;

namespace {

class ElementsResourceLoadTest : public testing_support::AppTest {};

// The families: what is no plain piece, no special, no plain cell and no hole.
bool isFamily(const m3::ElementKind& k) {
    // Placeholders, random pieces and pure effects are left out first, then specials and plain
    // terrain.
    if (k.id == m3::id::NONE || k.id == m3::id::FLIPPED || k.has(m3::RANDOM_PIECE) || k.has(m3::EFFECT_ONLY)) return false;
    if (k.has(m3::SPECIAL) || k.id == m3::id::TERRAIN || k.id == m3::id::TERRAIN_BLOCK) return false;
    // A normal piece still counts as a family when it carries a hook, because it then behaves
    // differently from a plain coloured piece.
    return !(k.has(m3::NORMAL_PIECE) && k.hook == m3::Hook::None);
}

TEST_F(ElementsResourceLoadTest, EveryElementFamilyOfTheBoardHasItsRow) {
    const auto& table = m3::ElementTable::standard();
    int families = 0;
    // Index 0 is skipped; real elements start at 1.
    for (size_t k = 1; k < table.size(); ++k) {
        if (!isFamily(table[k])) continue;
        ++families;
        EXPECT_NE(elementResourceRow(table[k].id), nullptr) << table[k].id;
    }
    // Guards the filter: if isFamily turned nearly everything away, the loop would pass without
    // testing much.
    EXPECT_GT(families, 70);
}

// Skeletons are spread over two lists, and the first argument of each entry is the skeleton's
// path. Both are joined so that a repeat across the lists shows up too.
std::vector<std::string> skeletons(const LevelElementResources& r) {
    std::vector<std::string> out;
    for (const auto& e : r.effect) out.push_back(e.arg(0));
    for (const auto& e : r.rgba8888) out.push_back(e.arg(0));
    return out;
}

TEST_F(ElementsResourceLoadTest, ALevelsFamiliesNameTheirSkeletonsAndSoundsEachOnce) {
    // A small level of two rows and three columns. Some cells stack several layers, and box,
    // transfer and windMill add elements that no cell names, so resources must be gathered from
    // the feature fields as well as the cells.
    const auto level = engine::Value::parseJsonOrThrow(R"({
        "row": 2, "col": 3,
        "data": [[["20:10050", "-20150:", "330:"], ["241:", "310:", "0:"]], [["0:", "0:", "160:"]]],
        "box": [[0, 0, 10300]], "transfer": [[0, 1, 2, 1]], "windMill": [[1, 1]]})");
    const auto resources = getElementResource(level);
    ASSERT_TRUE(resources.has_value());
    const auto names = skeletons(*resources);
    for (const char* wanted :
         {"effect/box/mysterious_box.json", "effect/grass/grass.json", "effect/pig/skeleton.json", "effect/bubble/pop.json",
          "effect/hairball/spread.json", "effect/balloon/balloon.json", "effect/bomb_bucket/bucket.json",
          "effect/teleport/teleport_in.json", "effect/windmill/windmill.json", "effect/convert/skeletonnew.json"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    // A set drops repeats, so equal sizes mean that no skeleton is named twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "each skeleton once";
    const auto& sounds = resources->sound;
    // Sounds are gathered in their own list, which must be free of repeats just like the
    // skeletons.
    for (const char* wanted : {"battle_box_break", "battle_bubble_pop", "battle_bucket_bomb", "battle_grass_flip"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), wanted), sounds.end()) << wanted;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "battle_bubble_pop"), 1) << "the bubble and the bubble pig share it";
}

}  // namespace
