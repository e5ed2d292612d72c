// The level reader: what a record may hold, and the errors that keep a board from loading.
#include <string>

#include "tests/match3/BoardFixture.h"

using namespace match3test;
using nlohmann::json;
using velk::match3::Layer;

namespace {

// A board of three columns and two rows. The cases alter a copy of it, so in their expected texts
// x runs from 0 to 2 and y from 0 to 1 unless the case changes the size.
json base() { return json::parse(record({"RRB", "BYY"})); }

// One faulty record. The text in what is printed on a failure to tell the cases apart.
struct Bad {
    const char* what;
    std::string text;       // the record
    std::string expected;   // the first error's text
};

// Sets whole fields on a fresh base(): a given "data" replaces the pieces of base() instead of
// merging with them, and a key that base() lacks is added. It cannot remove a key, which is why
// the "no moves" case erases "step" in a lambda of its own.
std::string with(std::initializer_list<std::pair<const char*, json>> fields) {
    json r = base();
    for (const auto& [key, value] : fields) r[key] = value;
    return r.dump();
}

// One data layer of one row.
json cells(std::initializer_list<const char*> texts) {
    // The data field nests as layers, rows, texts, so cells({"10:"}) gives [[["10:"]]]. The
    // explicit json::array calls keep each level an array whatever it holds.
    json row = json::array();
    for (const char* t : texts) row.push_back(t);
    return json::array({json::array({row})});
}

// Only the first error is compared, so a record may raise more, but the fault under test has to be
// reported before them.
TEST(LevelReader, NamesTheFieldAndCellOfEachFault) {
    // The clash is at x = 1, y = 0: the first list puts "10:" there and the second "11:". The "0:"
    // at x = 0 of the second list adds nothing, so that cell raises no error.
    const json twoLayers = json::array({json::array({json::array({"10:", "10:", "12:"}), json::array({"12:", "11:", "11:"})}),
                                        json::array({json::array({"0:", "11:"})})});
    // Messages give a cell as (column, row), and an element by its id, which is the text's code
    // plus 10000: "130:" is reported as 10130. Some cases rest on arithmetic. Raising row to 3
    // over the two rows of base() leaves three buried cells, so four elements are one too many.
    // The belts at (0, 0) and (2, 0) both name (1, 0) as their end. The last two cases also fix
    // the order of checks: forty brackets are valid JSON but no object, and a run of spaces is no
    // JSON, yet depth and size are what must be reported.
    const std::vector<Bad> cases = {
        {"two pieces in a cell", with({{"data", twoLayers}}), "data (1, 0): two elements of one layer in a cell"},
        {"an unknown code", with({{"data", json::array({json::array({json::array({"10:", "999:"})})})}}),
         "data (1, 0): unknown code 999"},
        {"a malformed text", with({{"data", json::array({json::array({json::array({"10:", "x1:"})})})}}),
         "data (1, 0): malformed element text \"x1:\""},
        {"a number for a text", with({{"data", json::array({json::array({json::array({10})})})}}),
         "data (0, 0): not an element text"},
        {"a cell off the board", with({{"col", 2}}), "data (2, 0): a coordinate off the board"},
        {"a wall off the board", with({{"wall", json::array({json::array({5, 5, 10170, 0})})}}),
         "wall (5, 5): a coordinate off the board"},
        {"an unknown wall", with({{"wall", json::array({json::array({0, 0, 10175, 0})})}}),
         "wall (0, 0): unknown wall 10175"},
        {"a negative step", with({{"step", -1}}), "step: negative count -1"},
        {"a negative target count", with({{"targets", json::array({json::array({10010, -2})})}}),
         "targets: negative count -2 for 10010"},
        {"a negative weight", with({{"birdsPer", json::array({json::array({"10010:", -1})})}}),
         "birdsPer: negative count -1"},
        {"a negative buried count", with({{"mapMode", 5}, {"digModel", json::array({10050, -3})}}),
         "digModel: negative count -3 for 10050"},
        {"too many buried elements", with({{"mapMode", 5}, {"row", 3}, {"digModel", json::array({10050, 4})}}),
         "digModel: 4 elements for 3 buried cells"},
        {"a spawner that cannot fall", with({{"fillQueue", json::array({json::array({"130:"})})}}),
         "fillQueue (column 0): element 10130 cannot fall in"},
        {"a teleporter on a hole", with({{"data", json::array({json::array({json::array({"10:", "0:"}), json::array({"10:", "11:"})})})},
                                         {"transfer", json::array({json::array({0, 0, 1, 0})})}}),
         "transfer (1, 0): a teleporter on a hole"},
        {"a portal pair without an exit", with({{"portal", json::array({json::array({json::array({"10250:1", 0, 0})}), json::array()})}}),
         "portal (0, 0): pair 1 has no exit"},
        {"a box off the board", with({{"box", json::array({json::array({7, 0, 10050})})}}), "box (7, 0): a coordinate off the board"},
        {"too many columns", with({{"col", 19}}), "col: must be a whole number from 1 to 18"},
        {"too many rows for a normal level", with({{"row", 12}}), "row: a normal level has at most 11 rows"},
        {"no moves", [] { json r = base(); r.erase("step"); return r.dump(); }(), "step: missing"},
        {"an effect on the board", with({{"data", json::array({json::array({json::array({"10561:"})})})}}),
         "data (0, 0): element 20561 cannot stand on the board"},
        // The element families' texts and fields.
        {"a belt written as a cell text", with({{"data", cells({"110:", "10:"})}}),
         "data (0, 0): element 10110 is placed by its own level field"},
        {"a bucket's fill that is no count", with({{"data", cells({"40:x"})}}), "data (0, 0): malformed count \"x\" for 10040"},
        {"a coconut of no colour", with({{"data", cells({"360:9"})}}), "data (0, 0): malformed colour \"9\" for 10360"},
        {"a box holding an unknown element", with({{"data", cells({"20:99999"})}}), "data (0, 0): unknown element 99999"},
        {"a box holding a big pig", with({{"data", cells({"20:10190"})}}),
         "data (0, 0): element 10190 cannot be held in a box"},
        {"a random box without randomBoxInfo", with({{"data", cells({"10:", "20:r"})}}),
         "data (1, 0): a random box without randomBoxInfo"},
        {"a big pig reaching off the board", with({{"data", cells({"10:", "10:", "190:"})}}),
         "data (2, 0): element 10190 reaches off the board"},
        {"a big pig over another element", with({{"data", cells({"190:", "10:"})}}),
         "data (1, 0): element 10190 overlaps another element"},
        {"a ladder pig off its ladder", with({{"data", cells({"341:"})}}), "data (0, 0): a ladder pig off its ladder"},
        {"a belt without a direction", with({{"beltData", json::array({json::array({0, 0, 7, 1, 0})})}}),
         "beltData (0, 0): direction 7 is not 0-3"},
        {"two belts into one cell", with({{"beltData", json::array({json::array({0, 0, 1, 1, 0}), json::array({2, 0, 0, 1, 0}),
                                                                    json::array({1, 0, 3, 1, 1})})}}),
         "beltData (1, 0): two belts lead into one cell"},
        {"a windmill on a piece", with({{"windMill", json::array({json::array({0, 0})})}}),
         "windMill (0, 0): the cell holds element 10010"},
        {"a buried windmill", with({{"mapMode", 5}, {"row", 4}, {"digModel", json::array({10280, 1})}}),
         "digModel: element 10280 cannot be buried"},
        {"not an object", "[1, 2]", "record: not a JSON object"},
        {"too deep", std::string(40, '[') + std::string(40, ']'), "record: nested deeper than 32"},
        {"too large", std::string(velk::match3::MAX_RECORD_BYTES + 1, ' '), "record: larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        const auto loaded = Board::load(c.text, {}, 1);
        EXPECT_FALSE(loaded.ok()) << c.what;
        // This has to stop the test, because front() on an empty list is undefined. The EXPECT
        // lines around it let the remaining cases run after a mismatch.
        ASSERT_FALSE(loaded.errors.empty()) << c.what;
        EXPECT_EQ(loaded.errors.front().text(), c.expected) << c.what;
    }
    // The text breaks off inside a string. With position 0, rfind can match only at the start, so
    // this checks the prefix and leaves the wording after it free.
    const auto junk = Board::load("{\"step\": 3, \"data\": [[[\"10", {}, 1);
    ASSERT_FALSE(junk.ok());
    EXPECT_EQ(junk.errors.front().text().rfind("record: not JSON", 0), 0u);
}

TEST(LevelReader, ReadsTheBoardFields) {
    json r = base();
    // A key the reader does not know must not raise an error.
    r["unknownField"] = {{"anything", 1}};
    r["step"] = "12";  // a number or numeric text
    // The element decides the layer, not the position in data: this list comes second, yet cell 0
    // ends with 10140 on the floor and keeps 10010 as its piece.
    r["data"].push_back(json::array({json::array({"140:", "140:", "140:"})}));  // a floor layer under the pieces
    // The last number, 1, is what wallAt takes as its second argument below.
    r["wall"] = json::array({json::array({0, 0, 10180, 1})});
    r["birdsPer"] = json::array({json::array({"10016:", 3})});
    // Just the first entry counts. The string and the one-number list are dropped without an
    // error, and the extra object after the count is ignored, so one target remains.
    r["targets"] = json::array({json::array({10010, 4, {{"x", 10}, {"y", 20}}}), "ignored", json::array({1})});
    r["portal"] = json::array({json::array(), json::array({nullptr, json::array({1, 2, 1, 1})})});  // holes of sparse lists
    const auto loaded = Board::load(r.dump(), {}, 5);
    // Prints every error before the next line stops the test; otherwise a failed load would not
    // show its reason.
    for (const auto& e : loaded.errors) ADD_FAILURE() << e.text();
    ASSERT_TRUE(loaded.ok());
    const Board& b = *loaded.board;
    EXPECT_EQ(b.cols(), 3);
    EXPECT_EQ(b.rows(), 2);
    EXPECT_EQ(b.movesLeft(), 12);
    EXPECT_EQ(b.elementAt(0, Layer::Floor), 10140);
    EXPECT_EQ(b.elementAt(0, Layer::Piece), 10010);
    EXPECT_EQ(b.wallAt(0, 1), 10180);
    // The size is asserted first so that the index below stays in range.
    ASSERT_EQ(b.targets().size(), 1u);
    EXPECT_EQ(b.targets()[0].id, 10010);
    EXPECT_EQ(b.targets()[0].count, 4);
}

// With a single colour in birdsPer the draw has one possible result, so the expected ids hold for
// any seed. The converter 19030 becomes 19035: 10014 is the fifth colour counting from 10010.
TEST(LevelReader, RandomPiecesAndUncolouredConvertersTakeTheirColoursAtLoad) {
    const auto loaded = Board::load(record({"__"}, {{"data", json::array({json::array({json::array({"1:", "9030:"})})})},
                                                       {"birdsPer", json::array({json::array({"10014:", 1})})}}),
                                    {}, 3);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.board->elementAt(0, Layer::Piece), 10014);  // black is the only colour it may draw
    EXPECT_EQ(loaded.board->elementAt(1, Layer::Piece), 19035);
}

}  // namespace
