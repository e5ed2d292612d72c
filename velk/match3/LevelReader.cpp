/*
 * Parses a level record's JSON and checks it field by field against an ElementTable, filling a
 * LevelPlan and a list of located errors. readLevel bounds the text's size and nesting, then hands
 * the parsed record to a Reader made for that one call. The Reader settles the board size first
 * and stops there on an error, because its per-cell arrays are sized from it. Cell texts come
 * next, then the fields that add or change elements, and last the lists that ask what the cells
 * hold. Later faults are collected without stopping the read, so a plan with errors beside it may
 * be half filled.
 */
#include "velk/match3/LevelReader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace velk::match3 {

namespace {

using json = nlohmann::json;

constexpr size_t MAX_LAYERS = 8;
constexpr size_t MAX_LIST = 2048;        // entries of any one feature list
// Summed over all columns of fillQueue, because MAX_LIST there bounds only the number of columns
// and not their lengths.
constexpr size_t MAX_FILL_ENTRIES = 4096;
constexpr size_t MAX_DIG_PAIRS = 64;
// Past this many faults error() drops the rest, but reading still goes on to the end.
constexpr size_t MAX_ERRORS = 64;
constexpr size_t MAX_MORE = 64;
// A clamp, not a fault: a target count, bird weight or random box weight above it is stored as
// 1,000,000.
constexpr int MAX_COUNT = 1'000'000;
constexpr int MAX_ELEMENT_COUNT = 99;  // an element's hp, fill or countdown

// Thrown out of the parser's callback to abandon the parse at once. It derives from nothing, so
// the handler for json::exception would not catch it and readLevel needs a handler of its own.
struct TooDeep {};

// A JSON number as an int, or nullopt. Text, booleans, null and containers give nullopt as well,
// so a caller that also accepts digits in quotes has to use numberOrText.
std::optional<int> wholeNumber(const json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(n);
    }
    if (v.is_number_unsigned()) {
        const auto n = v.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested before the cast, since converting a double that int cannot hold is
        // undefined, and both bounds lie inside a 32-bit int. Written as a negation, the test also
        // refuses NaN. After it 5.0 gives 5, while 5.5 truncates to 5, differs from the original
        // and gives nullopt.
        if (!(d >= -2e9 && d <= 2e9)) return std::nullopt;
        const auto n = static_cast<int>(d);
        if (static_cast<double>(n) != d) return std::nullopt;
        return n;
    }
    return std::nullopt;
}

// The whole text has to be the number: "12" and "-3" pass, while "12a", " 12", "+12" and an empty
// text give nullopt, because from_chars skips no blanks, takes no plus sign and its end pointer
// must reach the end of the text.
std::optional<int> numberOrText(const json& v) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        int n = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
        return n;
    }
    return wholeNumber(v);
}

// Only true or a whole number above 0 counts as set. Everything else, the text "1" included, reads
// as false and is not reported.
bool flag(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    const auto n = wholeNumber(v);
    return n && *n > 0;
}

// Holds the working state of one read. The plan is only added to and never cleared here, so a
// Reader serves a single record. The per-cell arrays are sized in read() after readSize, and most
// of the private methods index them without a check of their own, so their coordinates must have
// passed onBoard first.
class Reader {
public:
    Reader(const ElementTable& table, ReadResult& out) : m_table(table), m_out(out), m_plan(out.plan) {}

    void read(const json& record);

private:
    const ElementTable& m_table;
    ReadResult& m_out;
    LevelPlan& m_plan;
    // A cell with no bit set is a hole, which is what playable() tests. Blockers are entered under
    // the Piece bit, so a blocker and a piece in one cell collide.
    std::vector<uint8_t> m_layers;  // per cell, a bit per layer already taken
    // Per cell, 1 + the index in the plan's elements of its occupant (blocker or piece), cover
    // and floor, 0 for none.
    std::vector<int> m_occupantAt, m_coverAt, m_floorAt;
    // Set by readBelts and readLadders, in that order, and read again by both to refuse a cell
    // used twice. spreadWideElements and the check on climbing elements rely on it too, so they
    // have to run after both.
    std::vector<uint8_t> m_carried;  // per cell: 1 a belt cell, 2 a ladder rung

    // Coordinates of -1 mean that the fault has no column or no row; LoadError::text leaves that
    // part out.
    void error(std::string field, int x, int y, std::string message) {
        if (m_out.errors.size() < MAX_ERRORS)
            m_out.errors.push_back({std::move(field), x, y, std::move(message)});
    }
    void error(std::string field, std::string message) { error(std::move(field), -1, -1, std::move(message)); }
    [[nodiscard]] bool onBoard(int x, int y) const { return x >= 0 && y >= 0 && x < m_plan.cols && y < m_plan.rows; }
    [[nodiscard]] bool playable(int x, int y) const { return onBoard(x, y) && m_layers[m_plan.cell(x, y)] != 0; }

    /// A list field: absent is fine, anything but an array is an error.
    const json* list(const json& record, const char* field, size_t limit) {
        // The result points into the record and is good only as long as the record is. Null stands
        // for an absent field as well as a refused one; callers need not tell them apart, since
        // the fault is already stored by then.
        const auto it = record.find(field);
        if (it == record.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            error(field, "not a list");
            return nullptr;
        }
        if (it->size() > limit) {
            error(field, "too many entries (" + std::to_string(it->size()) + ")");
            return nullptr;
        }
        return &*it;
    }

    /// "<code>" or "<code>:<more>", as a kind of the table; -1 after naming the fault.
    int elementText(const json& v, const std::string& field, int x, int y, bool fullId, std::string* more = nullptr);
    std::optional<std::pair<int, int>> cellOf(const json& entry, size_t at, const std::string& field);
    std::vector<int> numbers(const json& entry, size_t count, const std::string& field);

    void readSize(const json& record);
    void readData(const json& data);
    void place(int kind, int x, int y, std::string more);
    bool readMore(const ElementKind& k, const std::string& more, int x, int y, int& value);
    int contentKind(int elementId, const std::string& field, int x, int y);
    std::vector<int>& slotOf(Layer layer);
    bool occupy(int cell, Layer slot, const std::string& field, int x, int y);
    int push(int kind, int x, int y, std::string more, int value, uint8_t link = 0);
    bool setFloor(int kindIndex, int x, int y, const std::string& field);
    int setOccupant(int kindIndex, int x, int y, const std::string& field);
    void readBoxes(const json& record);
    void readBelts(const json& record);
    void readLadders(const json& record);
    void spreadWideElements();
    void readTargets(const json& record);
    void readBirds(const json& record);
    void readFillQueue(const json& record);
    void readWalls(const json& record);
    void readTeleporters(const json& record);
    void readSpawners(const json& record);
    void readDigModel(const json& record);
    void readEditorConfig(const json& record);
    void readFamilyFields(const json& record);
    void readCellList(const json& record, const char* field, size_t width, std::vector<std::vector<int>>& out,
                      std::initializer_list<size_t> cells, std::initializer_list<size_t> counts);
};

