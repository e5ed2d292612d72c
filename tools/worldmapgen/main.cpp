// Writes the world map's three tables into app/mapscene/ of the given root (default ".").
#include <fstream>
#include <iostream>
#include <string>

#include "tools/worldmapgen/WorldMapGen.h"

// Builds all three tables before opening a file, the last two from the same levels, so they agree.
// The target folder has to exist, as ofstream creates none; a failed open ends the run with 1 and
// leaves files written earlier in place.
int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : ".";
    const auto levels = worldmapgen::levelLayout();
    const struct {
        const char* file;
        nlohmann::json table;
    } outputs[] = {{"LevelLayout.json", levels},
                   {"Layout.json", worldmapgen::layout(levels)},
                   {"LineData.json", worldmapgen::lineData(levels)}};
    for (const auto& out : outputs) {
        const std::string path = root + "/app/mapscene/" + out.file;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << worldmapgen::fileText(out.table);
        if (!file) {
            std::cerr << "worldmapgen: cannot write " << path << "\n";
            return 1;
        }
        std::cout << "wrote " << path << "\n";
    }
    return 0;
}
