// A level as the generator builds it: the cell texts of each layer and the
// element fields, written out as the level file the game reads. The file's
// layout is fixed (one key a line, one board row a line), so that the same
// design gives the same bytes.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

struct Design {
    int cols = 0;
    int rows = 0;     // the rows the data covers
    bool dig = false;
    int digRows = 0;  // a dig's whole depth: the rows below the data are made from digModel
    int step = 0;
    int difficulty = 1;
    bool banBoom = false;
    std::array<int, 3> scores{};
    std::vector<std::pair<int, int>> targets;  // file target id, count
    // Per cell (y * cols + x): the texts of each layer, "" for nothing there.
    std::vector<std::string> floor, occupant, cover;
    std::vector<bool> hole;  // no cell at all
    std::vector<std::pair<int, int>> birdsPer;           // element id, weight
    std::vector<std::vector<std::string>> fillQueue;     // per column, cell texts in spawn order
    std::vector<std::pair<int, int>> digModel;           // element id, count
    // The element fields, each entry as the file writes it.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();

    void resize(int c, int r);
    [[nodiscard]] int cell(int x, int y) const { return y * cols + x; }
    [[nodiscard]] bool on(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }
    /// A playable cell whose occupant is still a plain piece (or nothing yet).
    [[nodiscard]] bool freeCell(int x, int y) const;
    /// Appends an entry to an element field ("wall", "transfer", ...).
    void addField(const std::string& name, nlohmann::ordered_json entry);

    /// The level file's text.
    [[nodiscard]] std::string text() const;
};

/// A colour's piece text, "10:" to "16:".
std::string pieceText(int colour);
/// The colour of a piece text, -1 for any other text.
int pieceColour(const std::string& text);

}  // namespace levelgen