// Splits the text at its first colon and looks the number before it up in the table. With fullId
// false the number is a short code that gets 10000 added: "12:3" asks for element 10012 and sets
// more to "3". Without a colon more is left untouched, so the caller passes in an empty string.
int Reader::elementText(const json& v, const std::string& field, int x, int y, bool fullId, std::string* more) {
    if (!v.is_string()) {
        error(field, x, y, "not an element text");
        return -1;
    }
    const auto& s = v.get_ref<const std::string&>();
    const size_t colon = s.find(':');
    const std::string_view code = std::string_view(s).substr(0, colon);
    if (colon != std::string::npos && s.size() - colon - 1 > MAX_MORE) {
        error(field, x, y, "malformed element text \"" + s.substr(0, 16) + "...\"");
        return -1;
    }
    int number = 0;
    const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), number);
    // The limit of 7 characters keeps number + 10000 far inside an int. The end pointer must reach
    // the end of the code, so "12x" is refused and not read as 12.
    if (code.empty() || code.size() > 7 || ec != std::errc() || end != code.data() + code.size()) {
        error(field, x, y, "malformed element text \"" + s.substr(0, 24) + "\"");
        return -1;
    }
    const int elementId = fullId ? number : number + 10000;
    const int kind = m_table.indexOf(elementId);
    if (kind < 0) {
        error(field, x, y, (fullId ? "unknown element " : "unknown code ") + std::string(code));
        return -1;
    }
    if (more && colon != std::string::npos) *more = s.substr(colon + 1);
    return kind;
}

// Reads x and y from entry[at] and entry[at + 1], so at is 0 for [x, y, ...] and 1 where a name or
// pair number comes first. A result also proves that the entry is an array of at least at + 2
// items, which callers lean on when they index or measure it afterwards.
std::optional<std::pair<int, int>> Reader::cellOf(const json& entry, size_t at, const std::string& field) {
    if (!entry.is_array() || entry.size() < at + 2) {
        error(field, "malformed entry");
        return std::nullopt;
    }
    const auto x = wholeNumber(entry[at]);
    const auto y = wholeNumber(entry[at + 1]);
    if (!x || !y) {
        error(field, "malformed entry");
        return std::nullopt;
    }
    if (!onBoard(*x, *y)) {
        error(field, *x, *y, "a coordinate off the board");
        return std::nullopt;
    }
    return std::pair{*x, *y};
}

// An empty result means failure, so count has to be at least 1 for a caller to tell the two apart.
// Items past count are ignored, and one unreadable item discards the whole entry.
std::vector<int> Reader::numbers(const json& entry, size_t count, const std::string& field) {
    std::vector<int> out;
    if (!entry.is_array() || entry.size() < count) {
        error(field, "malformed entry");
        return out;
    }
    for (size_t i = 0; i < count; ++i) {
        const auto n = numberOrText(entry[i]);
        if (!n) {
            error(field, "malformed entry");
            return {};
        }
        out.push_back(*n);
    }
    return out;
}

// Uses col and row where the record has them, and otherwise measures data: the most rows in any
// layer and the longest row in any layer. One layer of 9 rows, the longest with 8 cells, gives a
// board of 8 columns and 9 rows. Whatever it reports ends the read, as nothing after it can work
// without a valid size.
void Reader::readSize(const json& record) {
    const auto mode = record.find("mapMode");
    if (mode != record.end()) m_plan.dig = wholeNumber(*mode) == 5;

    const auto data = record.find("data");
    int dataRows = 0, dataCols = 0;
    if (data != record.end() && data->is_array())
        for (const auto& layer : *data)
            if (layer.is_array()) {
                dataRows = std::max(dataRows, static_cast<int>(std::min<size_t>(layer.size(), 1000)));
                for (const auto& row : layer)
                    if (row.is_array()) dataCols = std::max(dataCols, static_cast<int>(std::min<size_t>(row.size(), 1000)));
            }
    // A size taken from the data is cut to the limit without a fault here; readData then reports
    // the cells that fall outside. A size written in the record gets no such leniency: outside 1
    // to limit it is an error, and 0 is returned so that the test below stops.
    auto size = [&](const char* field, int fromData, int limit) {
        const auto it = record.find(field);
        if (it == record.end()) return std::min(fromData, limit);
        const auto n = wholeNumber(*it);
        if (!n || *n < 1 || *n > limit) {
            error(field, "must be a whole number from 1 to " + std::to_string(limit));
            return 0;
        }
        return *n;
    };
    m_plan.cols = size("col", dataCols, LevelPlan::MAX_COLS);
    m_plan.rows = size("row", dataRows, LevelPlan::MAX_ROWS);
    if (m_plan.cols == 0 || m_plan.rows == 0) {
        // Keeps a bad col or row from being reported a second time as missing cells.
        if (m_out.errors.empty()) error("data", "no cells");
        return;
    }
    // Dig levels skip this lower limit and are held only to MAX_ROWS.
    if (!m_plan.dig && m_plan.rows > LevelPlan::MAX_NORMAL_ROWS)
        error("row", "a normal level has at most " + std::to_string(LevelPlan::MAX_NORMAL_ROWS) + " rows");
}

// Everything that is neither floor nor cover lands in the occupant array, blockers included.
std::vector<int>& Reader::slotOf(Layer layer) {
    return layer == Layer::Floor ? m_floorAt : layer == Layer::Cover ? m_coverAt : m_occupantAt;
}

// Claims the layer's bit and nothing more. The caller has to follow a true result with push, which
// records the element, or the bit and the index arrays disagree.
bool Reader::occupy(int cell, Layer slot, const std::string& field, int x, int y) {
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(slot));
    if (m_layers[cell] & bit) {
        error(field, x, y, "two elements of one layer in a cell");
        return false;
    }
    m_layers[cell] |= bit;
    return true;
}

// Appends the element and notes it in the cell's slot as index + 1, so that 0 can mean empty: the
// first element is stored as 1 and returned as 0. It checks nothing and overwrites the slot, so
// the layer's bit must have been tested and set beforehand.
int Reader::push(int kind, int x, int y, std::string more, int value, uint8_t link) {
    const ElementKind& k = m_table[static_cast<size_t>(kind)];
    // Blockers and pieces share the cell's one occupant slot.
    const Layer slot = k.layer == Layer::Blocker ? Layer::Piece : k.layer;
    m_plan.elements.push_back({x, y, kind, std::move(more), value, link});
    const int index = static_cast<int>(m_plan.elements.size());
    slotOf(slot)[static_cast<size_t>(m_plan.cell(x, y))] = index;
    return index - 1;
}

