/*
 * Turns a named picture and its JSON recipe into pixels. `paint` asks `lookFor` for a look, finds
 * that look's painter in the `painters` table and runs it between a cairo save and restore. The
 * painters read their options through `field`, `number` and `hueOf`, which fall back to a default
 * or to keywords found in the picture's name, so a recipe may be sparse. Scattered detail comes
 * from generators seeded by the picture's name, or by a map lattice cell in `paintGround`, so a
 * picture repeats from run to run and neighbouring ground pieces agree. Keyword tests run top to
 * bottom and the first hit wins, which makes their order part of the behaviour.
 */
#include "tools/art/Looks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "tools/art/Land.h"
#include "tools/common/OutputFiles.h"

namespace art {
namespace {

using Json = nlohmann::json;

// Lower-cases a copy, so the keyword tests need to know one spelling and the caller's name stays
// as it was.
std::string lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of a UTF-8 name can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Tests for a substring, not a whole word: "selected" is also found in "unselected". Callers rely
// on the order of their tests, or on a second test, to tell such names apart.
bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The fallback covers a missing key and a value that is not a string. A key holding an empty
// string counts as given and comes back empty; `paintBoardThing` uses that difference, since
// "glyph": "" there switches off the glyph the name would suggest.
std::string field(const Picture& p, const char* key, const std::string& fallback = "") {
    auto it = p.recipe.find(key);
    return it != p.recipe.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Takes whole and fractional JSON numbers alike; a number written as a string is not a number here
// and yields the fallback.
double number(const Picture& p, const char* key, double fallback) {
    auto it = p.recipe.find(key);
    return it != p.recipe.end() && it->is_number() ? it->get<double>() : fallback;
}

/// The hue a name or field asks for.
Rgb hueOf(const Picture& p, const Rgb& fallback) {
    // The recipe's "hue" comes before anything in the name. An unknown hue there ends in
    // `fallback` at once, without a look at the name.
    std::string hue = field(p, "hue");
    if (!hue.empty()) return hueByName(hue, fallback);
    const std::string n = lower(p.name);
    // The list's order decides for a name with two colours: "red_blue" comes out blue, because
    // blue is tried before red.
    for (const char* word : {"green", "blue", "red", "pink", "yellow", "orange", "purple", "grey", "gray"})
        if (has(n, word)) return hueByName(word, fallback);
    // Reached when the name holds no colour word, so "green_disable" stays green while
    // "btn_disable" turns grey.
    if (has(n, "unable") || has(n, "disable")) return palette::grey;
    return fallback;
}

// ---- keyword tables --------------------------------------------------------------------

const std::vector<std::pair<const char*, const char*>>& glyphTable() {
    // Pairs of a lower-case keyword and its glyph, searched from the top by `glyphForName`. A
    // longer word has to stand above a shorter one it contains: "unlock" precedes "lock" and
    // "water_cannon" precedes "water", or the short word would answer for both. A new word added
    // at the end is reached only by names that match nothing above it.
    static const std::vector<std::pair<const char*, const char*>> table = {{"diamond", "💎"},
                                                                           {"gold", "🪙"},
                                                                           {"silver", "🪙"},
                                                                           {"coin", "🪙"},
                                                                           {"money", "🪙"},
                                                                           {"star", "⭐"},
                                                                           {"heart", "💖"},
                                                                           {"hp_", "💖"},
                                                                           {"life", "💖"},
                                                                           {"lives", "💖"},
                                                                           {"ticket", "🎫"},
                                                                           {"gift", "🎁"},
                                                                           {"reward", "🎁"},
                                                                           {"chest", "🎁"},
                                                                           {"email", "✉️"},
                                                                           {"mail", "✉️"},
                                                                           {"message", "✉️"},
                                                                           {"letter", "✉️"},
                                                                           {"envelope", "✉️"},
                                                                           {"cake", "🎂"},
                                                                           {"bouquet", "💐"},
                                                                           {"flower", "🌸"},
                                                                           {"tulip", "🌷"},
                                                                           {"rose", "🌹"},
                                                                           {"bird", "🐦"},
                                                                           {"piggy", "🐷"},
                                                                           {"pig", "🐷"},
                                                                           {"crab", "🦀"},
                                                                           {"house", "🏠"},
                                                                           {"home", "🏠"},
                                                                           {"furniture", "🛋️"},
                                                                           {"music", "🎵"},
                                                                           {"effect", "🔊"},
                                                                           {"setting", "⚙️"},
                                                                           {"unlock", "🔓"},
                                                                           {"lock", "🔒"},
                                                                           {"cage", "🔒"},
                                                                           {"friend", "🧑‍🤝‍🧑"},
                                                                           {"invite", "💌"},
                                                                           {"rank", "🏆"},
                                                                           {"clock", "⏰"},
                                                                           {"time", "⏰"},
                                                                           {"bomb", "💣"},
                                                                           {"boom", "💥"},
                                                                           {"rocket", "🚀"},
                                                                           {"refresh", "🔄"},
                                                                           {"swap", "🌀"},
                                                                           {"single_remove", "🔨"},
                                                                           {"hammer", "🔨"},
                                                                           {"water_cannon", "💦"},
                                                                           {"column", "💦"},
                                                                           {"sunshine", "☀️"},
                                                                           {"color", "🌈"},
                                                                           {"row", "↔️"},
                                                                           {"addstep", "👣"},
                                                                           {"step", "👣"},
                                                                           {"moves", "👣"},
                                                                           {"goldegg", "🥚"},
                                                                           {"egg", "🥚"},
                                                                           {"cloud", "☁️"},
                                                                           {"bubble", "🫧"},
                                                                           {"paint", "🪣"},
                                                                           {"windmill", "🎡"},
                                                                           {"ufo", "🛸"},
                                                                           {"conch", "🐚"},
                                                                           {"coconut", "🥥"},
                                                                           {"pearl", "🦪"},
                                                                           {"butterfly", "🦋"},
                                                                           {"hatchling", "🐣"},
                                                                           {"avatar", "🙂"},
                                                                           {"fb_", "👤"},
                                                                           {"qq", "🐧"},
                                                                           {"wx", "💬"},
                                                                           {"network", "📶"},
                                                                           {"checked", "✔️"},
                                                                           {"confirm", "✔️"},
                                                                           {"ok", "✔️"},
                                                                           {"cancel", "✖️"},
                                                                           {"close", "✖️"},
                                                                           {"add", "➕"},
                                                                           {"plus", "➕"},
                                                                           {"prop", "🧰"},
                                                                           {"mission", "📋"},
                                                                           {"daily", "📅"},
                                                                           {"album", "📷"},
                                                                           {"photo", "📷"},
                                                                           {"shop", "🏪"},
                                                                           {"store", "🏪"},
                                                                           {"sign", "🪧"},
                                                                           {"quest", "📜"},
                                                                           {"dig", "⛏️"},
                                                                           {"shovel", "⛏️"},
                                                                           {"item", "🧺"},
                                                                           {"bingo", "🎉"},
                                                                           {"play", "▶️"},
                                                                           {"connect", "🔗"},
                                                                           {"skip", "⏩"},
                                                                           {"share", "📣"},
                                                                           {"trophy", "🏆"},
                                                                           {"medal", "🏅"},
                                                                           {"box", "📦"},
                                                                           {"emoj", "😊"},
                                                                           {"light", "✨"},
                                                                           {"tip", "💡"},
                                                                           {"help", "❓"},
                                                                           {"bear", "🐻"},
                                                                           {"car", "🚗"},
                                                                           {"bus", "🚌"},
                                                                           {"water", "💧"},
                                                                           {"drip", "💧"},
                                                                           {"dust", "💨"},
                                                                           {"clean", "🧹"},
                                                                           {"broom", "🧹"},
                                                                           {"leaf", "🍃"},
                                                                           {"leaves", "🍃"},
                                                                           {"tree", "🌳"},
                                                                           {"grass", "🌿"},
                                                                           {"fruit", "🍎"},
                                                                           {"brick", "🧱"},
                                                                           {"stone", "🪨"},
                                                                           {"magnet", "🧲"},
                                                                           {"ball", "⚽"},
                                                                           {"ladder", "🪜"},
                                                                           {"hair", "🧶"},
                                                                           {"teleport", "🌀"},
                                                                           {"belt", "➡️"},
                                                                           {"wall", "🧱"},
                                                                           {"profile", "🪪"},
                                                                           {"name", "🏷️"},
                                                                           {"tower", "🗼"},
                                                                           {"buy", "🛒"},
                                                                           {"refill", "💖"},
                                                                           {"sale", "🏷️"}};
    return table;
}

// ---- looks ---------------------------------------------------------------------------

void paintTransparent(Canvas&, const Picture&) {}

/// A rounded cream panel with a brown border: the nine-slice frame of every popup.
void paintPanel(Canvas& c, const Picture& p) {
    // Also the base layer of `paintPaper`, which goes on drawing on the same context afterwards,
    // so path, dash and operator have to be back to normal at the end.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Border and radius follow the smaller side within limits. At 320 x 220 the raw values are
    // 13.2 and 39.6, held to 8 and 36; a 50 pixel high panel gets 3 and 9.
    const double border = std::clamp(std::min(w, h) * 0.06, 2.0, 8.0);
    const double r = std::clamp(std::min(w, h) * 0.18, 4.0, 36.0);
    Rgb fill = hueOf(p, palette::cream);
    const std::string n = lower(p.name);
    // Changes nothing but the fallback from cream to orange; a hue in the recipe or a colour word
    // in the name still wins inside `hueOf`.
    if (has(n, "title")) fill = hueOf(p, palette::orange);
    // The shadow has the panel's size and lies half a border lower. Insetting the panel by half a
    // border keeps the outline inside the picture, as a stroke lies half on each side of its path.
    roundedRect(cr, border / 2, border, w - border, h - border * 1.5, r);
    setColor(cr, palette::outline.darker(0.1), 0.35);
    cairo_fill(cr);
    roundedRect(cr, border / 2, border / 2, w - border, h - border * 1.5, r);
    fillVertical(cr, 0, h, fill.lighter(0.25), fill.darker(0.06));
    outline(cr, border);
    // `fillVertical` and `outline` keep the path. Without this the panel's edge would be stroked
    // again together with the dashed stitch.
    cairo_new_path(cr);
    if (w > 40 && h > 40) {
        // A dashed stitch inside the border, the one ornament of every panel.
        roundedRect(cr, border * 2.2, border * 2.0, w - border * 4.4, h - border * 4.6, r * 0.7);
        // Dash lengths scale with the border: for a border of 8 they are 9.6 on and 7.2 off.
        const double dash[] = {border * 1.2, border * 0.9};
        cairo_set_dash(cr, dash, 2, 0);
        setColor(cr, fill.darker(0.22), 0.8);
        cairo_set_line_width(cr, std::max(1.0, border * 0.35));
        cairo_stroke(cr);
        // The dash belongs to the context, so it is cleared here; otherwise the ruled lines of
        // `paintPaper` would come out dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // Read with `value`, so a "hollow" that is present but not a boolean throws instead of falling
    // back as `field` and `number` do.
    if (p.recipe.value("hollow", false)) {
        // A picture frame: what it is laid over shows through inside the stitch.
        roundedRect(cr, border * 3.2, border * 3.0, w - border * 6.4, h - border * 6.6, r * 0.5);
        // CLEAR wipes the area to transparent whatever the source colour. The operator goes back
        // to OVER straight after, as later drawing would otherwise erase as well. The hole starts
        // 3.2 borders in and the stitch lies at 2.2, so the stitch survives.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

/// A wooden strip: one side of a frame drawn around a picture.
void paintStrip(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    // "band": the share of the height the strip fills from the top, for a title plate whose
    // picture box reaches over what lies below it.
    const double w = c.width(), h = c.height() * std::clamp(p.recipe.value("band", 1.0), 0.1, 1.0), t = std::min(w, h);
    // `t` is the strip's thickness whichever way it lies, so radius and outline fit both
    // directions. With "band" at 0.4 a 100 pixel high picture has a strip 40 high and stays
    // transparent below it.
    roundedRect(cr, 1, 1, w - 2, h - 2, t * 0.45);
    const Rgb hue = hueOf(p, palette::wood);
    // Lit from above on a lying strip, from the left on a standing one.
    fillPattern(cr, w >= h ? cairo_pattern_create_linear(0, 0, 0, h) : cairo_pattern_create_linear(0, 0, w, 0),
                hue.lighter(0.25), hue.darker(0.15));
    // The path still exists here because `fillPattern` keeps it; the pattern itself was handed
    // over to that call, so nothing is left to destroy.
    outline(cr, std::max(1.5, t * 0.1));
}

/// A paper note: the panel with ruled lines.
void paintPaper(Canvas& c, const Picture& p) {
    // Works on a copy, since `p` is the caller's and the hue has to be replaced for `paintPanel`.
    // Any hue the recipe asked for is overridden, and so is a colour word in the name.
    Picture q = p;
    q.recipe["hue"] = "paper";
    paintPanel(c, q);
    cairo_t* cr = c.cr();
    // Rules run from 30% to 85% of the height, at least 8 pixels apart so that a small note does
    // not fill up with lines. A height of 240 gives lines at 72, 100.8, 129.6, 158.4 and 187.2;
    // the next, at 216, is past the limit of 204.
    for (double y = c.height() * 0.3; y < c.height() * 0.85; y += std::max(8.0, c.height() * 0.12)) {
        cairo_move_to(cr, c.width() * 0.12, y);
        cairo_line_to(cr, c.width() * 0.88, y);
    }
    // The lines have been gathered into one path and are stroked together, so colour and width are
    // set once.
    setColor(cr, palette::wood, 0.35);
    cairo_set_line_width(cr, std::max(1.0, c.height() * 0.01));
    cairo_stroke(cr);
}

/// A pill button in a hue with gloss; a glyph or a word on it when the manifest gives one.
void paintButton(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The border scales with the height alone, so wide and narrow buttons of one height match. At
    // 86 pixels it is 6.02, held to 6.
    const double border = std::clamp(h * 0.07, 2.0, 6.0);
    const double r = h * 0.4;
    const Rgb hue = hueOf(p, palette::green);
    // A darker slab of the same size as the face, drawn 1.1 borders lower. The part that shows
    // under the face gives the button its thickness.
    roundedRect(cr, border / 2, border * 1.6, w - border, h - border * 2.2, r);
    setColor(cr, hue.darker(0.45));
    cairo_fill(cr);
    roundedRect(cr, border / 2, border / 2, w - border, h - border * 2.2, r);
    fillVertical(cr, 0, h, hue.lighter(0.2), hue.darker(0.1));
    outline(cr, border);
    cairo_new_path(cr);
    gloss(cr, border, border, w - border * 2, h - border * 2.5, r);
    // The middle of the raised face, roughly, and not of the picture: with a height of 86 and a
    // border of 6 it is 38.2, where half the height would be 43 and look too low.
    const double mid = (h - border * 1.6) / 2;
    const std::string text = field(p, "text");
    // Buttons carry their words as labels in the game; a glyph only where the manifest asks.
    const std::string g = field(p, "glyph");
    // A text takes precedence; the glyph is drawn when the text is empty. With neither the button
    // stays plain.
    if (!text.empty()) {
        label(cr, text, w / 2, mid, h * 0.42, palette::white, hue.darker(0.5), std::max(1.0, h * 0.05));
    } else if (!g.empty()) {
        // The width limit keeps a glyph inside a narrow button. At 220 x 86 the height decides:
        // 49.9 against 132.
        glyph(cr, g, w / 2, mid, std::min(h * 0.58, w * 0.6));
    }
}

/// A round button with its glyph (close, settings, music, ...).
void paintRound(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double s = std::min(w, h);
    const double border = std::clamp(s * 0.07, 2.0, 6.0);
    // One border is left free on each side, which is just what the slab needs when it is moved
    // down by a border. At 76 pixels: 38 + 5.32 + 32.68 = 76, the picture's lower edge.
    const double r = s / 2 - border;
    // The whole name is searched, folders included, whereas `lookFor` judges the part after the
    // last slash.
    const std::string n = lower(p.name);
    const Rgb hue = hueOf(p, has(n, "close") ? palette::red : palette::orange);
    cairo_arc(cr, w / 2, h / 2 + border, r, 0, 2 * M_PI);
    setColor(cr, hue.darker(0.45));
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    fillVertical(cr, h / 2 - r, h / 2 + r, hue.lighter(0.25), hue.darker(0.1));
    outline(cr, border);
    cairo_new_path(cr);
    gloss(cr, w / 2 - r * 0.8, h / 2 - r * 0.9, r * 1.6, r * 1.6, r * 0.8);
    // The cross is drawn with strokes, and a "glyph" in the recipe has no effect on a close
    // button.
    if (has(n, "close")) {
        cairo_move_to(cr, w / 2 - r * 0.38, h / 2 - r * 0.38);
        cairo_line_to(cr, w / 2 + r * 0.38, h / 2 + r * 0.38);
        cairo_move_to(cr, w / 2 + r * 0.38, h / 2 - r * 0.38);
        cairo_line_to(cr, w / 2 - r * 0.38, h / 2 + r * 0.38);
        // Both arms are in one path, so the dark outer stroke of one arm cannot cross over the
        // light stroke of the other.
        outlinedStroke(cr, palette::white, r * 0.24, r * 0.42);
    } else {
        // The name's glyph is the default here, unlike in `paintButton`, which draws a glyph
        // solely on request.
        glyph(cr, field(p, "glyph", glyphForName(p.name)), w / 2, h / 2, r * 1.1);
    }
}

/// The trough of a bar.
void paintBarBg(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double border = std::clamp(h * 0.12, 1.5, 5.0);
    roundedRect(cr, border / 2, border / 2, w - border, h - border, h / 2);
    // The darker shade is at the top, the reverse of the raised shapes, so the trough looks sunk
    // in.
    fillVertical(cr, 0, h, hueOf(p, palette::wood).darker(0.35), hueOf(p, palette::wood).darker(0.15));
    outline(cr, border);
}

/// The fill of a bar.
void paintBarFill(Canvas& c, const Picture& p) {
    // Has neither inset nor outline. By the sizes in `defaultSize` the fill is 392 x 28 and the
    // trough 400 x 36, which leaves 4 pixels on each side, close to the trough's own border of
    // 4.32.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb hue = hueOf(p, palette::green);
    roundedRect(cr, 0, 0, w, h, h / 2);
    fillVertical(cr, 0, h, hue.lighter(0.3), hue.darker(0.1));
    cairo_new_path(cr);
    gloss(cr, 0, 0, w, h, h / 2);
}

/// A picture glyph, standing on a soft disc when the manifest asks for one.
void paintIcon(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double s = std::min(w, h);
    std::string g = field(p, "glyph", glyphForName(p.name));
    // The last resort when neither the recipe nor the name gives a glyph, so an unknown icon is
    // still visible.
    if (g.empty()) g = "🌼";
    if (p.recipe.value("disc", false)) {
        const double r = s / 2 - 2;
        const Rgb hue = hueOf(p, palette::cream);
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        fillVertical(cr, h / 2 - r, h / 2 + r, hue.lighter(0.2), hue.darker(0.1));
        outline(cr, std::max(1.5, s * 0.05));
        // Drops the disc's outline from the path before the shadow and the glyph are drawn.
        cairo_new_path(cr);
    }
    dropShadow(cr, w / 2, h * 0.86, s * 0.32, s * 0.08, 0.22);
    // A frame of a spin (0..1 of a half turn) squeezes the glyph across, as a coin turning.
    const double spin = number(p, "spin", -1);
    // The save and restore confine the squeeze to the glyph; the text below is placed in
    // unsqueezed picture coordinates.
    cairo_save(cr);
    // A missing "spin" reads as -1 and means no turn at all; 0 is a valid first frame.
    if (spin >= 0) {
        cairo_translate(cr, w / 2, 0);
        // The shifts around it make the glyph shrink towards the picture's middle and not its left
        // edge. A spin of 0 gives full width, 0.25 gives 0.71, 0.5 would give 0 and is held at
        // 0.15, and 1 is full width again. The floor matters beyond looks: a scale of 0 has no
        // inverse and puts the cairo context into an error state.
        cairo_scale(cr, std::max(0.15, std::fabs(std::cos(spin * M_PI))), 1);
        cairo_translate(cr, -w / 2, 0);
    }
    glyph(cr, g, w / 2, h / 2, s * number(p, "glyphScale", 0.8));
    cairo_restore(cr);
    const std::string text = field(p, "text");
    if (!text.empty()) label(cr, text, w * 0.72, h * 0.78, s * 0.3, palette::white, palette::outline, s * 0.04);
}

/// A talk bubble: a white rounded box with a tail.
void paintBubble(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double border = std::clamp(std::min(w, h) * 0.04, 2.0, 5.0);
    // "whole" is one picture with box and tail; "body" and "tail" give the two as separate
    // pictures. Any other value is drawn like "whole".
    const std::string part = field(p, "part", "whole");
    const Rgb fill = hueOf(p, palette::white);
    if (part == "tail") {
        // The tail alone, pointing down; it overlaps the body's lower edge.
        cairo_move_to(cr, border, border);
        cairo_line_to(cr, w * 0.35, h - border);
        cairo_line_to(cr, w - border, border);
        setColor(cr, fill);
        cairo_fill_preserve(cr);
        // The path was not closed, so the stroke follows the two slanted sides and leaves the top
        // edge open, where the tail meets the body.
        outline(cr, border);
        cairo_new_path(cr);
        // Covers the blunt upper ends of the two strokes with the fill colour, so that no dark
        // bits remain where the tail lies over the body.
        cairo_rectangle(cr, 0, 0, w, border * 1.2);
        setColor(cr, fill);
        cairo_fill(cr);
        return;
    }
    // The tail takes 18% of the height, 28.8 of 160 pixels. For "body" it is 0, so the box uses
    // the full height and the tail's path is skipped.
    const double tail = part == "body" ? 0 : h * 0.18;
    roundedRect(cr, border, border, w - border * 2, h - tail - border * 2, std::min(w, h) * 0.25);
    if (tail > 0) {
        cairo_move_to(cr, w * 0.25, h - tail - border * 2);
        cairo_line_to(cr, w * 0.2, h - border);
        cairo_line_to(cr, w * 0.4, h - tail - border * 2);
        cairo_close_path(cr);
    }
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    outline(cr, border);
}

/// A big scene: sky, sea, hills with flowers and a little shop (title, loading curtain and backdrops).
void paintBackdrop(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // One generator serves clouds, hills and flowers in turn. An added or removed draw changes
    // everything that is drawn from it afterwards, in each backdrop.
    Random rnd = Random::forName(p.name);
    const std::string n = lower(p.name);
    const bool dusk = has(n, "loading") || has(n, "tower");
    cairo_rectangle(cr, 0, 0, w, h);
    // The sky's blend ends at 60% of the height. The sea begins at 50% and is painted later, so
    // the sky's flat lower part is covered.
    fillVertical(cr, 0, h * 0.6, dusk ? Rgb{0.98, 0.72, 0.55} : palette::sky.lighter(0.1),
                 dusk ? Rgb{1.0, 0.88, 0.7} : Rgb{0.85, 0.95, 1.0});
    cairo_new_path(cr);
    // Sun and clouds.
    cairo_arc(cr, w * 0.82, h * 0.18, h * 0.09, 0, 2 * M_PI);
    setColor(cr, palette::yellow.lighter(0.3));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        const double cx = rnd.range(0.05, 0.7) * w, cy = rnd.range(0.06, 0.3) * h, s = rnd.range(0.04, 0.07) * h;
        // Four discs side by side, the second one larger, make a cloud. They are filled as one
        // path, as separate fills at 0.92 alpha would show where the discs overlap.
        for (int k = 0; k < 4; ++k)
            cairo_arc(cr, cx + (k - 1.5) * s * 0.9, cy + (k % 2) * s * 0.2, s * (k % 3 == 1 ? 1.2 : 0.85), 0, 2 * M_PI);
        setColor(cr, palette::white, 0.92);
        cairo_fill(cr);
    }
    // Sea band.
    cairo_rectangle(cr, 0, h * 0.5, w, h * 0.5);
    fillVertical(cr, h * 0.5, h, palette::sea.lighter(0.2), palette::sea);
    cairo_new_path(cr);
    // Two rows of hills.
    const Rgb hills[] = {palette::leaf.lighter(0.15), palette::green};
    // The far row goes first, at 62% of the height, and the near row at 78% covers its foot. Both
    // reach down to the picture's bottom.
    for (int row = 0; row < 2; ++row) {
        const double base = h * (row == 0 ? 0.62 : 0.78);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        // Each curve runs from x to an eighth of the width further on. The last one, k = 8, goes
        // from w to 9/8 w, beyond the right edge, so the row does not stop short within the
        // picture; what lies outside is cut off.
        for (int k = 0; k <= 8; ++k) {
            const double x = w * k / 8.0;
            cairo_curve_to(cr, x - w / 24, base - h * rnd.range(0.04, 0.12), x + w / 24,
                           base - h * rnd.range(0.02, 0.1), x + w / 8, base);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        fillVertical(cr, base - h * 0.1, h, hills[row].lighter(0.1), hills[row].darker(0.1));
        outline(cr, std::max(2.0, h * 0.004));
        cairo_new_path(cr);
    }
    // The little shop on the hill.
    const double sx = w * 0.18, sy = h * 0.72, s = h * 0.22;
    // (sx, sy) is the middle of the shop's foot and `s` its scale, 165 pixels at a height of 750.
    // Walls, roof and door are placed from these, so the shop moves and grows as a whole.
    dropShadow(cr, sx, sy + s * 0.02, s * 0.7, s * 0.1, 0.3);
    cairo_rectangle(cr, sx - s * 0.5, sy - s * 0.6, s, s * 0.6);
    fillVertical(cr, sy - s * 0.6, sy, palette::cream, palette::paper);
    outline(cr, 3);
    cairo_new_path(cr);
    // The eaves stand out 0.12 s beyond each wall and begin 0.02 s below the wall's top, so no gap
    // opens between roof and wall.
    cairo_move_to(cr, sx - s * 0.62, sy - s * 0.58);
    cairo_line_to(cr, sx, sy - s * 1.0);
    cairo_line_to(cr, sx + s * 0.62, sy - s * 0.58);
    cairo_close_path(cr);
    fillVertical(cr, sy - s, sy - s * 0.58, palette::red.lighter(0.1), palette::red.darker(0.1));
    outline(cr, 3);
    cairo_new_path(cr);
    roundedRect(cr, sx - s * 0.12, sy - s * 0.36, s * 0.24, s * 0.36, s * 0.05);
    setColor(cr, palette::wood);
    cairo_fill_preserve(cr);
    outline(cr, 3);
    cairo_new_path(cr);
    // Flowers on the front hill.
    static const char* flowers[] = {"🌷", "🌼", "🌸", "🌻", "🌹", "🌺"};
    // The range of 0.8 to 0.98 lies below the near hill's base line at 0.78, which keeps the
    // flowers on that hill. The count passed to `pick` has to match the length of `flowers`.
    for (int i = 0; i < 26; ++i) {
        const double x = rnd.range(0.0, 1.0) * w, y = rnd.range(0.8, 0.98) * h;
        glyph(cr, flowers[rnd.pick(6)], x, y, h * rnd.range(0.045, 0.075));
    }
    glyph(cr, "🐦", w * 0.62, h * 0.3, h * 0.06);
    glyph(cr, "🦋", w * 0.4, h * 0.62, h * 0.05);
}

/// The game's name set in the rounded font with a thick outline.
void paintLogo(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const std::string text = field(p, "text", "Flower Garden");
    label(cr, text, w / 2, h * 0.48, h * 0.42, palette::yellow.lighter(0.2), palette::outline, h * 0.05);
    // Drawn after the words, so the flowers lie on top where a long name reaches them.
    glyph(cr, "🌷", w * 0.08, h * 0.3, h * 0.34);
    glyph(cr, "🌼", w * 0.92, h * 0.62, h * 0.3);
}

/// A checkbox frame or its tick.
void paintCheck(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    // Measurements start from the upper left corner, so in a picture that is not square the box
    // and the tick sit at its left or top and are not centred.
    const double s = std::min(c.width(), c.height());
    // `lookFor` sends both "check_bg" and "checked" names here; this test separates the tick from
    // the empty box.
    if (has(lower(p.name), "checked")) {
        cairo_move_to(cr, s * 0.18, s * 0.52);
        cairo_line_to(cr, s * 0.42, s * 0.78);
        cairo_line_to(cr, s * 0.85, s * 0.2);
        outlinedStroke(cr, palette::green.lighter(0.2), s * 0.11, s * 0.2);
        return;
    }
    roundedRect(cr, s * 0.08, s * 0.08, s * 0.84, s * 0.84, s * 0.2);
    fillVertical(cr, 0, s, palette::cream, palette::paper);
    outline(cr, std::max(2.0, s * 0.07));
}

/// A tab: a panel with a flat bottom, lighter when selected.
void paintTab(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // "unselected" contains "selected", hence the second test. The colour depends on this alone; a
    // "hue" in the recipe has no effect on a tab.
    const bool selected = has(lower(p.name), "selected") && !has(lower(p.name), "unselected");
    const Rgb hue = selected ? palette::yellow : palette::wood.lighter(0.3);
    const double r = h * 0.3, b = std::clamp(h * 0.06, 2.0, 5.0);
    cairo_move_to(cr, b, h);
    // cairo_arc draws a line from the current point to the arc's start, which supplies the left
    // side and then the top edge. The angles run clockwise on screen because y points down.
    cairo_arc(cr, b + r, b + r, r, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, w - b - r, b + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, w - b, h);
    // Closes along the picture's lower edge, so half of the outline there falls outside and the
    // bottom looks flatter than the sides.
    cairo_close_path(cr);
    fillVertical(cr, 0, h, hue.lighter(0.2), hue.darker(0.05));
    outline(cr, b);
}

// ---- board ---------------------------------------------------------------------------------

/// Each colour of piece has its own shape too, so the board reads without colour vision.
void piecePath(cairo_t* cr, int colour, double cx, double cy, double r) {
    // The case numbers are the indices of the table in `pieceColour`; the two have to be changed
    // together, or a shape loses its colour.
    switch (colour) {
        case 0: cairo_arc(cr, cx, cy, r, 0, 2 * M_PI); break;       // red: round
        case 1: starPath(cr, cx, cy, r * 1.1, r * 0.55, 5); break;  // yellow: star
        case 2:                                                     // blue: drop
            cairo_move_to(cr, cx, cy - r * 1.1);
            cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.1, cx + r, cy + r * 0.9, cx, cy + r * 0.95);
            cairo_curve_to(cr, cx - r, cy + r * 0.9, cx - r * 0.9, cy - r * 0.1, cx, cy - r * 1.1);
            cairo_close_path(cr);
            break;
        case 3: roundedRect(cr, cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.35); break;  // white: square
        // A side of 1.8 r, a little less than the round piece's diameter of 2 r, since the corners
        // add to the apparent size.
        case 4: starPath(cr, cx, cy, r * 1.0, r * 0.87, 6, M_PI / 6); break;                     // black: hexagon
        // The heart is shifted down by a tenth of the radius to look centred beside the other
        // shapes.
        case 5: heartPath(cr, cx, cy + r * 0.1, r * 1.25); break;                                // pink: heart
        case 6:                                                                                  // green: leaf
            cairo_move_to(cr, cx, cy - r * 1.05);
            cairo_curve_to(cr, cx + r * 1.3, cy - r * 0.5, cx + r * 0.6, cy + r, cx, cy + r * 1.05);
            cairo_curve_to(cr, cx - r * 0.6, cy + r, cx - r * 1.3, cy - r * 0.5, cx, cy - r * 1.05);
            cairo_close_path(cr);
            break;
        // Three tips with the inner corners at 0.75 r. Straight sides would need 0.5 r (the cosine
        // of 60 degrees), so these sides bulge outwards and the triangle looks plump.
        default: starPath(cr, cx, cy, r, r * 0.75, 3); break;  // orange: triangle
    }
}

// Same order as the cases of `piecePath`. The reference points into a static table and stays valid
// for the whole run.
const Rgb& pieceColour(int colour) {
    static const Rgb colours[] = {palette::red,       palette::yellow, palette::blue,  {0.95, 0.95, 0.97},
                                  {0.30, 0.28, 0.36}, palette::pink,   palette::green, palette::orange};
    // Keeps any number inside the table: 9 reads entry 7, orange, which agrees with the default
    // shape of `piecePath`.
    return colours[std::clamp(colour, 0, 7)];
}

/// One board piece: a coloured flower-faced shape.
void paintPiece(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A missing "colour" means piece 0, the red round one; a fraction is cut off.
    const int colour = static_cast<int>(number(p, "colour", 0));
    // At 93 pixels r is 37.2. The widest shape, the star, reaches 1.1 r or 40.9 and its outline
    // another 1.9, which still fits the half size of 46.5.
    const double r = std::min(w, h) * 0.4;
    const Rgb hue = pieceColour(colour);
    dropShadow(cr, w / 2, h / 2 + r * 0.95, r * 0.8, r * 0.16, 0.25);
    piecePath(cr, colour, w / 2, h / 2, r);
    // The light centre lies up and to the left of the middle, which makes the piece look round.
    // The pattern goes over to `fillPattern`, so it is not destroyed here.
    fillPattern(cr, cairo_pattern_create_radial(w / 2 - r * 0.3, h / 2 - r * 0.4, r * 0.1, w / 2, h / 2, r * 1.2),
                hue.lighter(0.45), hue.darker(0.18));
    // Colour 4 is nearly as dark as the usual outline, so it gets a darker one, and white eyes and
    // mouth below.
    outline(cr, std::max(2.0, r * 0.1), colour == 4 ? Rgb{0.1, 0.1, 0.12} : palette::outline);
    cairo_new_path(cr);
    // A small face: two eyes and a smile.
    const Rgb eye = colour == 4 ? palette::white : palette::outline;
    for (int s : {-1, 1}) {
        cairo_arc(cr, w / 2 + s * r * 0.28, h / 2 - r * 0.02, r * 0.1, 0, 2 * M_PI);
        setColor(cr, eye);
        cairo_fill(cr);
    }
    // From 0.15 to 0.85 pi the arc passes through pi / 2, which is straight down on screen, so the
    // mouth curves into a smile.
    cairo_arc(cr, w / 2, h / 2 + r * 0.12, r * 0.22, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, eye);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    // The shine is painted last, over the face and the fill.
    cairo_arc(cr, w / 2 - r * 0.35, h / 2 - r * 0.45, r * 0.16, 0, 2 * M_PI);
    setColor(cr, palette::white, 0.7);
    cairo_fill(cr);
}

/// A special piece (rockets, bombs, converters) or a blocker: a glyph on a shaped plate.
void paintBoardThing(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double s = std::min(w, h);
    // Layers go on in a fixed order: plate, glyph, arrow, text. Each is optional, and "none" or an
    // unknown plate simply draws no plate.
    const std::string plate = field(p, "plate", "none");
    const Rgb hue = hueOf(p, palette::cream);
    if (plate == "tile") {
        roundedRect(cr, s * 0.06, s * 0.06, w - s * 0.12, h - s * 0.12, s * 0.16);
        fillVertical(cr, 0, h, hue.lighter(0.2), hue.darker(0.15));
        outline(cr, std::max(2.0, s * 0.05));
        cairo_new_path(cr);
    } else if (plate == "ring") {
        cairo_arc(cr, w / 2, h / 2, s * 0.44, 0, 2 * M_PI);
        // Half transparent, so what lies under the piece stays visible through the ring.
        setColor(cr, hue, 0.55);
        cairo_fill_preserve(cr);
        outline(cr, std::max(2.0, s * 0.05), hue.darker(0.4));
        cairo_new_path(cr);
    } else if (plate == "dot") {
        // A pip: a small glossy disc.
        cairo_arc(cr, w / 2, h / 2, s * 0.4, 0, 2 * M_PI);
        fillPattern(cr, cairo_pattern_create_radial(w * 0.4, h * 0.35, s * 0.05, w / 2, h / 2, s * 0.45),
                    hue.lighter(0.5), hue.darker(0.1));
        outline(cr, std::max(1.0, s * 0.1));
        cairo_new_path(cr);
    } else if (plate == "star") {
        // A converter: a star in the colour it turns pieces into.
        starPath(cr, w / 2, h / 2, s * 0.47, s * 0.24, 5);
        fillPattern(cr, cairo_pattern_create_radial(w / 2, h * 0.4, s * 0.05, w / 2, h / 2, s * 0.5), hue.lighter(0.4),
                    hue.darker(0.15));
        outline(cr, std::max(2.0, s * 0.05));
        cairo_new_path(cr);
    } else if (plate == "strip") {
        // A wall along a cell's edge: a plank or stone strip with its joints.
        const double b = std::max(1.5, h * 0.1);
        // Sizes come from the height, as the strip is meant to be much wider than high; the other
        // plates use the smaller side.
        roundedRect(cr, b, b, w - 2 * b, h - 2 * b, h * 0.3);
        fillVertical(cr, 0, h, hue.lighter(0.25), hue.darker(0.2));
        outline(cr, b);
        cairo_new_path(cr);
        // Three joints, at a quarter, half and three quarters of the width.
        for (int i = 1; i <= 3; ++i) {
            cairo_move_to(cr, w * i / 4.0, h * 0.28);
            cairo_line_to(cr, w * i / 4.0, h * 0.72);
        }
        setColor(cr, hue.darker(0.45));
        cairo_set_line_width(cr, b * 0.8);
        cairo_stroke(cr);
    } else if (plate == "bars") {
        for (int i = 1; i <= 4; ++i) {
            cairo_move_to(cr, w * i / 5.0, h * 0.06);
            cairo_line_to(cr, w * i / 5.0, h * 0.94);
        }
        cairo_move_to(cr, w * 0.08, h * 0.12);
        cairo_line_to(cr, w * 0.92, h * 0.12);
        cairo_move_to(cr, w * 0.08, h * 0.88);
        cairo_line_to(cr, w * 0.92, h * 0.88);
        // Bars and rails share one path, so they merge at the crossings with no outline drawn
        // between them. The glyph comes later and lies in front of the bars.
        outlinedStroke(cr, hue.lighter(0.1), s * 0.05, s * 0.09);
    }
    std::string g = field(p, "glyph", glyphForName(p.name));
    // An empty glyph, given on purpose or because the name suggests none, leaves the plate bare.
    if (!g.empty()) glyph(cr, g, w / 2, h / 2, s * number(p, "glyphScale", 0.72));
    const std::string arrow = field(p, "arrow");
    if (!arrow.empty()) {
        // Rockets show their direction: a double arrow across the piece.
        cairo_save(cr);
        // Moves the origin to the middle, so the turns below are about the piece's centre.
        cairo_translate(cr, w / 2, h / 2);
        // The arrow is built lying flat. "v" stands it up, "x" tilts it by 45 degrees, and any
        // other value leaves it horizontal.
        if (arrow == "v") cairo_rotate(cr, M_PI / 2);
        if (arrow == "x") cairo_rotate(cr, M_PI / 4);
        // "x" draws two arrows, the second a quarter turn after the first, at 45 and 135 degrees.
        for (int k = 0; k < (arrow == "x" ? 2 : 1); ++k) {
            cairo_move_to(cr, -s * 0.42, 0);
            cairo_line_to(cr, s * 0.42, 0);
            for (int sgn : {-1, 1}) {
                cairo_move_to(cr, sgn * s * 0.42, 0);
                cairo_line_to(cr, sgn * s * 0.3, -s * 0.1);
                cairo_move_to(cr, sgn * s * 0.42, 0);
                cairo_line_to(cr, sgn * s * 0.3, s * 0.1);
            }
            // Uses up the path, so the second arrow of an "x" does not stroke the first one again.
            outlinedStroke(cr, palette::yellow.lighter(0.3), s * 0.04, s * 0.08);
            cairo_rotate(cr, M_PI / 2);
        }
        // Back to picture coordinates, which the text below is placed in.
        cairo_restore(cr);
    }
    const std::string text = field(p, "text");
    if (!text.empty()) label(cr, text, w * 0.75, h * 0.78, s * 0.3, palette::white, palette::outline, s * 0.04);
}

// ---- garden ----------------------------------------------------------------------------------

/// The diamond of a footprint: the element's floor in the staggered-isometric projection.
void diamondPath(cairo_t* cr, double cx, double cy, double hw, double hh) {
    // `hw` and `hh` are half the width and half the height, so (w / 2, h / 2) spans a whole
    // picture.
    cairo_move_to(cr, cx, cy - hh);
    cairo_line_to(cr, cx + hw, cy);
    cairo_line_to(cr, cx, cy + hh);
    cairo_line_to(cr, cx - hw, cy);
    cairo_close_path(cr);
}

/// A large floor: wooden planks on the diamond of its cells.
void paintFloor(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const bool broken = field(p, "state") == "broken";
    const Rgb woodHue = broken ? palette::wood.mix(palette::grey, 0.45) : palette::wood.lighter(0.12);
    // The inset of 4 and 2 pixels leaves room for the outline; `paintWalls` uses the same numbers
    // for its corners, so a change here belongs there too.
    diamondPath(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 2);
    fillVertical(cr, 0, h, woodHue.lighter(0.15), woodHue.darker(0.08));
    cairo_save(cr);
    // The clip trims the plank lines to the diamond. The path is then dropped, as it would
    // otherwise be stroked along with the planks.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // 41 parallel lines a twentieth of the width apart, starting well outside on both sides, so
    // that the slanted lines still cover the corners.
    for (int i = -20; i <= 20; ++i) {
        const double x = w / 2 + i * w / 20.0;
        cairo_move_to(cr, x - w, h + (w / 2) * 0.5 * 2);
        cairo_line_to(cr, x + w, h / 2 - w * 0.5);
    }
    setColor(cr, woodHue.darker(0.3), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (broken) {
        // The stains are drawn while the clip is on, so none spills over the floor's edge. Their
        // radii are in pixels and do not grow with the picture.
        Random rnd = Random::forName(p.name);
        for (int i = 0; i < 30; ++i) {
            const double x = rnd.range(0.2, 0.8) * w, y = rnd.range(0.25, 0.75) * h;
            cairo_arc(cr, x, y, rnd.range(8, 30), 0, 2 * M_PI);
            setColor(cr, palette::grey.darker(0.2), 0.25);
            cairo_fill(cr);
        }
    }
    // The clip has to go before the outline is drawn, or the outer half of that stroke would be
    // cut away. The diamond is traced again because its path was cleared above.
    cairo_restore(cr);
    diamondPath(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 2);
    outline(cr, 5);
}

/// A room seen from above: its floor, and its two back walls standing along the footprint's upper
/// edges (drawn within the footprint, as the map draws the picture on its cells).
void paintWalls(Canvas& c, const Picture& p) {
    paintFloor(c, p);
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const bool broken = field(p, "state") == "broken";
    const Rgb wall = broken ? palette::paper.mix(palette::grey, 0.5) : hueOf(p, palette::paper);
    // The wall hangs down from the footprint's upper edge by this much instead of rising above it,
    // so the picture needs no space beyond its cells.
    const double rise = h * 0.16;
    // Left, top and right corner of the floor's diamond, with the inset `paintFloor` uses.
    const double lx = 4, ly = h / 2, tx = w / 2, ty = 2, rx = w - 4, ry = h / 2;
    for (int side = 0; side < 2; ++side) {
        // Side 0 runs from the left corner to the top, side 1 from the top to the right corner.
        // Both go from left to right, which keeps bx - ax positive for the slope below.
        const double ax = side == 0 ? lx : tx, ay = side == 0 ? ly : ty, bx = side == 0 ? tx : rx,
                     by = side == 0 ? ty : ry;
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_line_to(cr, bx, by + rise);
        cairo_line_to(cr, ax, ay + rise);
        cairo_close_path(cr);
        // The right wall is a shade darker than the left, as if the light came from the left.
        fillVertical(cr, 0, h * 0.7, wall.darker(side == 0 ? 0.0 : 0.08), wall.darker(side == 0 ? 0.12 : 0.2));
        outline(cr, 5);
        cairo_new_path(cr);
        // A wainscot along the wall's foot and windows along it.
        cairo_move_to(cr, ax, ay + rise * 0.75);
        cairo_line_to(cr, bx, by + rise * 0.75);
        setColor(cr, palette::wood, 0.8);
        cairo_set_line_width(cr, rise * 0.18);
        cairo_stroke(cr);
        for (int k = 1; k <= 3; ++k) {
            const double t = k / 4.0;
            const double x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
            cairo_save(cr);
            cairo_translate(cr, x, y + rise * 0.38);
            cairo_matrix_t shear;  // the window leans with its wall
            // Adds slope times x to y, so the window's sills follow the wall while its sides stay
            // upright. In a 400 x 200 picture the left wall goes from (4, 100) to (200, 2), a
            // slope of -0.5, and the window's right edge, 34 pixels out, is raised by 17.
            cairo_matrix_init(&shear, 1, (by - ay) / (bx - ax), 0, 1, 0, 0);
            cairo_transform(cr, &shear);
            roundedRect(cr, -34, -rise * 0.26, 68, rise * 0.4, 8);
            setColor(cr, broken ? palette::grey : palette::sky.lighter(0.2));
            cairo_fill_preserve(cr);
            outline(cr, 4);
            cairo_restore(cr);
            // cairo_restore brings back the transform but not an earlier path; without this the
            // window would be stroked again with the next shape.
            cairo_new_path(cr);
        }
    }
    if (broken) {
        Random rnd = Random::forName(p.name);
        for (int i = 0; i < 6; ++i) {
            // Each crack starts at a random point and takes four steps, always downwards and a
            // little to either side. The six are stroked together after the loop.
            double x = rnd.range(0.15, 0.85) * w, y = rnd.range(0.1, 0.4) * h;
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 4; ++k) {
                x += rnd.range(-25, 25);
                y += rnd.range(10, 30);
                cairo_line_to(cr, x, y);
            }
        }
        setColor(cr, palette::outline, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

/// A small garden element: its cell's diamond under a drawn object with a picture glyph.
void paintElement(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const bool broken = field(p, "state") == "broken";
    Random rnd = Random::forName(p.name);
    // The diamond is twice as wide as high and its lower tip is 2 pixels above the bottom edge. At
    // 100 x 120: hw 46, hh 23 and cy 95, so the tip is at 118.
    const double hw = w * 0.46, hh = hw * 0.5, cy = h - hh - 2;
    diamondPath(cr, w / 2, cy, hw, hh);
    setColor(cr, broken ? palette::wood.mix(palette::grey, 0.6) : palette::green.darker(0.05), 0.55);
    cairo_fill(cr);
    static const char* broke[] = {"📦", "🪨", "🗑️", "🕸️", "🪵"};
    static const char* fixed[] = {"🪴", "🌷",       "💐", "🪑",    "🌻",    "🧺",
                                  "🌹",    "🕯️", "🌼", "🛋️", "🪟", "🏺"};
    std::string g = field(p, "glyph");
    // The draw is made only if the recipe has no glyph, so adding one to a broken element also
    // shifts the dust drawn from the same generator below. The counts 5 and 12 are the lengths of
    // the two tables.
    if (g.empty()) g = broken ? broke[rnd.pick(5)] : fixed[rnd.pick(12)];
    dropShadow(cr, w / 2, cy, hw * 0.7, hh * 0.6, 0.3);
    // Raised by 28% of the height, so the object stands on the diamond instead of being centred in
    // it.
    glyph(cr, g, w / 2, cy - h * 0.28, std::min(w * 0.7, h * 0.72));
    if (broken) {
        // Dust over the old things.
        for (int i = 0; i < 5; ++i) {
            cairo_arc(cr, rnd.range(0.2, 0.8) * w, rnd.range(0.45, 0.85) * h, rnd.range(4, 9), 0, 2 * M_PI);
            setColor(cr, palette::grey.lighter(0.2), 0.55);
            cairo_fill(cr);
        }
    }
}

/// A lattice cell's own generator, so that what a cell holds is the same in every piece.
Random cellRandom(const char* kind, double gx, double gy) {
    // Lattice steps are whole numbers, so the casts lose nothing and the cell's text is exact, for
    // example "110,-220". `kind` goes into the seed as well, so a wave and a tree of cells with
    // equal coordinates do not draw the same numbers.
    const std::string cell = std::to_string(static_cast<long>(gx)) + "," + std::to_string(static_cast<long>(gy));
    return Random(generated::fnv1a(kind + cell));
}

/// A round bush: three or four outlined leaf balls with a highlight.
void bush(cairo_t* cr, double x, double y, double r, Random& rnd) {
    // (x, y) is the foot of the bush. The generator comes by reference, so the caller's cell
    // generator moves on with each draw made here.
    dropShadow(cr, x, y + r * 0.2, r * 1.3, r * 0.45, 0.3);
    const int balls = 3 + rnd.pick(2);
    const Rgb hue = palette::leaf.mix(palette::green, rnd.range(0, 0.6));
    for (int i = 0; i < balls; ++i) {
        // Spreads the balls evenly about x and lifts each second one. With three balls the offsets
        // are -0.7 r, 0 and 0.7 r and the heights 0.4 r, 0.65 r and 0.4 r.
        const double bx = x + (i - (balls - 1) / 2.0) * r * 0.7, by = y - r * (0.4 + 0.25 * (i % 2));
        cairo_arc(cr, bx, by, r * 0.62, 0, 2 * M_PI);
        fillVertical(cr, by - r, by + r, hue.lighter(0.15), hue.darker(0.15));
        outline(cr, 5);
        cairo_new_path(cr);
    }
    cairo_arc(cr, x - r * 0.3, y - r * 0.9, r * 0.18, 0, 2 * M_PI);
    setColor(cr, palette::white, 0.35);
    cairo_fill(cr);
}

/// A tree: a trunk under a layered round crown.
void tree(cairo_t* cr, double x, double y, double r, Random& rnd) {
    dropShadow(cr, x, y, r * 0.9, r * 0.3, 0.3);
    // The trunk is 1.1 r high and the lowest crown ball comes down to 0.4 r, so the trunk's top
    // end is hidden once the crown is painted over it.
    roundedRect(cr, x - r * 0.14, y - r * 1.1, r * 0.28, r * 1.1, r * 0.08);
    fillVertical(cr, y - r, y, palette::wood, palette::wood.darker(0.2));
    outline(cr, 5);
    cairo_new_path(cr);
    const Rgb hue = palette::leaf.mix(palette::green, rnd.range(0, 0.5));
    for (int layer = 0; layer < 3; ++layer) {
        // Balls get smaller and lighter upwards: centres at 1.3, 1.75 and 2.2 r with radii 0.9,
        // 0.7 and 0.5 r. The tree is thus 2.7 r high, which the margin in `paintGround` has to
        // cover.
        const double cy = y - r * (1.3 + layer * 0.45), cr2 = r * (0.9 - layer * 0.2);
        cairo_arc(cr, x, cy, cr2, 0, 2 * M_PI);
        fillVertical(cr, cy - cr2, cy + cr2, hue.lighter(0.12 + layer * 0.08), hue.darker(0.12));
        outline(cr, 5);
        cairo_new_path(cr);
    }
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, x + rnd.range(-0.5, 0.5) * r, y - r * rnd.range(1.2, 2.0), r * 0.08, 0, 2 * M_PI);
        // `pick(2)` is 0 or 1, an even chance of red or pink for each fruit.
        setColor(cr, rnd.pick(2) ? palette::red : palette::pink);
        cairo_fill(cr);
    }
}

/// A small flower of five petals.
void flower(cairo_t* cr, double x, double y, double size, const Rgb& petal) {
    for (int q = 0; q < 5; ++q) {
        const double a = q * 2 * M_PI / 5;
        // The petals' centres lie on a circle of radius `size`, 72 degrees apart. All five are one
        // path and one fill; the yellow centre then covers the place where they meet.
        cairo_arc(cr, x + size * std::cos(a), y + size * std::sin(a), size * 0.8, 0, 2 * M_PI);
    }
    setColor(cr, petal);
    cairo_fill(cr);
    cairo_arc(cr, x, y, size * 0.6, 0, 2 * M_PI);
    setColor(cr, palette::yellow.darker(0.1));
    cairo_fill(cr);
}

/// The land's distance sampled on a lattice of map points fixed for the whole map, so the
/// pieces' coasts meet; traced into paths by marching squares.
class LandGrid {
public:
    // Samples the land once; `trace` can then be called for several levels without measuring
    // again. `margin` widens the grid beyond the piece on each side.
    LandGrid(const Land& land, double x0, double y0, double span, double margin, double step) : m_step(step) {
        // Rounds the origin down to a multiple of `step`, so that neighbouring pieces sample the
        // very same points. With x0 = 1000, margin 64 and step 16: 936 / 16 = 58.5, so the grid
        // starts at 58 * 16 = 928.
        m_gx = std::floor((x0 - margin) / step) * step;
        m_gy = std::floor((y0 - margin) / step) * step;
        // Counts points, not cells, hence the extra one. With x0 and span both 1024 the grid
        // starts at 960 and has to reach 2112: 1152 / 16 + 1 = 73 points.
        m_n = static_cast<int>(std::ceil((x0 + span + margin - m_gx) / step)) + 1;
        m_m = static_cast<int>(std::ceil((y0 + span + margin - m_gy) / step)) + 1;
        m_d.resize(static_cast<size_t>(m_n) * m_m);
        for (int j = 0; j < m_m; ++j)
            for (int i = 0; i < m_n; ++i) m_d[index(i, j)] = land.distance(m_gx + i * step, m_gy + j * step);
    }

    /// Adds the ground within `level` of the coast to the path, cell by cell (one fill of the
    /// whole path has no seams between cells); the coast's segments go to `shore` when given.
    void trace(cairo_t* cr, double level, std::vector<std::array<double, 4>>* shore = nullptr) const {
        // Walking the corners in one direction gives each cell's polygon the same turn, so the
        // polygons add up in one fill and do not cancel each other.
        static const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // clockwise on screen
        for (int j = 0; j + 1 < m_m; ++j)
            for (int i = 0; i + 1 < m_n; ++i) {
                struct Vertex {
                    double x, y;
                    bool crossing;
                };
                // Room for four corners and a crossing on each of the four edges, more than any
                // cell uses.
                Vertex v[8];
                int count = 0;
                for (int k = 0; k < 4; ++k) {
                    const int ai = i + corner[k][0], aj = j + corner[k][1];
                    const int bi = i + corner[(k + 1) % 4][0], bj = j + corner[(k + 1) % 4][1];
                    // A point exactly on the level counts as inside, for both ends of the edge and
                    // in the neighbouring cell alike.
                    const bool aIn = at(ai, aj) <= level, bIn = at(bi, bj) <= level;
                    if (aIn) v[count++] = {x(ai), y(aj), false};
                    if (aIn != bIn) {
                        // From the edge's first point on the lattice, so both cells find the same point.
                        const bool forward = ai < bi || aj < bj;
                        // The neighbour walks the shared edge the other way round. Ordering the
                        // ends by lattice position makes both cells do the same arithmetic and
                        // land on the same point to the last bit.
                        const int pi = forward ? ai : bi, pj = forward ? aj : bj;
                        const int qi = forward ? bi : ai, qj = forward ? bj : aj;
                        // The divisor cannot be 0, since one end is at or below the level and the
                        // other above it. With level 0 and values of -10 and 30, t is 0.25, which
                        // is 4 map points along a 16 point edge.
                        const double t = (level - at(pi, pj)) / (at(qi, qj) - at(pi, pj));
                        v[count++] = {x(pi) + (x(qi) - x(pi)) * t, y(pj) + (y(qj) - y(pj)) * t, true};
                    }
                }
                // A cell without an inside corner has no vertices; a single inside corner already
                // gives three, the corner and two crossings.
                if (count < 3) continue;
                cairo_move_to(cr, v[0].x, v[0].y);
                for (int k = 1; k < count; ++k) cairo_line_to(cr, v[k].x, v[k].y);
                cairo_close_path(cr);
                if (shore)
                    for (int k = 0; k < count; ++k) {
                        const Vertex& a = v[k];
                        // Wraps round to the first vertex: with only the third corner inside, the
                        // order is crossing, corner, crossing, and the coast is the segment from
                        // the last back to the first.
                        const Vertex& b = v[(k + 1) % count];
                        // A side between two crossings is coast; a side that touches a corner runs
                        // along the cell's border and has more ground next to it. Two opposite
                        // inside corners give a six-sided polygon with two coast segments.
                        if (a.crossing && b.crossing) shore->push_back({a.x, a.y, b.x, b.y});
                    }
            }
    }

private:
    [[nodiscard]] size_t index(int i, int j) const { return static_cast<size_t>(j) * m_n + i; }
    [[nodiscard]] double at(int i, int j) const { return m_d[index(i, j)]; }
    [[nodiscard]] double x(int i) const { return m_gx + i * m_step; }
    [[nodiscard]] double y(int j) const { return m_gy + j * m_step; }

    double m_step, m_gx = 0, m_gy = 0;
    int m_n = 0, m_m = 0;
    // Distances row by row from the top, `m_n` to a row; negative values are grass.
    std::vector<double> m_d;
};

/// One background piece of the garden map; `x0`, `y0` and `span` place it in map points so
/// that the land, its beach, the path to the shop and the sea run on from piece to piece.
/// Every detail sits on a fixed lattice of map points, so neighbouring pieces agree.
void paintGround(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // x0, y0 and span are in map points; the picture's size in pixels is independent of them.
    const double x0 = number(p, "x0", 0), y0 = number(p, "y0", 0), span = number(p, "span", 1024);
    // Expects the list form that `Land::toJson` writes. Without "land" the piece is open sea.
    const Land land = Land::fromJson(p.recipe.value("land", Json::array()));
    // Pixels per map point, taken from the width and used for both axes: a 512 pixel picture of a
    // 1024 point span has 0.5.
    const double k = w / span;
    cairo_rectangle(cr, 0, 0, w, c.height());
    setColor(cr, palette::sea);
    cairo_fill(cr);
    cairo_save(cr);
    // cairo applies the later call to a coordinate first, so a point is shifted and then scaled.
    // With x0 = 2048 and k = 0.5, map x 2148 becomes 100 and then pixel 50.
    cairo_scale(cr, k, k);
    cairo_translate(cr, -x0, -y0);  // map points, y downwards from the map's top
    // Details are also drawn for cells outside the piece, as they can reach into it. The margin
    // has to exceed the largest reach: 380 for a grass patch and 2.7 * 140 = 378 for the tallest
    // tree. A larger detail needs a larger margin, or it would be cut off at the border between
    // two pieces.
    const double margin = 400;
    auto lattice = [&](double step, const std::function<void(double, double)>& each) {
        // Starts at a multiple of `step` counted from the map's origin, not from the piece, so
        // adjoining pieces visit the same cells. Rows go from top to bottom, so plants of a lower
        // row are painted over those behind them.
        for (double gy = std::floor((y0 - margin) / step) * step; gy < y0 + span + margin; gy += step)
            for (double gx = std::floor((x0 - margin) / step) * step; gx < x0 + span + margin; gx += step) each(gx, gy);
    };
    // Waves on the sea.
    lattice(260, [&](double gx, double gy) {
        // Each detail takes a fresh generator for its cell; one generator running across the piece
        // would give neighbours different waves.
        Random cell = cellRandom("wave", gx, gy);
        const double x = gx + cell.range(0, 200), y = gy + cell.range(0, 200);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 20, y - 16, x + 40, y - 16, x + 60, y);
    });
    setColor(cr, palette::white, 0.35);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    if (land.empty()) {
        // Matches the save made before the map transform; this early exit has to undo it as the
        // normal end does.
        cairo_restore(cr);
        return;
    }
    // 64 map points are four cells of 16, so the outer rim of the traced area, which is no coast,
    // stays outside the picture.
    const LandGrid grid(land, x0, y0, span, 64, 16);
    // Shallows, sand and grass are traced at 300, 140 and 0. Each level contains the next, so they
    // have to be painted from the widest to the narrowest, leaving a ring of each visible.
    grid.trace(cr, Land::SHALLOWS);
    setColor(cr, palette::sea.lighter(0.35));
    cairo_fill(cr);
    grid.trace(cr, Land::SAND);
    setColor(cr, palette::sand);
    cairo_fill(cr);
    std::vector<std::array<double, 4>> shore;
    // The grass level also collects its coast segments, for the dark line drawn below.
    grid.trace(cr, 0, &shore);
    setColor(cr, palette::green.lighter(0.05));
    cairo_fill(cr);
    cairo_save(cr);
    for (const auto& s : shore) {
        // The segments come cell by cell and not as one line, so each is its own short stroke.
        cairo_move_to(cr, s[0], s[1]);
        cairo_line_to(cr, s[2], s[3]);
    }
    // Round caps fill the small notches where two separate segments meet at an angle. The save
    // around this block keeps the cap from the later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, palette::leaf.darker(0.2));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Traced once more because the fill used up the path. From here to the end everything is
    // clipped to the grass; the coast line had to come earlier, or its outer half would be cut
    // off.
    grid.trace(cr, 0);
    cairo_clip(cr);
    // Broad patches of lighter and darker grass.
    lattice(500, [&](double gx, double gy) {
        Random cell = cellRandom("patch", gx, gy);
        const double x = gx + cell.range(0, 500), y = gy + cell.range(0, 500), r = cell.range(160, 380);
        // The flattening applies while the arc is added. The points are stored transformed, so the
        // path stays an ellipse after the restore.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, cell.pick(2) ? palette::green.lighter(0.18) : palette::leaf.lighter(0.1), 0.45);
        cairo_fill(cr);
    });
    // The sand path from the shop's door down to the beach.
    if (const Json& path = p.recipe.value("path", Json::object()); path.contains("endY")) {
        // The presence of "endY" decides whether there is a path; "x" and "y" are then required,
        // and `at` throws when one is missing.
        const double px = path.at("x"), py = path.at("y"), pe = path.at("endY");
        cairo_move_to(cr, px, py);
        // The control points lie 300 to the left and then 300 to the right, which bends the path
        // into an S. It is given in map points, so each piece draws the same curve and shows its
        // own part of it.
        cairo_curve_to(cr, px - 300, py + (pe - py) * 0.35, px + 300, py + (pe - py) * 0.65, px - 100, pe);
        setColor(cr, palette::sand.darker(0.2));
        cairo_set_line_width(cr, 190);
        // The darker stroke of 190 stays visible for 15 map points on each side of the 160 wide
        // one laid over it. The clip ends both at the grass's edge, however far "endY" lies.
        cairo_stroke_preserve(cr);
        setColor(cr, palette::sand);
        cairo_set_line_width(cr, 160);
        cairo_stroke(cr);
    }
    // Tufts and flowers everywhere, denser away from the paths.
    static const Rgb petals[] = {palette::pink, palette::yellow, palette::white, palette::red, palette::purple};
    lattice(110, [&](double gx, double gy) {
        Random cell = cellRandom("tuft", gx, gy);
        const double x = gx + cell.range(0, 100), y = gy + cell.range(0, 100);
        const double roll = cell.unit();
        // One roll shares out the cells: 45% get a tuft, the next 17% a flower, and the remaining
        // 38% stay bare.
        if (roll < 0.45) {
            for (int t = -1; t <= 1; ++t) {
                cairo_move_to(cr, x + t * 8, y);
                // Three blades that lean outwards from a narrow foot; the comparison adds 6 to the
                // middle one, making it 30 high against 24.
                cairo_line_to(cr, x + t * 15, y - 24 - 6 * (t == 0));
            }
            setColor(cr, palette::leaf.darker(0.15), 0.8);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        } else if (roll < 0.62) {
            flower(cr, x, y, 8, petals[cell.pick(5)]);
        }
    });
    // Flower beds, bushes and trees, kept off the ground the buildings stand on and off the beach.
    lattice(420, [&](double gx, double gy) {
        Random cell = cellRandom("plant", gx, gy);
        const double x = gx + cell.range(40, 380), y = gy + cell.range(40, 380);
        // Leaves this cell empty. As each cell has its own generator, skipping one does not change
        // the plants in any other.
        if (land.nearBuildings(x, y)) return;
        // `distance` is negative on grass, so the sign is turned to get the way to the coast as a
        // positive number.
        const double inland = -land.distance(x, y);
        // Closer than 150 to the coast nothing is planted, which also keeps crowns clear of the
        // clip at the grass's edge.
        if (inland < 150) return;
        const double roll = cell.unit();
        if (roll < 0.3) {
            bush(cr, x, y, cell.range(55, 90), cell);
        } else if (roll < (inland > 500 ? 0.62 : 0.4)) {
            tree(cr, x, y, cell.range(90, 140), cell);
        } else if (roll < 0.75) {
            const Rgb petal = petals[cell.pick(5)];
            for (int f = 0; f < 9; ++f) flower(cr, x + cell.range(-90, 90), y + cell.range(-50, 50), 13, petal);
        }
    });
    // Ends the clip and the map transform together.
    cairo_restore(cr);
}

/// Particle textures: white soft shapes, tinted by the particle system.
void paintParticle(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const std::string shape = field(p, "shape", "glow");
    if (shape == "star") {
        starPath(cr, w / 2, h / 2, w * 0.48, w * 0.18, 4);
        setColor(cr, palette::white);
        cairo_fill(cr);
        // Laid over the star's middle, so a thin four-tipped star has a bright core.
        softDisc(cr, w / 2, h / 2, w * 0.3, palette::white, 1);
    } else if (shape == "leaf") {
        cairo_move_to(cr, w * 0.5, h * 0.05);
        cairo_curve_to(cr, w * 0.95, h * 0.3, w * 0.75, h * 0.85, w * 0.5, h * 0.95);
        cairo_curve_to(cr, w * 0.25, h * 0.85, w * 0.05, h * 0.3, w * 0.5, h * 0.05);
        setColor(cr, palette::white);
        cairo_fill(cr);
        cairo_move_to(cr, w * 0.5, h * 0.12);
        cairo_line_to(cr, w * 0.5, h * 0.9);
        setColor(cr, palette::grey, 0.6);
        cairo_set_line_width(cr, w * 0.04);
        cairo_stroke(cr);
    } else if (shape == "stone") {
        // The inner corners at 0.34 / 0.42 = 0.81 of the tips lie almost on the straight lines
        // between them (the cosine of 36 degrees is 0.809), so this is a pentagon, turned a little
        // to look less regular.
        starPath(cr, w / 2, h / 2, w * 0.42, w * 0.34, 5, 0.3);
        setColor(cr, palette::white);
        cairo_fill_preserve(cr);
        outline(cr, w * 0.05, palette::grey);
    } else if (shape == "drop") {
        cairo_move_to(cr, w / 2, h * 0.05);
        cairo_curve_to(cr, w * 0.8, h * 0.5, w * 0.8, h * 0.95, w / 2, h * 0.95);
        cairo_curve_to(cr, w * 0.2, h * 0.95, w * 0.2, h * 0.5, w / 2, h * 0.05);
        setColor(cr, palette::white, 0.9);
        cairo_fill(cr);
    } else {
        // "glow" and "puff": a radial fade; a puff is lumpy.
        const int lumps = shape == "puff" ? 5 : 1;
        Random rnd = Random::forName(p.name);
        // A glow, like any unknown shape, is a single centred disc and takes no random draws. A
        // puff is five discs moved by up to 0.15 w; with their radius of 0.32 w they reach 0.47 w
        // and stay inside a square picture.
        for (int i = 0; i < lumps; ++i) {
            const double cx = w / 2 + (lumps > 1 ? rnd.range(-0.15, 0.15) * w : 0);
            const double cy = h / 2 + (lumps > 1 ? rnd.range(-0.15, 0.15) * h : 0);
            softDisc(cr, cx, cy, w * (lumps > 1 ? 0.32 : 0.5), palette::white, lumps > 1 ? 0.7 : 1);
        }
    }
}

/// Soft overlays: fog, night, masks, covers, light spots.
void paintOverlay(Canvas& c, const Picture& p) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Each kind below draws and returns; "fog", "cover" and any unknown kind fall through to the
    // cloud bank at the end.
    const std::string kind = field(p, "kind", "fog");
    if (kind == "night") {
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, {0.08, 0.1, 0.3}, 0.55);
        cairo_fill(cr);
        return;
    }
    if (kind == "light") {
        softDisc(cr, w / 2, h / 2, std::min(w, h) / 2, {1, 1, 0.9}, 1);
        return;
    }
    if (kind == "band") {
        // The dialogue's cinema bands: dark, lighter towards the picture.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        // Built by hand because the stops differ in alpha, which the `Rgb` arguments of
        // `fillPattern` cannot carry.
        cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.08, 0.06, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.08, 0.06, 0.55);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern after cairo_set_source; this releases
        // the one obtained on creation.
        cairo_pattern_destroy(g);
        return;
    }
    if (kind == "disc" || kind == "rounded") {
        // A tutorial's hole through its dark cover: only the shape counts.
        if (kind == "disc") cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * M_PI);
        else roundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.2);
        setColor(cr, palette::white);
        cairo_fill(cr);
        return;
    }
    if (kind == "mask") {
        // Reaches the picture's edges without an inset, unlike the floor and the roof, which leave
        // room for an outline.
        diamondPath(cr, w / 2, h / 2, w / 2, h / 2);
        setColor(cr, palette::white);
        cairo_fill(cr);
        return;
    }
    if (kind == "roof") {
        // The shop's roof seen from above: tiles on the footprint's diamond.
        diamondPath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
        fillVertical(cr, 0, h, palette::red.lighter(0.15), palette::red.darker(0.15));
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        // Fourteen rows of tiles from a height of 84 upwards; below that the rows stay 6 pixels
        // apart and there are fewer of them.
        for (double y = 0; y < h; y += std::max(6.0, h / 14)) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        setColor(cr, palette::red.darker(0.35), 0.6);
        cairo_set_line_width(cr, std::max(1.0, h / 90));
        cairo_stroke(cr);
        // As in `paintFloor`, the clip is lifted and the diamond traced again, so the outline
        // keeps its full width.
        cairo_restore(cr);
        diamondPath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
        outline(cr, std::max(2.0, w / 120));
        return;
    }
    // Fog and covers: a cloud bank, opaque in the middle and soft at its rim.
    Random rnd = Random::forName(p.name);
    const double alpha = kind == "cover" ? 0.96 : 0.85;
    for (int i = 0; i < 26; ++i) {
        const double cx = rnd.range(0.1, 0.9) * w, cy = rnd.range(0.15, 0.85) * h;
        // At 512 pixels the radii run from 61 to 143. Each disc keeps its full alpha over the
        // inner 30% and then fades, and the overlaps build up the dense middle.
        const double r = rnd.range(0.12, 0.28) * std::min(w, h);
        softDisc(cr, cx, cy, r, {0.96, 0.96, 1}, alpha, r * 0.3);
    }
}

