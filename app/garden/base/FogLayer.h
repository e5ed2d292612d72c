// A tiled fog over the areas of chapters that are not open, drawn with
// marching squares from the map data table "json/garden/Fog.json" (a
// tile-map editor's export of 48 x 60 tiles of 128 points; tile layer c + 1
// holds chapter c, its ids row by row from the top, 0 for no fog).
//
// Clear cells mark corner points on a grid twice as fine as the blocks; each
// block reads the four grid values around it as a case number 0..15 (0 full
// fog, 15 none) and shows that tile of the fog texture. A block keeps its
// sprite while its case does not change. Nothing in the game creates one yet.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

namespace app {

class FogLayer : public engine::Layer {
public:
    static constexpr const char* CONFIG_FILE = "json/garden/Fog.json";
    static constexpr const char* FOG_TEXTURE = "garden/buildMask/fog.png";
    static constexpr float BLOCK_SIZE = 128.f;
    static constexpr uint8_t FOG_OPACITY = 188;
    static constexpr int CLEAR_CASE = 15;

    struct Block {
        int caseNumber = -1;  // -1: never drawn
        std::shared_ptr<engine::Sprite> sprite;
    };

    /// A fog table as read: its size and its tile layers (width * height ids each).
    struct FogTable {
        int width = 0, height = 0;
        std::vector<std::vector<int>> layers;
    };

    static std::shared_ptr<FogLayer> create();
    /// The table's size and layers; an empty table (logged) without a size or layers, or
    /// with more than a million tiles.
    [[nodiscard]] static FogTable parseConfig(const nlohmann::ordered_json& config);

    /// Draws the fog that the listed chapters leave (a cell is fogged in any listed chapter).
    void loadShadowWithChpaterIds(const std::vector<int>& chapterIds);
    /// Reads layer 2 alone and marks its clear points, printing each, without drawing.
    void setSpot();

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    /// The corner grid value at (col, row), both from 1; 0 outside.
    [[nodiscard]] int gridAt(int col, int row) const;
    /// Block (i, j), i 1..width + 2, j 1..height + 2; nullptr outside or before the first draw.
    [[nodiscard]] const Block* blockAt(int i, int j) const;

    FogLayer() = default;  // create() only

private:
    void loadConfig();
    void resetGrid();
    void setGrid(int col, int row, int value);
    void markClearPoint(int x, int y);
    /// Cells (col, row from the bottom, both from 1) of the chapters, first non-zero kept.
    [[nodiscard]] std::vector<int> mergedCells(const std::vector<int>& chapterIds) const;
    void markClearCells(const std::vector<int>& cells);
    [[nodiscard]] int caseOf(int i, int j) const;
    void drawBlocks();

    int m_width = 0, m_height = 0;
    std::vector<std::vector<int>> m_layers;  // tile layers in file order, each width * height ids
    int m_gridCols = 0, m_gridRows = 0;
    std::vector<int> m_grid;  // m_gridCols * m_gridRows, column-major from (1, 1)
    std::map<std::pair<int, int>, Block> m_blocks;
};

}  // namespace app