// A cell text's more, read as its kind reads it; false after naming the fault.
bool Reader::readMore(const ElementKind& k, const std::string& more, int x, int y, int& value) {
    // Parses all of more as a number within low and high, bounds included, and writes it to value
    // only when it passes.
    auto number = [&](int low, int high, const char* what) {
        int n = 0;
        const auto [end, ec] = std::from_chars(more.data(), more.data() + more.size(), n);
        if (ec != std::errc() || end != more.data() + more.size() || n < low || n > high) {
            error("data", x, y, std::string("malformed ") + what + " \"" + more.substr(0, 16) + "\" for " + std::to_string(k.id));
            return false;
        }
        value = n;
        return true;
    };
    // The kind decides what the text after the colon means and what its absence means: a count
    // falls back to the kind's hp, a colour or a content to 0. For More::None the text is not
    // looked at and value becomes -1.
    switch (k.more) {
        case More::None: value = -1; return true;
        case More::Count:
            if (more.empty()) {
                value = k.hp;
                return true;
            }
            return number(1, MAX_ELEMENT_COUNT, "count");
        case More::Colour:
            if (more.empty()) {
                value = 0;
                return true;
            }
            return number(0, COLOUR_COUNT - 1, "colour");
        case More::Content: {
            if (more.empty()) {
                value = 0;
                return true;
            }
            if (more == "r") {
                value = LevelPlan::RANDOM_CONTENT;
                return true;
            }
            int content = 0;
            // number() leaves the element id in value, and contentKind then turns that id into a
            // kind index. Unlike the code before the colon, the id is looked up as written, with
            // no 10000 added.
            if (!number(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "content")) return false;
            content = value;
            value = contentKind(content, "data", x, y);
            return value >= 0;
        }
    }
    return true;
}

// What a box may hold: one cell's piece or blocker that needs nothing placed around it.
int Reader::contentKind(int elementId, const std::string& field, int x, int y) {
    // Id 0 is an empty box and not an element, so it returns before the lookup. Since 0 is a good
    // result, callers test for a negative one.
    if (elementId == 0) return 0;
    const int kind = m_table.indexOf(elementId);
    if (kind < 0) {
        error(field, x, y, "unknown element " + std::to_string(elementId));
        return -1;
    }
    const ElementKind& k = m_table[static_cast<size_t>(kind)];
    const bool fits = (k.layer == Layer::Piece || k.layer == Layer::Blocker) &&
                      !(k.flags & (WIDE | TALL | IN_BUBBLE | FIELD_ONLY | CLIMBS)) && k.hook != Hook::Windmill &&
                      k.hook != Hook::Magnet;
    // A kind index above 127 is refused with the same message as an unfit kind, so the order of
    // the table can matter to what a box may hold.
    if (!fits || kind > 127) {
        error(field, x, y, "element " + std::to_string(elementId) + " cannot be held in a box");
        return -1;
    }
    return kind;
}

// Handles one cell text of data. The kind is judged first, then its text, then the cell's layer,
// so an element refused for any of these leaves the cell as it was.
void Reader::place(int kind, int x, int y, std::string more) {
    const ElementKind& k = m_table[static_cast<size_t>(kind)];
    if (k.has(FIELD_ONLY)) {
        error("data", x, y, "element " + std::to_string(k.id) + " is placed by its own level field");
        return;
    }
    // An element without a layer sets no bit, so a cell holding nothing else stays a hole.
    if (k.layer == Layer::None) {
        if (k.has(EFFECT_ONLY)) error("data", x, y, "element " + std::to_string(k.id) + " cannot stand on the board");
        return;  // nothing here
    }
    if (k.layer == Layer::Edge) {
        error("data", x, y, "edge element " + std::to_string(k.id) + " belongs in wall");
        return;
    }
    int value = -1;
    if (!readMore(k, more, x, y, value)) return;
    const int cell = m_plan.cell(x, y);
    // Blocker and Piece are tested as one layer: a piece text on a cell that already has a blocker
    // is a fault, even when the two come from different layers of data.
    if (!occupy(cell, k.layer == Layer::Blocker ? Layer::Piece : k.layer, "data", x, y)) return;
    push(kind, x, y, std::move(more), value);
    // The element and its bubble take two layers of the same cell, Piece and Cover. If another
    // cover is already there, the fault is stored but the element stays in the plan.
    if (k.has(IN_BUBBLE)) {
        if (!occupy(cell, Layer::Cover, "data", x, y)) return;
        push(m_table.indexOf(id::BUBBLE), x, y, {}, -1);
    }
}

// Gives a cell the floor that a belt or ladder field asks for. On a cell with terrain the existing
// element is changed in place, so the number of elements and the indices stored for other cells
// stay as they are; on a cell without a floor a new element is added.
bool Reader::setFloor(int kindIndex, int x, int y, const std::string& field) {
    const size_t cell = static_cast<size_t>(m_plan.cell(x, y));
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(Layer::Floor));
    if (m_layers[cell] & bit) {
        // A plain cell's floor gives way; any other floor is a second element of the layer.
        const int at = m_floorAt[cell];
        // The slot is 0 here when read() has set the floor bit of a generated dig row without
        // adding an element. Testing at first is what keeps at - 1 from becoming an index of -1.
        if (at == 0 || m_table[static_cast<size_t>(m_plan.elements[static_cast<size_t>(at - 1)].kind)].id != id::TERRAIN) {
            error(field, x, y, "two elements of one layer in a cell");
            return false;
        }
        m_plan.elements[static_cast<size_t>(at - 1)].kind = kindIndex;
        return true;
    }
    m_layers[cell] |= bit;
    push(kindIndex, x, y, {}, -1);
    return true;
}

// Puts the field's element in the cell's occupant place, or finds it there; its index in the
// plan's elements, or -1 after naming the fault.
int Reader::setOccupant(int kindIndex, int x, int y, const std::string& field) {
    const size_t cell = static_cast<size_t>(m_plan.cell(x, y));
    // A record may name the same element both as a cell text and in its own field; the one already
    // there is then reused and not added twice. A different kind in the cell is a fault.
    if (const int at = m_occupantAt[cell]) {
        const int there = m_plan.elements[static_cast<size_t>(at - 1)].kind;
        if (there == kindIndex) return at - 1;
        error(field, x, y, "the cell holds element " + std::to_string(m_table[static_cast<size_t>(there)].id));
        return -1;
    }
    m_layers[cell] |= static_cast<uint8_t>(1u << static_cast<unsigned>(Layer::Piece));
    const ElementKind& k = m_table[static_cast<size_t>(kindIndex)];
    // The starting value matches what readMore gives for an empty text: hp for a count, 0 for a
    // content or colour, -1 for the rest.
    return push(kindIndex, x, y, {}, k.more == More::Count ? k.hp : k.more == More::Content || k.more == More::Colour ? 0 : -1);
}

