// Every element family through the model: one fixture level per family in
// tests/fixtures/levels/elements, each with its plays (a script of calls and what
// must follow: target reports, events, cells, counts). The game's own target table
// maps the targets. Each play also replays to the hash in hashes.golden.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/match3/BoardFixture.h"

using namespace match3test;
using nlohmann::json;
using velk::match3::Layer;
using velk::match3::Status;
using velk::match3::TargetTable;

namespace {

const std::string DIR = std::string(TEST_FIXTURES_DIR) + "/levels/elements";
// Built from DIR, so it must stay below it: constants in one file are set up in the order they are
// written.
const std::string GOLDEN = DIR + "/hashes.golden";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string: the
// JSON parser then throws, while readGolden just ends up with an empty map.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TargetTable gameTargets() {
    TargetTable table;
    const json file = json::parse(readFile(std::string(GAME_SOURCE_DIR) + "/res/json/target.json"));
    // JSON keys are strings, so each source id is converted; a key that does not begin with a
    // number throws.
    for (const auto& [from, to] : file.items()) table[std::stoi(from)] = to.get<int>();
    return table;
}

// One test parameter. The level is the whole fixture text, plays included, and goes to Board::load
// unchanged; play is the single entry that this test runs.
struct Play {
    std::string family;  // the fixture's name
    std::string name;
    std::string level;   // the record
    json play;
};

std::ostream& operator<<(std::ostream& out, const Play& p) { return out << p.family << ": " << p.name; }

std::vector<Play> plays() {
    std::vector<Play> out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(DIR))
        if (entry.path().extension() == ".json" && entry.path().stem() != "showcase") files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the tests the same order on each machine.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string text = readFile(path.string());
        const json level = json::parse(text);
        // A fixture without "plays" adds no test, and one with several adds a test for each.
        for (const auto& p : level.value("plays", json::array()))
            out.push_back({path.stem().string(), p.value("name", "?"), text, p});
    }
    return out;
}

Layer layerOf(const std::string& name) {
    if (name == "floor") return Layer::Floor;
    if (name == "cover") return Layer::Cover;
    if (name == "blocker") return Layer::Blocker;
    // Any other name, a misspelt one included, reads as the piece layer.
    return Layer::Piece;
}

std::string statusName(Status s) {
    switch (s) {
        case Status::Ready: return "ready";
        case Status::Playing: return "playing";
        case Status::OutOfMoves: return "out of moves";
        case Status::Won: return "won";
        case Status::Failed: return "failed";
        case Status::Ended: return "ended";
    }
    // Reached only for a value outside the listed ones; the switch has no default, so a compiler
    // can warn when a status is added.
    return "?";
}

// An event as "kind element" (view events) or "NAME payload" (contract events).
std::string line(const RecordingSink& sink, size_t i) {
    const auto& e = sink[i];
    std::string out(velk::match3::eventName(e.kind));
    if (velk::match3::isContract(e.kind)) {
        if (!sink.payload(i).empty()) out += " " + std::string(sink.payload(i));
    } else if (e.element) {
        out += " " + std::to_string(e.element);
    }
    return out;
}

// The text for the failure trace: one event a line with its start time in front.
std::string everything(const RecordingSink& sink) {
    std::string out;
    for (size_t i = 0; i < sink.size(); ++i) out += "  " + std::to_string(sink[i].start) + " " + line(sink, i) + "\n";
    return out;
}

// Each line is a key, a tab and a hash. Keys may contain spaces, as play names do, but no tab.
std::map<std::string, std::string> readGolden() {
    std::map<std::string, std::string> out;
    std::istringstream in(readFile(GOLDEN));
    std::string key, hash;
    while (std::getline(in, key, '\t') && std::getline(in, hash)) out[key] = hash;
    return out;
}

class Elements : public ::testing::TestWithParam<Play> {};

