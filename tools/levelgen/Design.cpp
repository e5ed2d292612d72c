/*
 * Holds a board as parallel per-cell text arrays and serialises it to JSON in a hand-laid format.
 * The board is sized first, placement code then edits the arrays and appends element fields, and
 * the text is produced last from whatever is there. Optional layers and keys are left out when
 * empty, so the writer works out beforehand which key comes last and takes no comma.
 */
#include "tools/levelgen/Design.h"

#include <algorithm>
#include <sstream>

namespace levelgen {

namespace {

// In a layer above or below the occupants this text also means that the layer has nothing at that
// cell.
constexpr const char* HOLE_TEXT = "0:";
constexpr const char* PLAIN_CELL = "140:";  // a cell with nothing of its own: it fills at the start

/// One value on one line, with a space after each comma and colon.
void inline_(std::ostringstream& out, const nlohmann::ordered_json& v) {
    if (v.is_array()) {
        out << '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out << ", ";
            inline_(out, v[i]);
        }
        out << ']';
    } else if (v.is_object()) {
        out << '{';
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            if (!first) out << ", ";
            first = false;
            // Dumping the key as a JSON value quotes and escapes it.
            out << nlohmann::ordered_json(key).dump() << ": ";
            inline_(out, value);
        }
        out << '}';
    } else {
        out << v.dump();
    }
}

}  // namespace

std::string pieceText(int colour) { return std::to_string(10 + colour) + ":"; }

int pieceColour(const std::string& text) {
    // "13:" gives 3, while "17:" and "140:" give -1. The exact length check keeps longer codes and
    // texts with something after the colon from passing as plain pieces.
    if (text.size() == 3 && text[0] == '1' && text[1] >= '0' && text[1] <= '6' && text[2] == ':') return text[1] - '0';
    return -1;
}

void Design::resize(int c, int r) {
    cols = c;
    rows = r;
    // Both sizes must not be negative. Layers, holes and fill queues are wiped here, but element
    // fields, targets and the dig model stay as they were.
    const auto n = static_cast<size_t>(c * r);
    floor.assign(n, "");
    occupant.assign(n, "");
    cover.assign(n, "");
    hole.assign(n, false);
    fillQueue.assign(static_cast<size_t>(c), {});
}

bool Design::freeCell(int x, int y) const {
    if (!on(x, y)) return false;
    const auto i = static_cast<size_t>(cell(x, y));
    // Floor and cover are not looked at, so a caller that minds them has to test them itself.
    return !hole[i] && (occupant[i].empty() || pieceColour(occupant[i]) >= 0);
}

void Design::addField(const std::string& name, nlohmann::ordered_json entry) {
    // The ordered JSON object keeps insertion order, so the first field added is also the first
    // one written.
    if (!fields.contains(name)) fields[name] = nlohmann::ordered_json::array();
    fields[name].push_back(std::move(entry));
}

std::string Design::text() const {
    std::ostringstream out;
    auto line = [&](const char* key, const nlohmann::ordered_json& value, bool last = false) {
        out << "  \"" << key << "\": ";
        inline_(out, value);
        out << (last ? "\n" : ",\n");
    };
    out << "{\n";
    // For a dig, "row" is the full depth, while the data below still has just the stored rows: 9
    // stored rows of a depth of 30 write 30 here and 9 lines per layer.
    line("row", dig ? digRows : rows);
    line("col", cols);
    line("step", step);
    line("mapMode", dig ? 5 : 0);
    line("difficulty", difficulty);
    line("banBoom", banBoom);
    line("scores", nlohmann::ordered_json(scores));
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    for (const auto& [id, count] : targets) goals.push_back({id, count});
    line("targets", goals);

    // The layers: floors (when any), the occupants, covers (when any).
    bool anyFloor = false, anyCover = false;
    for (size_t i = 0; i < occupant.size(); ++i) {
        anyFloor |= !floor[i].empty();
        anyCover |= !cover[i].empty();
    }
    std::vector<std::vector<std::string>> layers;
    auto layer = [&](auto text) {
        std::vector<std::string> cells(occupant.size());
        // A hole wins over any text left in the arrays, in each layer written.
        for (size_t i = 0; i < cells.size(); ++i) cells[i] = hole[i] ? HOLE_TEXT : text(i);
        layers.push_back(std::move(cells));
    };
    if (anyFloor) layer([&](size_t i) { return floor[i].empty() ? std::string(HOLE_TEXT) : floor[i]; });
    // An empty cell becomes "140:" on bare ground but "0:" where a floor lies under it.
    layer([&](size_t i) {
        if (!occupant[i].empty()) return occupant[i];
        return floor[i].empty() ? std::string(PLAIN_CELL) : std::string(HOLE_TEXT);
    });
    if (anyCover) layer([&](size_t i) { return cover[i].empty() ? std::string(HOLE_TEXT) : cover[i]; });
    out << "  \"data\": [\n";
    for (size_t l = 0; l < layers.size(); ++l) {
        for (int y = 0; y < rows; ++y) {
            out << (y == 0 ? "    [[" : "     [");
            for (int x = 0; x < cols; ++x) {
                if (x) out << ", ";
                out << nlohmann::ordered_json(layers[l][static_cast<size_t>(cell(x, y))]).dump();
            }
            // A layer's last row closes the layer too, with a comma only if another layer follows.
            out << (y + 1 < rows ? "],\n" : (l + 1 < layers.size() ? "]],\n" : "]]\n"));
        }
    }
    out << "  ],\n";

    nlohmann::ordered_json birds = nlohmann::ordered_json::array();
    for (const auto& [id, weight] : birdsPer) birds.push_back({std::to_string(id), weight});
    const bool anyQueue = std::any_of(fillQueue.begin(), fillQueue.end(), [](const auto& q) { return !q.empty(); });
    // birdsPer is the last key that is always written, so its comma depends on whether any
    // optional part comes after it.
    const bool more = anyQueue || !digModel.empty() || !fields.empty();
    line("birdsPer", birds, !more);
    if (anyQueue) {
        // A column a line.
        out << "  \"fillQueue\": [\n";
        for (size_t x = 0; x < fillQueue.size(); ++x) {
            out << "    ";
            inline_(out, nlohmann::ordered_json(fillQueue[x]));
            out << (x + 1 < fillQueue.size() ? ",\n" : "\n");
        }
        out << (digModel.empty() && fields.empty() ? "  ]\n" : "  ],\n");
    }
    if (!digModel.empty()) {
        // Pairs are flattened: (10020, 3) and (10040, 2) become [10020, 3, 10040, 2].
        nlohmann::ordered_json flat = nlohmann::ordered_json::array();
        for (const auto& [id, count] : digModel) {
            flat.push_back(id);
            flat.push_back(count);
        }
        line("digModel", flat, fields.empty());
    }
    size_t n = 0;
    // The counter reaches the field count at the last key, which is the one written without a
    // comma.
    for (const auto& [key, value] : fields.items()) line(key.c_str(), value, ++n == fields.size());
    out << "}\n";
    return out.str();
}

}  // namespace levelgen