// Walks all layers over the same cells, so a cell gathers its floor, occupant and cover from
// several layers. A faulty layer, row or text is reported and skipped while its neighbours are
// still read.
void Reader::readData(const json& data) {
    if (!data.is_array()) {
        error("data", "not a list of layers");
        return;
    }
    if (data.size() > MAX_LAYERS) {
        error("data", "too many layers (" + std::to_string(data.size()) + ")");
        return;
    }
    for (const auto& layer : data) {
        if (!layer.is_array()) {
            error("data", "a layer is not a list of rows");
            continue;
        }
        for (size_t y = 0; y < layer.size(); ++y) {
            const auto& row = layer[y];
            if (!row.is_array()) {
                error("data", -1, static_cast<int>(std::min<size_t>(y, 9999)), "a row is not a list of cells");
                continue;
            }
            for (size_t x = 0; x < row.size(); ++x) {
                const int cx = static_cast<int>(std::min<size_t>(x, 9999)), cy = static_cast<int>(std::min<size_t>(y, 9999));
                // One report is enough for a row that runs too far: all cells after this one are
                // off the board as well. The 9999 caps above only keep the casts to int in range
                // for the message.
                if (!onBoard(cx, cy)) {
                    error("data", cx, cy, "a coordinate off the board");
                    break;
                }
                std::string more;
                const int kind = elementText(row[x], "data", cx, cy, false, &more);
                if (kind >= 0) place(kind, cx, cy, std::move(more));
            }
            // Ends up as the number of the deepest row read, counted from 1 over all layers. In a
            // dig level the rows from there down are the generated ones.
            m_plan.dataRows = std::max(m_plan.dataRows, static_cast<int>(std::min<size_t>(y + 1, 9999)));
        }
    }
    m_plan.dataRows = std::min(m_plan.dataRows, m_plan.rows);
}

void Reader::readTargets(const json& record) {
    const json* targets = list(record, "targets", 256);
    if (!targets) return;
    for (const auto& entry : *targets) {
        if (!entry.is_array() || entry.size() < 2) continue;  // not a target entry
        const auto targetId = numberOrText(entry[0]);
        const auto count = numberOrText(entry[1]);
        // Entries that are too short or have unreadable numbers are passed over without a report,
        // unlike in the other lists. Only a negative count or too many targets is a fault. The
        // target id is stored without a lookup in the table.
        if (!targetId || !count) continue;
        if (*count < 0) {
            error("targets", "negative count " + std::to_string(*count) + " for " + std::to_string(*targetId));
            continue;
        }
        if (m_plan.targets.size() >= LevelPlan::MAX_TARGETS) {
            error("targets", "more than " + std::to_string(LevelPlan::MAX_TARGETS) + " targets");
            return;
        }
        m_plan.targets.emplace_back(*targetId, std::min(*count, MAX_COUNT));
    }
}

// Entries are [element text, weight], with the full element id in the text. The kind must be
// SPAWNABLE; a weight of 0 is kept.
void Reader::readBirds(const json& record) {
    const json* birds = list(record, "birdsPer", LevelPlan::MAX_BIRDS);
    if (!birds) return;
    for (const auto& entry : *birds) {
        if (entry.is_null()) continue;  // a hole in a list written from a sparse table
        if (!entry.is_array() || entry.size() < 2) {
            error("birdsPer", "malformed entry");
            continue;
        }
        const int kind = elementText(entry[0], "birdsPer", -1, -1, true);
        const auto weight = numberOrText(entry[1]);
        // elementText has already reported this one, so a bad weight in the same entry is not
        // reported too.
        if (kind < 0) continue;
        if (!weight) {
            error("birdsPer", "malformed weight");
            continue;
        }
        if (*weight < 0) {
            error("birdsPer", "negative count " + std::to_string(*weight));
            continue;
        }
        if (!m_table[static_cast<size_t>(kind)].has(SPAWNABLE)) {
            error("birdsPer", "element " + std::to_string(m_table[static_cast<size_t>(kind)].id) + " cannot be spawned");
            continue;
        }
        m_plan.birdsPer.emplace_back(kind, std::min(*weight, MAX_COUNT));
    }
}

// Builds one list per board column, in the order of the record. The lists exist even for columns
// that the record leaves out, so later code can index fillQueue by any column once the field is
// present.
void Reader::readFillQueue(const json& record) {
    const json* queue = list(record, "fillQueue", MAX_LIST);
    if (!queue) return;
    m_plan.fillQueue.assign(static_cast<size_t>(m_plan.cols), {});
    size_t total = 0;
    for (size_t x = 0; x < queue->size(); ++x) {
        const auto& column = (*queue)[x];
        if (!column.is_array()) {
            error("fillQueue", "a column is not a list");
            continue;
        }
        // Skipped before the bounds test, so empty columns past the right edge do no harm.
        if (column.empty()) continue;
        if (x >= static_cast<size_t>(m_plan.cols)) {
            error("fillQueue", static_cast<int>(std::min<size_t>(x, 9999)), 0, "a coordinate off the board");
            continue;
        }
        // Added before the column is read, nulls included, so an oversized column is refused as a
        // whole while earlier columns stay in the plan.
        total += column.size();
        if (total > MAX_FILL_ENTRIES) {
            error("fillQueue", "too many entries");
            return;
        }
        for (const auto& text : column) {
            if (text.is_null()) continue;
            const int kind = elementText(text, "fillQueue", static_cast<int>(x), -1, false);
            if (kind < 0) continue;
            const ElementKind& k = m_table[static_cast<size_t>(kind)];
            // Only something that can drop from above may queue: a piece that falls or a
            // placeholder for a random piece. Pieces that come with a bubble are refused, as the
            // queue stores a kind alone and has no place for the cover.
            if (k.layer != Layer::Piece || !(k.has(FALLS) || k.has(RANDOM_PIECE)) || k.has(IN_BUBBLE)) {
                error("fillQueue", static_cast<int>(x), -1, "element " + std::to_string(k.id) + " cannot fall in");
                continue;
            }
            m_plan.fillQueue[x].push_back(kind);
        }
    }
}

