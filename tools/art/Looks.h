// The looks: one drawing function per kind of picture (button, panel, icon, board
// piece, garden element, ground piece, ...). A picture names its look in the
// manifest, or the look is read from its name ("btn_green.png" is a green
// button, "coin_diamond" a diamond icon); the manifest's fields refine it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/art/Canvas.h"

namespace art {

/// One picture to draw: its name (for the look and the seed), its size in pixels and its fields.
struct Picture {
    std::string name;
    int width = 64;
    int height = 64;
    nlohmann::json recipe = nlohmann::json::object();
};

/// The look a picture draws with: its "look" field, else what its name says.
std::string lookFor(const Picture& picture);
/// The size a look gives a picture whose manifest names none.
void defaultSize(const std::string& look, int& width, int& height);
/// The picture glyph a name suggests ("" when none fits).
std::string glyphForName(const std::string& name);

/// Draws the picture onto a canvas of its size.
void paint(Canvas& canvas, const Picture& picture);

}  // namespace art
