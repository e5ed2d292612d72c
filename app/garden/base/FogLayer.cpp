/*
 * Builds a fog picture from the tile layers of a JSON table. create() reads the table and sizes an
 * empty corner grid; loadShadowWithChpaterIds() then clears that grid, merges the chosen layers
 * into one cell map, marks the corners of the unfogged cells and redraws the blocks whose case
 * changed. The grid is shared by these steps and has to be reset before marking, because marking
 * only adds clear corners. Without a readable table the size stays 0 x 0.
 */
#include "app/garden/base/FogLayer.h"

#include "app/garden/GardenManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

namespace app {

namespace {

// A table larger than this is refused: the real one is 48 x 60.
constexpr int64_t MAX_TILES = 1 << 20;
constexpr size_t MAX_LAYERS = 64;  // a layer a chapter and the background

}  // namespace

std::shared_ptr<FogLayer> FogLayer::create() {
    auto layer = std::make_shared<FogLayer>();
    layer->loadConfig();
    layer->resetGrid();
    return layer;
}

void FogLayer::loadConfig() {
    auto config = readGardenJsonFile(CONFIG_FILE);
    if (!config) return;
    FogTable table = parseConfig(*config);
    m_width = table.width;
    m_height = table.height;
    m_layers = std::move(table.layers);
}

// Refuses the table as a whole for a bad size or missing layers, but takes a damaged layer as one
// without fog.
FogLayer::FogTable FogLayer::parseConfig(const GardenJson& config) {
    FogTable table;
    if (!config.is_object()) return table;
    auto number = [&](const char* key) {
        auto it = config.find(key);
        return it != config.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
    };
    const int64_t width = number("width"), height = number("height");
    auto layers = config.find("layers");
    // Each side is bounded before the product is taken, so width * height is at most 2^40 and
    // cannot overflow int64_t.
    if (width <= 0 || height <= 0 || width > MAX_TILES || height > MAX_TILES || width * height > MAX_TILES ||
        layers == config.end() || !layers->is_array()) {
        engine::logError("FogLayer: ", CONFIG_FILE, " needs a width, a height and layers");
        return table;
    }
    table.width = static_cast<int>(width);
    table.height = static_cast<int>(height);
    for (const auto& layer : *layers) {
        if (table.layers.size() == MAX_LAYERS) break;
        // A layer that is unreadable is still added, all zeros, because a layer's position is its
        // chapter number and dropping one would shift the rest. Short data leaves its tail at 0;
        // surplus entries are ignored.
        std::vector<int> ids(static_cast<size_t>(width * height), 0);
        auto data = layer.is_object() ? layer.find("data") : layer.end();
        if (layer.is_object() && data != layer.end() && data->is_array())
            for (size_t k = 0; k < data->size() && k < ids.size(); ++k)
                if ((*data)[k].is_number_integer()) ids[k] = (*data)[k].get<int64_t>() != 0;  // fog or none
        table.layers.push_back(std::move(ids));
    }
    return table;
}

// Two grid columns and rows per block, with two blocks more than cells each way: 48 x 60 cells
// give a grid of 100 x 124.
void FogLayer::resetGrid() {
    m_gridCols = (m_width + 2) * 2;
    m_gridRows = (m_height + 2) * 2;
    m_grid.assign(static_cast<size_t>(m_gridCols * m_gridRows), 0);
}

int FogLayer::gridAt(int col, int row) const {
    if (col < 1 || row < 1 || col > m_gridCols || row > m_gridRows) return 0;
    return m_grid[static_cast<size_t>((col - 1) * m_gridRows + (row - 1))];
}

void FogLayer::setGrid(int col, int row, int value) {
    if (col < 1 || row < 1 || col > m_gridCols || row > m_gridRows) return;
    m_grid[static_cast<size_t>((col - 1) * m_gridRows + (row - 1))] = value;
}

// Clears one point, where four blocks meet, by writing one corner of each. Point (2, 2) sets (4, 1
// + 2) to 4 in block (2, 2), (5, 3) to 8 in block (3, 2), (4, 2) to 1 in block (2, 1) and (5, 2)
// to 2 in block (3, 1). A given corner of a block gets the same weight each time, so marking a
// point twice changes nothing and a block's sum stays within 0..15.
void FogLayer::markClearPoint(int x, int y) {
    const int c = 2 * x, r = 2 * y - 1;
    setGrid(c, r, 4);
    setGrid(c + 1, r, 8);
    setGrid(c, r - 1, 1);
    setGrid(c + 1, r - 1, 2);
}

std::vector<int> FogLayer::mergedCells(const std::vector<int>& chapterIds) const {
    // Indexed [(row - 1) * width + (col - 1)], rows counted upward from the bottom.
    std::vector<int> cells(static_cast<size_t>(m_width * m_height), 0);
    for (int chapter : chapterIds) {
        // The chapter number indexes m_layers from 0, so chapter 1 reads the second layer; numbers
        // without a layer are skipped.
        if (chapter < 0 || static_cast<size_t>(chapter) >= m_layers.size()) continue;
        const std::vector<int>& data = m_layers[static_cast<size_t>(chapter)];
        for (int k = 1; k <= m_width * m_height; ++k) {
            const int col = (k - 1) % m_width + 1;
            // Rounds k / width up to get the row from the top, then flips it. With 48 x 60 tiles,
            // k = 1 lands in row 60, k = 49 in row 59 and k = 2880 in row 1.
            const int row = m_height - (k + m_width - 1) / m_width + 1;
            int& cell = cells[static_cast<size_t>((row - 1) * m_width + (col - 1))];
            if (cell == 0) cell = data[static_cast<size_t>(k - 1)];
        }
    }
    return cells;
}

void FogLayer::markClearCells(const std::vector<int>& cells) {
    // Cells move up by one in both directions, so the outer blocks have a margin and each written
    // corner falls inside the grid.
    for (int row = 1; row <= m_height; ++row)
        for (int col = 1; col <= m_width; ++col)
            if (cells[static_cast<size_t>((row - 1) * m_width + (col - 1))] == 0) markClearPoint(col + 1, row + 1);
}

// An empty list merges to all zeros, so every cell is then marked clear.
void FogLayer::loadShadowWithChpaterIds(const std::vector<int>& chapterIds) {
    resetGrid();
    markClearCells(mergedCells(chapterIds));
    drawBlocks();
}

// Changes the grid only: the sprites keep their last look, and the next loadShadowWithChpaterIds()
// discards these marks.
void FogLayer::setSpot() {
    resetGrid();
    const std::vector<int> cells = mergedCells({1});
    for (int row = 1; row <= m_height; ++row)
        for (int col = 1; col <= m_width; ++col)
            if (cells[static_cast<size_t>((row - 1) * m_width + (col - 1))] == 0) {
                engine::logInfo("FogLayer: clear point ", col + 1, ", ", row + 1);
                markClearPoint(col + 1, row + 1);
            }
}

int FogLayer::caseOf(int i, int j) const {
    return gridAt(2 * i, 2 * j) + gridAt(2 * i - 1, 2 * j) + gridAt(2 * i, 2 * j - 1) + gridAt(2 * i - 1, 2 * j - 1);
}

const FogLayer::Block* FogLayer::blockAt(int i, int j) const {
    // Uses find() so that a query does not add an empty block, as the operator[] in drawBlocks()
    // does.
    auto it = m_blocks.find({i, j});
    return it == m_blocks.end() ? nullptr : &it->second;
}

void FogLayer::drawBlocks() {
    auto texture = engine::Director::getInstance()->getTextureCache()->addImage(FOG_TEXTURE);
    for (int i = 1; i <= m_width + 2; ++i)
        for (int j = 1; j <= m_height + 2; ++j) {
            const int caseNumber = caseOf(i, j);
            Block& block = m_blocks[{i, j}];
            if (block.sprite && block.caseNumber == caseNumber) continue;
            // The old sprite has to leave the layer first, or it would stay drawn beneath its
            // replacement.
            if (block.sprite) block.sprite->removeFromParent();
            // The texture holds the cases in columns of four: case 6 is column 1, row 2, at (128,
            // 256).
            const engine::Rect tile(static_cast<float>(caseNumber / 4) * BLOCK_SIZE,
                                    static_cast<float>(caseNumber % 4) * BLOCK_SIZE, BLOCK_SIZE, BLOCK_SIZE);
            block.sprite = texture ? engine::Sprite::createWithTexture(texture, tile) : engine::Sprite::create(FOG_TEXTURE);
            block.caseNumber = caseNumber;
            block.sprite->setOpacity(FOG_OPACITY);
            block.sprite->setAnchorPoint({0.f, 0.f});
            // Block 2 starts at 0, so block 1 lies at -128, outside the map's left or lower edge.
            block.sprite->setPosition(static_cast<float>(i - 2) * BLOCK_SIZE, static_cast<float>(j - 2) * BLOCK_SIZE);
            block.sprite->setVisible(caseNumber != CLEAR_CASE);
            // The two left columns stand off the map: they fade out next to clear ground.
            if (i <= 2 && caseOf(i + 1, j) == CLEAR_CASE) block.sprite->setOpacity(0);
            addChild(block.sprite);
        }
}

}  // namespace app