// Entries are [x, y, element id, 0 or 1]. The id may be a number or text, the last value only a
// number.
void Reader::readWalls(const json& record) {
    const json* walls = list(record, "wall", MAX_LIST);
    if (!walls) return;
    for (const auto& entry : *walls) {
        if (entry.is_null()) continue;
        const auto cell = cellOf(entry, 0, "wall");
        if (!cell) continue;
        // The size is checked before items 2 and 3 are touched, because operator[] past the end of
        // a const JSON array is undefined. cellOf has already proved that the entry is an array.
        const auto rest = entry.size() >= 4 ? std::optional(std::pair{numberOrText(entry[2]), wholeNumber(entry[3])})
                                            : std::nullopt;
        if (!rest || !rest->first || !rest->second || (*rest->second != 0 && *rest->second != 1)) {
            error("wall", cell->first, cell->second, "malformed entry");
            continue;
        }
        const int kind = m_table.indexOf(*rest->first);
        if (kind < 0 || m_table[static_cast<size_t>(kind)].layer != Layer::Edge) {
            error("wall", cell->first, cell->second, "unknown wall " + std::to_string(*rest->first));
            continue;
        }
        m_plan.walls.push_back({cell->first, cell->second, kind, *rest->second});
    }
}

// Gathers links from two fields, transfer with [x, y, x, y] and portal with numbered ends, and
// puts both through the same checks. It needs the layers already filled in, because a link to a
// hole is refused.
void Reader::readTeleporters(const json& record) {
    std::vector<int> incoming(static_cast<size_t>(m_plan.cols * m_plan.rows), 0);
    std::vector<int> outgoing(incoming.size(), 0);
    auto link = [&](const char* field, std::pair<int, int> a, std::pair<int, int> b) {
        if (!playable(a.first, a.second)) return error(field, a.first, a.second, "a teleporter on a hole");
        if (!playable(b.first, b.second)) return error(field, b.first, b.second, "a teleporter on a hole");
        const int from = m_plan.cell(a.first, a.second), to = m_plan.cell(b.first, b.second);
        if (from == to) return error(field, a.first, a.second, "a teleporter into its own cell");
        // A cell may be the exit of one link and the entrance of another, but not twice the same:
        // with 1 to 2 stored, 2 to 3 is accepted, while 1 to 4 and 5 to 2 are faults. The counters
        // are shared by transfer and portal, so a clash between the two fields is found as well.
        if (outgoing[from]++ || incoming[to]++)
            return error(field, a.first, a.second, "two teleporters share an end");
        if (m_plan.teleporters.size() >= LevelPlan::MAX_TELEPORTERS)
            return error(field, a.first, a.second, "more than " + std::to_string(LevelPlan::MAX_TELEPORTERS) + " teleporters");
        m_plan.teleporters.push_back({from, to});
    };
    if (const json* transfer = list(record, "transfer", MAX_LIST))
        for (const auto& entry : *transfer) {
            if (entry.is_null()) continue;
            const auto a = cellOf(entry, 0, "transfer");
            const auto b = a ? cellOf(entry, 2, "transfer") : std::nullopt;
            if (a && b) link("transfer", *a, *b);
        }

    const json* portal = list(record, "portal", 2);
    if (!portal) return;
    // [0]: the ends of numbered pairs, ["10250:<pair>", x, y] (entrance) or "10251:<pair>" (exit),
    // as a list or a list of lists; [1]: [pair, x, y, effect] for the swirl drawn at an end.
    std::vector<std::pair<int, std::pair<int, int>>> entrances, exits;
    // Sorts one end into entrances or exits; pairing waits until both lists are complete, so an
    // exit may be listed before its entrance. The pair number is required: without a colon more is
    // empty, from_chars fails and the end is malformed.
    auto end = [&](const json& entry) {
        if (entry.is_null()) return;
        if (!entry.is_array() || entry.size() < 3 || !entry[0].is_string()) return error("portal", "malformed entry");
        const auto& text = entry[0].get_ref<const std::string&>();
        const size_t colon = text.find(':');
        int elementId = 0, pair = 0;
        const auto code = std::string_view(text).substr(0, colon);
        const auto more = colon == std::string::npos ? std::string_view() : std::string_view(text).substr(colon + 1);
        const auto r1 = std::from_chars(code.data(), code.data() + code.size(), elementId);
        const auto r2 = std::from_chars(more.data(), more.data() + more.size(), pair);
        if (r1.ec != std::errc() || r1.ptr != code.data() + code.size() || r2.ec != std::errc() ||
            r2.ptr != more.data() + more.size() || (elementId != 10250 && elementId != 10251))
            return error("portal", "malformed end \"" + text.substr(0, 24) + "\"");
        const auto cell = cellOf(entry, 1, "portal");
        if (!cell) return;
        (elementId == 10250 ? entrances : exits).push_back({pair, *cell});
    };
    if (portal->size() >= 1 && (*portal)[0].is_array()) {
        const auto& ends = (*portal)[0];
        if (ends.size() > MAX_LIST) return error("portal", "too many entries");
        for (const auto& item : ends) {
            // A first item that is itself an array marks a nested list; a plain end starts with a
            // text.
            if (item.is_array() && !item.empty() && item[0].is_array()) {
                if (item.size() > MAX_LIST) return error("portal", "too many entries");
                for (const auto& inner : item) end(inner);
            } else {
                end(item);
            }
        }
    }
    if (portal->size() >= 2 && (*portal)[1].is_array()) {
        if ((*portal)[1].size() > MAX_LIST) return error("portal", "too many entries");
        for (const auto& effect : (*portal)[1]) {
            if (effect.is_null()) continue;
            const auto cell = cellOf(effect, 1, "portal");
            // Only an effect of 1 is stored, as a cell index. The pair number in front is not
            // read.
            if (cell && effect.size() >= 4 && wholeNumber(effect[3]) == 1) m_plan.swirls.push_back(m_plan.cell(cell->first, cell->second));
        }
    }
    for (const auto& [pair, a] : entrances) {
        bool found = false;
        // The first exit with the same number is taken. An exit that no entrance asks for is not
        // reported.
        for (const auto& [otherPair, b] : exits)
            if (otherPair == pair) {
                link("portal", a, b);
                found = true;
                break;
            }
        if (!found) error("portal", a.first, a.second, "pair " + std::to_string(pair) + " has no exit");
    }
}