using Painter = std::function<void(Canvas&, const Picture&)>;

// Keys are the look names that `lookFor` returns or a recipe gives under "look". Strip, piece,
// board, floor, walls, element, ground, particle and overlay are never derived from a name, so
// those pictures must state their look. A new look needs an entry here, and one in `defaultSize`
// if 96 x 96 does not suit it.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = {{"transparent", paintTransparent},
                                                         {"panel", paintPanel},
                                                         {"paper", paintPaper},
                                                         {"strip", paintStrip},
                                                         {"button", paintButton},
                                                         {"round", paintRound},
                                                         {"bar_bg", paintBarBg},
                                                         {"bar_fill", paintBarFill},
                                                         {"icon", paintIcon},
                                                         {"bubble", paintBubble},
                                                         {"backdrop", paintBackdrop},
                                                         {"logo", paintLogo},
                                                         {"check", paintCheck},
                                                         {"tab", paintTab},
                                                         {"piece", paintPiece},
                                                         {"board", paintBoardThing},
                                                         {"floor", paintFloor},
                                                         {"walls", paintWalls},
                                                         {"element", paintElement},
                                                         {"ground", paintGround},
                                                         {"particle", paintParticle},
                                                         {"overlay", paintOverlay}};
    return table;
}

}  // namespace