TEST_P(Elements, PlaysAsItsFixtureSays) {
    const Play& p = GetParam();
    // The reference is bound to a temporary, which keeps that value alive until the test ends.
    const json& expect = p.play.value("expect", json::object());
    auto loaded = Board::load(p.level, gameTargets(), p.play.value("seed", 1));
    for (const auto& e : loaded.errors) ADD_FAILURE() << e.text();
    ASSERT_TRUE(loaded.ok());
    Board board = *loaded.board;
    RecordingSink sink;
    // Unlike the rules table, events of the start are recorded here, so expectations can name
    // them.
    if (p.play.value("start", true)) board.startGame(sink);
    runScript(board, p.play.value("script", std::vector<std::string>{}), sink);
    // The trace is printed with any failure below, so the events and the final grid are at hand
    // without another run.
    SCOPED_TRACE("events:\n" + everything(sink) + "board:\n" + [&] {
        std::string grid;
        for (const auto& row : rows(board)) grid += "  " + row + "\n";
        return grid;
    }());

    if (expect.contains("targets")) {
        std::string last;
        for (size_t i = 0; i < sink.size(); ++i)
            if (sink[i].kind == EventKind::UpdateTarget) last = std::string(sink.payload(i));
        EXPECT_EQ(last, expect["targets"].get<std::string>()) << "the last UPDATE_TARGET";
    }
    if (expect.contains("contract")) {
        // In this order, among the contract events.
        size_t at = 0;
        const auto wanted = expect["contract"].get<std::vector<std::string>>();
        // The position moves on only at a match, so other contract events may lie in between. With
        // A and C wanted, A B C passes and C A stops at 1.
        for (size_t i = 0; i < sink.size() && at < wanted.size(); ++i)
            if (velk::match3::isContract(sink[i].kind) && line(sink, i) == wanted[at]) ++at;
        EXPECT_EQ(at, wanted.size()) << "missing from the contract events: " << (at < wanted.size() ? wanted[at] : "");
    }
    if (expect.contains("events")) {
        // Exactly these, in time order, among the events of the kinds (and elements) named.
        const auto& e = expect["events"];
        const auto kinds = e["kinds"].get<std::vector<std::string>>();
        const auto elements = e.value("of", std::vector<int>{});
        std::vector<std::string> got;
        for (size_t i = 0; i < sink.size(); ++i) {
            const std::string name(velk::match3::eventName(sink[i].kind));
            if (std::find(kinds.begin(), kinds.end(), name) == kinds.end()) continue;
            // Without "of" the list is empty and events of any element count.
            if (!elements.empty() && std::find(elements.begin(), elements.end(), sink[i].element) == elements.end()) continue;
            got.push_back(line(sink, i));
        }
        EXPECT_EQ(got, e["list"].get<std::vector<std::string>>());
    }
    for (const auto& cell : expect.value("cells", json::array())) {
        // [x, y, layer, id] or [x, y, layer, id, hp]
        const int at = board.cellAt(cell[0].get<int>(), cell[1].get<int>());
        const Layer layer = layerOf(cell[2].get<std::string>());
        EXPECT_EQ(board.elementAt(at, layer), cell[3].get<int>()) << cell.dump();
        // Hit points are compared only when a fifth entry gives them.
        if (cell.size() > 4) {
            EXPECT_EQ(board.hpAt(at, layer), cell[4].get<int>()) << cell.dump() << " hp";
        }
    }
    for (const auto& box : expect.value("contents", json::array()))  // [x, y, id held]
        EXPECT_EQ(board.contentAt(board.cellAt(box[0].get<int>(), box[1].get<int>())), box[2].get<int>()) << box.dump();
    for (const auto& wall : expect.value("walls", json::array())) {  // [x, y, side, id, hp]
        const int at = board.cellAt(wall[0].get<int>(), wall[1].get<int>());
        EXPECT_EQ(board.wallAt(at, wall[2].get<int>()), wall[3].get<int>()) << wall.dump();
        EXPECT_EQ(board.wallHpAt(at, wall[2].get<int>()), wall[4].get<int>()) << wall.dump() << " hp";
    }
    // Kept in a variable because items() only refers to the object; on a temporary it would dangle
    // during the loop.
    const json counts = expect.value("count", json::object());
    for (const auto& [id, n] : counts.items())
        EXPECT_EQ(board.countOf(std::stoi(id)), n.get<int>()) << "countOf(" << id << ")";
    if (expect.contains("status")) {
        EXPECT_EQ(statusName(board.status()), expect["status"].get<std::string>());
    }
    if (expect.contains("moves")) {
        EXPECT_EQ(board.movesLeft(), expect["moves"].get<int>());
    }

    // The play replays to its golden hash.
    char hash[32];
    // Padded to sixteen hex digits, so hashes compare as plain text.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(board.hash()));
    // Names must differ within a family, or two plays would share one golden line.
    const std::string key = p.family + "/" + p.name;
    // Having the variable set is enough, whatever its value. The play then rewrites its own entry,
    // keeps the others and skips the comparison; the expectations above have been checked by then.
    // The map writes keys in sorted order, so an update changes only the lines concerned.
    if (std::getenv("MATCH3_UPDATE_GOLDEN")) {
        auto golden = readGolden();
        golden[key] = hash;
        std::ofstream out(GOLDEN, std::ios::binary);
        for (const auto& [k, h] : golden) out << k << '\t' << h << '\n';
        return;
    }
    const auto golden = readGolden();
    const auto it = golden.find(key);
    // A new play fails until its hash has been written, so it cannot go unnoticed.
    ASSERT_NE(it, golden.end()) << key << " has no golden hash; run with MATCH3_UPDATE_GOLDEN=1 to write it";
    EXPECT_EQ(it->second, hash) << "the play changed; if on purpose, run with MATCH3_UPDATE_GOLDEN=1";
}

// The fixtures are read while the tests are being registered, before any of them runs. The family
// goes in front, so equal play names in different families stay apart.
INSTANTIATE_TEST_SUITE_P(Fixtures, Elements, ::testing::ValuesIn(plays()), [](const auto& info) {
    std::string name = info.param.family + "_";
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