// Keeps cell indices in the order of the record and drops a repeated cell silently. Holes are
// refused, so the layers have to be complete by now.
void Reader::readSpawners(const json& record) {
    const json* spawners = list(record, "spawners", MAX_LIST);
    if (!spawners) return;
    for (const auto& entry : *spawners) {
        if (entry.is_null()) continue;
        const auto cell = cellOf(entry, 0, "spawners");
        if (!cell) continue;
        if (!playable(cell->first, cell->second)) {
            error("spawners", cell->first, cell->second, "a spawner on a hole");
            continue;
        }
        const int index = m_plan.cell(cell->first, cell->second);
        if (std::find(m_plan.spawners.begin(), m_plan.spawners.end(), index) == m_plan.spawners.end())
            m_plan.spawners.push_back(index);
    }
}

// Reads a flat list of id, count, id, count. It has to follow the fields that place elements,
// since it counts what already stands on the board.
void Reader::readDigModel(const json& record) {
    const json* model = list(record, "digModel", MAX_DIG_PAIRS * 2);
    if (!model) return;
    if (model->size() % 2 != 0) return error("digModel", "not a list of id, count pairs");
    long total = 0;
    for (size_t i = 0; i < model->size(); i += 2) {
        const auto elementId = numberOrText((*model)[i]);
        const auto count = numberOrText((*model)[i + 1]);
        if (!elementId || !count) {
            error("digModel", "malformed pair");
            continue;
        }
        if (*count < 0) {
            error("digModel", "negative count " + std::to_string(*count) + " for " + std::to_string(*elementId));
            continue;
        }
        if (*count == 0) continue;
        const int kind = m_table.indexOf(*elementId);
        if (kind < 0) {
            error("digModel", "unknown element " + std::to_string(*elementId));
            continue;
        }
        const ElementKind& k = m_table[static_cast<size_t>(kind)];
        if ((k.layer != Layer::Blocker && k.layer != Layer::Piece) || (k.flags & (WIDE | TALL | IN_BUBBLE | CLIMBS)) ||
            k.hook == Hook::Windmill || k.hook == Hook::Magnet) {
            error("digModel", "element " + std::to_string(*elementId) + " cannot be buried");
            continue;
        }
        // What the data already holds counts toward the whole dig.
        int placed = 0;
        for (const auto& e : m_plan.elements) placed += e.kind == kind;
        // With a count of 10 and 4 such elements already placed, 6 are left to bury. If the board
        // already holds 10 or more, the result is 0 and no entry is stored.
        const int buried = std::max(0, *count - placed);
        total += buried;
        if (buried > 0) m_plan.digModel.emplace_back(kind, buried);
    }
    if (!m_plan.dig) return;
    // The room is the rows below the data: 20 rows with 9 in the data and 9 columns leave 11 * 9 =
    // 99 cells. Other levels return before this check, though their digModel is stored.
    const long generated = static_cast<long>(m_plan.rows - m_plan.dataRows) * m_plan.cols;
    if (total > generated)
        error("digModel", std::to_string(total) + " elements for " + std::to_string(generated) + " buried cells");
}

// The list is read by position and may be short: each part is looked at only if the list reaches
// that far, and otherwise the plan keeps its default.
void Reader::readEditorConfig(const json& record) {
    const auto it = record.find("editorConfig");
    if (it == record.end() || it->is_null()) return;
    if (!it->is_array()) return error("editorConfig", "not a list");
    // [level, set name, native tutorial flag, its item ids or null, star total, top level]
    if (it->size() >= 3) m_plan.guide = flag((*it)[2]);
    if (it->size() >= 4 && !(*it)[3].is_null()) {
        const auto& items = (*it)[3];
        if (!items.is_array() || items.size() > LevelPlan::MAX_GUIDE_ITEMS)
            return error("editorConfig", "item ids are not a short list of ids");
        for (const auto& item : items) {
            const auto n = numberOrText(item);
            // Gives up on the rest of the list; the ids before this one stay in the plan.
            if (!n) return error("editorConfig", "malformed item id");
            m_plan.guideItems.push_back(*n);
        }
    }
}

// Shared reader for lists of fixed-width number entries. cells names the positions where an x, y
// pair starts, counts the positions that may not be negative. For beltData {0, 3} checks items 0
// and 1, then 3 and 4. These positions must lie within width, as values holds just that many. An
// entry is dropped if any check fails, after all of its faults are reported.
void Reader::readCellList(const json& record, const char* field, size_t width, std::vector<std::vector<int>>& out,
                          std::initializer_list<size_t> cells, std::initializer_list<size_t> counts) {
    const json* entries = list(record, field, MAX_LIST);
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (entry.is_null()) continue;
        std::vector<int> values = numbers(entry, width, field);
        if (values.empty()) continue;
        bool good = true;
        for (size_t at : cells)
            if (!onBoard(values[at], values[at + 1])) {
                error(field, values[at], values[at + 1], "a coordinate off the board");
                good = false;
            }
        for (size_t at : counts)
            if (values[at] < 0) {
                error(field, "negative count " + std::to_string(values[at]));
                good = false;
            }
        if (good) out.push_back(std::move(values));
    }
}

// Combines box entries [x, y, content id] with the weighted contents for random boxes in
// randomBoxInfo, entries of [content id, weight].
void Reader::readBoxes(const json& record) {
    std::vector<std::vector<int>> boxes, random;
    readCellList(record, "box", 3, boxes, {0}, {});
    readCellList(record, "randomBoxInfo", 2, random, {}, {1});
    const int box = m_table.indexOf(id::BOX);
    for (const auto& entry : boxes) {
        const int content = contentKind(entry[2], "box", entry[0], entry[1]);
        if (content < 0) continue;
        const int at = setOccupant(box, entry[0], entry[1], "box");
        // Overrides the content that a cell text gave the same box, since setOccupant returns the
        // box already there.
        if (at >= 0) m_plan.elements[static_cast<size_t>(at)].value = content;
    }
    int weights = 0;
    for (const auto& entry : random) {
        const int content = contentKind(entry[0], "randomBoxInfo", -1, -1);
        if (content < 0) continue;
        m_plan.randomBoxes.emplace_back(content, std::min(entry[1], MAX_COUNT));
        // Counts the entries with a positive weight and does not sum them. With none, a random box
        // would have nothing to draw from, so each box marked RANDOM_CONTENT is reported below.
        weights += entry[1] > 0;
    }
    if (weights == 0)
        for (const auto& e : m_plan.elements)
            if (e.value == LevelPlan::RANDOM_CONTENT && e.kind == box)
                error("data", e.x, e.y, "a random box without randomBoxInfo");
}