// Searches the whole name in lower case, so a folder can supply the keyword too: "ui/Gift_01.png"
// gives the present. An empty result means no keyword matched, and each painter decides what to do
// then.
std::string glyphForName(const std::string& name) {
    const std::string n = lower(name);
    for (const auto& [word, g] : glyphTable())
        if (has(n, word)) return g;
    return "";
}

std::string lookFor(const Picture& p) {
    // A "look" in the recipe is returned unchecked; `paint` is where an unknown one is caught.
    if (auto it = p.recipe.find("look"); it != p.recipe.end() && it->is_string()) return it->get<std::string>();
    std::string n = lower(p.name);
    // Drops the folders first, or "bg/ok_btn.png" in a folder called "bg" could be judged by its
    // folder. From here on the tests go from special to general, and moving one changes the look
    // of names that match several.
    if (auto slash = n.find_last_of('/'); slash != std::string::npos) n = n.substr(slash + 1);
    if (has(n, "transparent")) return "transparent";
    if (has(n, "startbgtitle")) return "logo";
    if (has(n, ".jpg") || has(n, "begin_0") || has(n, "newbg_normal") || has(n, "purchase_bg")) return "backdrop";
    // Comes ahead of the button test, so "close_btn" is round and not a pill.
    if (has(n, "close")) return "round";
    // Has to precede the last group, where "check_bg" would match "bg" and become a panel.
    if (has(n, "check_bg") || has(n, "checked")) return "check";
    // Contains both "bg" and "btn", so it is tested before either of them.
    if (has(n, "bg_btn_")) return "tab";
    // Troughs are tested before fills: "common_bar_bg" matches "bar_bg" here, while the next test
    // would take it for a fill because of "common_bar".
    if (has(n, "progress_bg") || has(n, "bgbar") || has(n, "bar_bg") || has(n, "progress_frame")) return "bar_bg";
    if (has(n, "progress_bar") || has(n, "bar_fill") || has(n, "progress_line") || has(n, "common_bar"))
        return "bar_fill";
    // Names of round buttons, some of which contain "btn" and would be pills one test later.
    if (has(n, "setting_btn") || has(n, "music_") || has(n, "effect_open") || has(n, "effect_close") ||
        has(n, "home_btn") || has(n, "librate_"))
        return "round";
    if (has(n, "btn") || has(n, "button")) return "button";
    // "tipbg" and "textbg" end in "bg" and have to be caught before the panel test.
    if (has(n, "bubble") || has(n, "buuble") || has(n, "tipbg") || has(n, "textbg")) return "bubble";
    if (has(n, "paper")) return "paper";
    // The broadest words come last and take what no earlier test claimed.
    if (has(n, "bg") || has(n, "panel") || has(n, "frame") || has(n, "edging") || has(n, "input") || has(n, "plate") ||
        has(n, "shoulder"))
        return "panel";
    return "icon";
}