// Entries are [x, y, direction, next x, next y]. The cells are all entered first and linked
// afterwards, because a belt may lead to one that comes later in the list. The result is one list
// of cells per chain, in travelling order.
void Reader::readBelts(const json& record) {
    std::vector<std::vector<int>> entries;
    readCellList(record, "beltData", 5, entries, {0, 3}, {});
    const size_t cells = m_occupantAt.size();
    std::vector<int> next(cells, -1);
    std::vector<int> order;
    for (const auto& e : entries) {
        const int cell = m_plan.cell(e[0], e[1]);
        if (e[2] < 0 || e[2] > 3) {
            error("beltData", e[0], e[1], "direction " + std::to_string(e[2]) + " is not 0-3");
            continue;
        }
        if (m_carried[static_cast<size_t>(cell)]) {
            error("beltData", e[0], e[1], "two belts in a cell");
            continue;
        }
        // The direction picks one of four consecutive kinds starting at id::BELT, hence the range
        // check above. A cell whose floor is refused is not marked, so a belt leading to it ends
        // its chain there.
        if (!setFloor(m_table.indexOf(id::BELT + e[2]), e[0], e[1], "beltData")) continue;
        m_carried[static_cast<size_t>(cell)] = 1;
        next[static_cast<size_t>(cell)] = m_plan.cell(e[3], e[4]);
        order.push_back(cell);
    }
    // Chains: each belt leads to the next; the last one's piece goes round to the first.
    std::vector<int> into(cells, 0);
    for (int cell : order) {
        const int n = next[static_cast<size_t>(cell)];
        // Leading to itself or to a cell without a belt ends a chain. Otherwise the belt entered
        // is counted, and a second one leading into it abandons the field before any chain is
        // stored, since the walk below needs each belt to have at most one predecessor.
        if (n == cell || m_carried[static_cast<size_t>(n)] != 1) {
            next[static_cast<size_t>(cell)] = -1;  // the chain ends here
        } else if (into[static_cast<size_t>(n)]++) {
            error("beltData", n % m_plan.cols, n / m_plan.cols, "two belts lead into one cell");
            return;
        }
    }
    std::vector<uint8_t> seen(cells, 0);
    auto chain = [&](int first) {
        std::vector<int> cellsOfChain;
        // Follows next until it reaches -1 or a cell already seen. The second condition is what
        // stops a closed loop when it comes back to its first cell.
        for (int c = first; c >= 0 && !seen[static_cast<size_t>(c)]; c = next[static_cast<size_t>(c)]) {
            seen[static_cast<size_t>(c)] = 1;
            cellsOfChain.push_back(c);
        }
        m_plan.belts.push_back(std::move(cellsOfChain));
    };
    // Open chains first, from the belts nothing leads into: with A to B, B to C and C leading
    // nowhere, only A qualifies and yields A, B, C. Belts still unseen after that lie on loops,
    // which have no natural start, so the one listed first becomes it.
    for (int cell : order)
        if (!into[static_cast<size_t>(cell)]) chain(cell);
    for (int cell : order)  // the closed loops
        if (!seen[static_cast<size_t>(cell)]) chain(cell);
}

// Tells the two forms apart by the first item: in [[2, 5], [2, 4]] it holds numbers, so the whole
// list is one ladder, while an array inside it means a list of ladders. The order of the rungs is
// kept as the climbing order. Faulty rungs are reported and left out, and a ladder left with none
// is not stored.
void Reader::readLadders(const json& record) {
    const json* ladder = list(record, "ladder", MAX_LIST);
    if (!ladder) return;
    // One ladder as [[x, y], ...] bottom to top, or a list of them.
    const bool single = !ladder->empty() && (*ladder)[0].is_array() && !(*ladder)[0].empty() && !(*ladder)[0][0].is_array();
    const int rung = m_table.indexOf(id::LADDER);
    auto path = [&](const json& rungs) {
        if (!rungs.is_array() || rungs.size() > MAX_LIST) return error("ladder", "malformed ladder");
        std::vector<int> cells;
        for (const auto& r : rungs) {
            if (r.is_null()) continue;
            const auto cell = cellOf(r, 0, "ladder");
            if (!cell) continue;
            const int c = m_plan.cell(cell->first, cell->second);
            // Belts are already marked at this point, so this catches a rung on a belt as well as
            // one repeated within or between ladders.
            if (m_carried[static_cast<size_t>(c)]) {
                error("ladder", cell->first, cell->second, "a rung on a belt or another rung");
                continue;
            }
            if (!setFloor(rung, cell->first, cell->second, "ladder")) continue;
            m_carried[static_cast<size_t>(c)] = 2;
            cells.push_back(c);
        }
        if (!cells.empty()) m_plan.ladders.push_back(std::move(cells));
    };
    if (single) {
        path(*ladder);
    } else {
        for (const auto& rungs : *ladder) path(rungs);
    }
}

// A wide or tall element takes its further cells, each pointing back at its first.
void Reader::spreadWideElements() {
    // Fixed before the loop, so the further cells added below, which have the same wide kind, are
    // not spread in turn.
    const size_t placed = m_plan.elements.size();
    for (size_t i = 0; i < placed; ++i) {
        // A copy, not a reference: push appends to the same vector and may move its contents.
        const auto e = m_plan.elements[i];
        const ElementKind& k = m_table[static_cast<size_t>(e.kind)];
        if (k.width() == 1 && k.height() == 1) continue;
        const std::string name = "element " + std::to_string(k.id);
        bool fits = true;
        for (int dy = 0; dy < k.height() && fits; ++dy)
            for (int dx = 0; dx < k.width() && fits; ++dx) {
                // All cells are tested before any is written, so an element that does not fit
                // takes no further cells. The first cell is exempt from the overlap test because
                // the element itself is its occupant, but it may not have a cover, belt or rung
                // either.
                const int x = e.x + dx, y = e.y + dy;
                if (!onBoard(x, y)) {
                    error("data", e.x, e.y, name + " reaches off the board");
                    fits = false;
                    break;
                }
                const size_t cell = static_cast<size_t>(m_plan.cell(x, y));
                if (m_coverAt[cell] || m_carried[cell]) {
                    error("data", x, y, name + " cannot stand under a cover, on a belt or on a ladder");
                    fits = false;
                } else if ((dx || dy) && m_occupantAt[cell]) {
                    error("data", x, y, name + " overlaps another element");
                    fits = false;
                }
            }
        if (!fits) continue;
        for (int dy = 0; dy < k.height(); ++dy)
            for (int dx = 0; dx < k.width(); ++dx) {
                if (!dx && !dy) continue;
                const int cell = m_plan.cell(e.x + dx, e.y + dy);
                // The bit makes the cell playable even if the data left it a hole, so a teleporter
                // or spawner may use it later.
                m_layers[static_cast<size_t>(cell)] |= static_cast<uint8_t>(1u << static_cast<unsigned>(Layer::Piece));
                // Bit 1 says the first cell lies to the left, bit 2 that it lies above. In a 2 by
                // 2 element the right cell gets 1, the lower cell 2 and the diagonal one 3.
                push(e.kind, e.x + dx, e.y + dy, {}, e.value, static_cast<uint8_t>((dx ? 1 : 0) | (dy ? 2 : 0)));
            }
    }
}

// Runs the fields that place or alter elements in an order that matters: occupants first, then
// belts and ladders, which mark m_carried, and the spreading of wide elements last, because it
// tests against all of them.
void Reader::readFamilyFields(const json& record) {
    readBoxes(record);
    std::vector<std::vector<int>> entries;
    readCellList(record, "absorb", 3, entries, {0}, {2});
    const int magnet = m_table.indexOf(id::MAGNET), windmill = m_table.indexOf(id::WINDMILL);
    for (const auto& e : entries)
        if (setOccupant(magnet, e[0], e[1], "absorb") >= 0) m_plan.magnets.emplace_back(m_plan.cell(e[0], e[1]), e[2]);
    // readCellList appends to its output, so the absorb entries must go before the list is used
    // again.
    entries.clear();
    readCellList(record, "windMill", 2, entries, {0}, {});
    for (const auto& e : entries)
        if (setOccupant(windmill, e[0], e[1], "windMill") >= 0) m_plan.windmills.push_back(m_plan.cell(e[0], e[1]));
    // Hubs and magnets written as cell texts, in cell order; a magnet without absorb reaches its whole lines.
    for (size_t cell = 0; cell < m_occupantAt.size(); ++cell) {
        const int at = m_occupantAt[cell];
        if (!at) continue;
        const int kind = m_plan.elements[static_cast<size_t>(at - 1)].kind;
        const int c = static_cast<int>(cell);
        if (kind == windmill && std::find(m_plan.windmills.begin(), m_plan.windmills.end(), c) == m_plan.windmills.end())
            m_plan.windmills.push_back(c);
        if (kind == magnet && std::none_of(m_plan.magnets.begin(), m_plan.magnets.end(), [&](const auto& m) { return m.first == c; }))
            m_plan.magnets.emplace_back(c, 0);
    }
    readBelts(record);
    readLadders(record);
    // Ladder pigs climb their ladders.
    for (const auto& e : m_plan.elements)
        if (m_table[static_cast<size_t>(e.kind)].has(CLIMBS) && m_carried[static_cast<size_t>(m_plan.cell(e.x, e.y))] != 2)
            error("data", e.x, e.y, "a ladder pig off its ladder");
    spreadWideElements();
}

// Drives the read in its required order. A bad step does not stop it, so the faults in the rest of
// the record come out in the same run.
void Reader::read(const json& record) {
    if (!record.is_object()) return error("record", "not a JSON object");
    readSize(record);
    if (!m_out.errors.empty()) return;
    const size_t cells = static_cast<size_t>(m_plan.cols * m_plan.rows);
    m_layers.assign(cells, 0);
    m_occupantAt.assign(cells, 0);
    m_coverAt.assign(cells, 0);
    m_floorAt.assign(cells, 0);
    m_carried.assign(cells, 0);

    const auto step = record.find("step");
    if (step == record.end()) {
        error("step", "missing");
    } else if (const auto moves = numberOrText(*step); !moves) {
        error("step", "not a number");
    } else if (*moves < 0) {
        error("step", "negative count " + std::to_string(*moves));
    } else {
        m_plan.moves = std::min(*moves, 9999);
    }

    const auto data = record.find("data");
    if (data == record.end()) {
        error("data", "missing");
    } else {
        readData(*data);
    }
    // Follows readData because it needs dataRows, and comes before the fields below because they
    // test the layers. Only the bit is set and no element is added, so setFloor refuses a belt or
    // a rung in these rows.
    if (m_plan.dig) {
        // The rows below the data are made at load: they are playable cells.
        for (int y = m_plan.dataRows; y < m_plan.rows; ++y)
            for (int x = 0; x < m_plan.cols; ++x) m_layers[m_plan.cell(x, y)] |= 1u << static_cast<unsigned>(Layer::Floor);
    }
    readFamilyFields(record);
    readTargets(record);
    readBirds(record);
    readFillQueue(record);
    readWalls(record);
    readTeleporters(record);
    readSpawners(record);
    readDigModel(record);
    readEditorConfig(record);
    // An absent flag keeps the plan's default, while one that is present but unreadable becomes
    // false.
    for (const auto& [field, out] : {std::pair{"addThreeStep", &m_plan.addThreeStep},
                                     std::pair{"transToBombAmount", &m_plan.transToBomb},
                                     std::pair{"transToWaterAmount", &m_plan.transToWater}}) {
        const auto it = record.find(field);
        if (it != record.end()) *out = flag(*it);
    }
}

}  // namespace

// Gives "data (3, 4): ..." when both coordinates are known, "(column 3)" for a fill queue column,
// "(row 4)" for a row that is not a list, and the bare field name when there are none.
std::string LoadError::text() const {
    std::string out = field;
    if (x >= 0 && y >= 0) {
        out += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    } else if (x >= 0) {
        out += " (column " + std::to_string(x) + ")";
    } else if (y >= 0) {
        out += " (row " + std::to_string(y) + ")";
    }
    return out + ": " + message;
}

// Never throws for malformed JSON: a syntax error, like excessive size or depth, comes back as a
// single "record" error with a default plan. Callers have to look at errors before using the plan.
ReadResult readLevel(std::string_view recordJson, const ElementTable& table) {
    ReadResult result;
    // Tested before parsing, so an oversized text costs no parse.
    if (recordJson.size() > MAX_RECORD_BYTES) {
        result.errors.push_back({"record", -1, -1, "larger than " + std::to_string(MAX_RECORD_BYTES) + " bytes"});
        return result;
    }
    json record;
    try {
        // The parser calls this as it goes, so the depth is caught during the parse and not after
        // a deep tree has been built. Returning false would only discard the value and parse on,
        // hence the throw.
        record = json::parse(recordJson.begin(), recordJson.end(), [](int depth, json::parse_event_t, json&) {
            if (depth > MAX_RECORD_DEPTH) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        result.errors.push_back({"record", -1, -1, "nested deeper than " + std::to_string(MAX_RECORD_DEPTH)});
        return result;
    } catch (const json::exception& e) {
        result.errors.push_back({"record", -1, -1, std::string("not JSON: ") + e.what()});
        return result;
    }
    // The Reader holds references to table and result and is gone at the end of this statement, so
    // nothing refers to result when it is returned.
    Reader(table, result).read(record);
    return result;
}

}  // namespace velk::match3