void defaultSize(const std::string& look, int& width, int& height) {
    // Sizes in pixels for pictures whose size is not given elsewhere. Looks without an entry, such
    // as "strip" or "ground", get 96 x 96, the same as an icon.
    static const std::map<std::string, std::pair<int, int>> sizes = {
        {"panel", {320, 220}},     {"paper", {320, 240}},   {"button", {220, 86}},   {"round", {76, 76}},
        {"bar_bg", {400, 36}},     {"bar_fill", {392, 28}}, {"icon", {96, 96}},      {"bubble", {420, 160}},
        {"backdrop", {1334, 750}}, {"logo", {760, 220}},    {"check", {56, 56}},     {"tab", {220, 72}},
        {"piece", {93, 93}},       {"board", {93, 93}},     {"transparent", {4, 4}}, {"particle", {64, 64}},
        {"overlay", {512, 512}}};
    auto it = sizes.find(look);
    // Both outputs are set on each call, whether or not the look is known; the end test comes
    // before the iterator is read.
    width = it == sizes.end() ? 96 : it->second.first;
    height = it == sizes.end() ? 96 : it->second.second;
}

void paint(Canvas& canvas, const Picture& picture) {
    const std::string look = lookFor(picture);
    auto it = painters().find(look);
    // Checked before anything is drawn, so a misspelt look leaves the canvas untouched, and the
    // message names both the picture and the look.
    if (it == painters().end())
        throw std::runtime_error("picture '" + picture.name + "' asks for an unknown look '" + look + "'");
    // Clip, transform, colour, dash and line width that a painter sets end with the restore, so
    // painters need not reset them for the next picture on the same canvas.
    cairo_save(canvas.cr());
    it->second(canvas, picture);
    cairo_restore(canvas.cr());
}

}  // namespace art
