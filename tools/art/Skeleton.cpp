/*
 * Builds Spine skeletons from short recipes: one atlas and texture for a whole group, and one JSON
 * file for each skeleton. Each recipe's kind picks a rig function, which returns bones, parts and
 * skin changes and appends its drawable regions to a list shared by the group. buildSkeletonGroup
 * packs and draws that list once all rigs exist, then writes each rig's bones, slots, skins and
 * animations. Region names tie the two halves together, and bone and slot names tie rigs to
 * animations, so a rename must be made on both sides.
 */
#include "tools/art/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "tools/art/Canvas.h"
#include "tools/art/Looks.h"
#include "tools/art/Sheet.h"

namespace art {
namespace {

using Json = nlohmann::ordered_json;

// Accepts a colour name or an array of three numbers. A missing key, another type or an array of
// another length gives the fallback, but a non-numeric entry in a three-element array makes the
// JSON library throw.
Rgb colourOf(const nlohmann::json& look, const char* key, const Rgb& fallback) {
    auto it = look.find(key);
    if (it == look.end()) return fallback;
    if (it->is_string()) return hueByName(it->get<std::string>(), fallback);
    if (it->is_array() && it->size() == 3)
        return {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>()};
    return fallback;
}

// A value of the wrong type counts as missing. This differs from the look.value calls below, which
// throw on a type that cannot be converted.
std::string textOf(const nlohmann::json& look, const char* key, const std::string& fallback) {
    auto it = look.find(key);
    return it != look.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
// Matches anywhere, even inside a longer word: "car" is found in "carry". Callers therefore depend
// on the order of their tests.
bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

/// One region of the atlas: its name, size and how it is drawn.
struct Region {
    // Also the key that skins use to point at the picture. It starts with the skeleton's id,
    // because all skeletons of a group share one atlas.
    std::string name;
    int width, height;
    // Called with the region's top left corner as the origin and its width and height. It runs
    // after the rig function has returned, so it must own all that it captures.
    std::function<void(cairo_t*, double, double)> draw;
};

/// One attachment placed on a bone.
struct Part {
    // The slot name doubles as the attachment name, while the region names the picture shown
    // there.
    std::string slot, bone, region;
    // The picture's centre, measured from its bone with y upwards, unlike the drawing functions,
    // where y grows downwards.
    double x, y;
    int width, height;
};

// A position relative to the parent, which must stand earlier in the list because the Spine loader
// looks parents up among the bones already read. An empty parent marks the root.
struct Bone {
    std::string name, parent;
    double x, y;
};

struct Rig {
    std::vector<Bone> bones;
    std::vector<Part> parts;                                                // draw order
    std::map<std::string, std::map<std::string, std::string>> skinRegions;  // skin -> slot -> region
};

// ---- drawn parts -----------------------------------------------------------------------------

void drawShadow(cairo_t* cr, double w, double h) { dropShadow(cr, w / 2, h / 2, w / 2, h / 2, 0.35); }

// The lowest endShare of the height is painted over in the end colour, as a shoe or hand. For a
// limb 44 high and a share of 0.25 that part starts at 33 and is 10 high. The shapes are inset to
// leave room for the outline inside the region.
void drawLimb(cairo_t* cr, double w, double h, const Rgb& colour, const Rgb& end, double endShare) {
    roundedRect(cr, 2, 2, w - 4, h - 4, (w - 4) / 2);
    fillVertical(cr, 0, h, colour.lighter(0.1), colour.darker(0.1));
    outline(cr, 2.5);
    // Clears any path still standing, which would otherwise be filled again along with the next
    // shape.
    cairo_new_path(cr);
    if (endShare > 0) {
        roundedRect(cr, 1, h * (1 - endShare), w - 2, h * endShare - 1, (w - 2) / 2);
        setColor(cr, end);
        cairo_fill_preserve(cr);
        outline(cr, 2.5);
        cairo_new_path(cr);
    }
}

// The shoulders span 22% to 78% of the width and the sides curve out to a hem three pixels from
// each edge. Any extra other than "apron" or "skirt" leaves the plain body.
void drawBody(cairo_t* cr, double w, double h, const Rgb& outfit, const std::string& extra) {
    cairo_move_to(cr, w * 0.22, 3);
    cairo_line_to(cr, w * 0.78, 3);
    cairo_curve_to(cr, w * 0.95, h * 0.4, w * 0.98, h * 0.8, w - 3, h - 3);
    cairo_line_to(cr, 3, h - 3);
    cairo_curve_to(cr, w * 0.02, h * 0.8, w * 0.05, h * 0.4, w * 0.22, 3);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, outfit.lighter(0.15), outfit.darker(0.12));
    outline(cr, 3);
    cairo_new_path(cr);
    if (extra == "apron") {
        roundedRect(cr, w * 0.28, h * 0.25, w * 0.44, h * 0.7, 6);
        setColor(cr, palette::cream);
        cairo_fill_preserve(cr);
        outline(cr, 2.5);
        cairo_new_path(cr);
        glyph(cr, "🌼", w * 0.5, h * 0.6, h * 0.25);
    } else if (extra == "skirt") {
        cairo_move_to(cr, w * 0.1, h * 0.55);
        cairo_line_to(cr, w * 0.9, h * 0.55);
        cairo_line_to(cr, w, h - 2);
        cairo_line_to(cr, 0, h - 2);
        cairo_close_path(cr);
        setColor(cr, palette::pink);
        cairo_fill_preserve(cr);
        outline(cr, 2.5);
        cairo_new_path(cr);
    }
    // Buttons down the front.
    for (int i = 0; i < 2; ++i) {
        // Drawn last so that they lie over an apron or skirt, at 30% and 52% of the height.
        cairo_arc(cr, w / 2, h * (0.3 + 0.22 * i), 2.6, 0, 2 * M_PI);
        setColor(cr, palette::outline, 0.8);
        cairo_fill(cr);
    }
}

// Layers are painted from back to front: long hair, face, fringe, bun, then features. Sizes follow
// from r; a 76 x 72 head has r = 28.8 and its centre at y = 39.6, so the face reaches from 10.8 to
// 68.4.
void drawHead(cairo_t* cr, double w, double h, const Rgb& skin, const Rgb& hair, const std::string& style, bool back) {
    const double cx = w / 2, cy = h * 0.55, r = std::min(w, h) * 0.4;
    // Hair behind the face.
    if (style == "long" || back) {
        roundedRect(cr, cx - r * 1.1, cy - r * 1.05, r * 2.2, r * (style == "long" ? 2.1 : 1.6), r * 0.9);
        setColor(cr, hair);
        cairo_fill_preserve(cr);
        outline(cr, 3);
        cairo_new_path(cr);
    }
    // Seen from behind, the hair panel is the whole head, so the face is skipped and just a bun
    // may be added.
    if (back) {
        if (style == "bun") {
            cairo_arc(cr, cx, cy - r * 1.05, r * 0.35, 0, 2 * M_PI);
            setColor(cr, hair);
            cairo_fill_preserve(cr);
            outline(cr, 3);
        }
        return;
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, skin.lighter(0.12), skin.darker(0.05));
    outline(cr, 3);
    cairo_new_path(cr);
    // Fringe.
    cairo_arc(cr, cx, cy - r * 0.05, r * 1.02, M_PI * 1.02, M_PI * 1.98);
    // Cairo's angles grow clockwise on screen, so the arc above ran over the top of the head from
    // left to right. This curve leads back to the left as the lower edge of the fringe.
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.35, cx - r * 0.2, cy - r * 0.5, cx - r * 1.0, cy - r * 0.1);
    cairo_close_path(cr);
    setColor(cr, hair);
    cairo_fill_preserve(cr);
    outline(cr, 3);
    cairo_new_path(cr);
    if (style == "bun") {
        cairo_arc(cr, cx, cy - r * 1.1, r * 0.33, 0, 2 * M_PI);
        setColor(cr, hair);
        cairo_fill_preserve(cr);
        outline(cr, 3);
        cairo_new_path(cr);
    }
    // Mirrors eye, highlight and cheek about the centre line; the highlight must follow the eye to
    // lie on top of it.
    for (int s : {-1, 1}) {
        cairo_arc(cr, cx + s * r * 0.36, cy + r * 0.12, r * 0.11, 0, 2 * M_PI);
        setColor(cr, palette::outline);
        cairo_fill(cr);
        cairo_arc(cr, cx + s * r * 0.33, cy + r * 0.08, r * 0.04, 0, 2 * M_PI);
        setColor(cr, palette::white);
        cairo_fill(cr);
        cairo_arc(cr, cx + s * r * 0.58, cy + r * 0.38, r * 0.13, 0, 2 * M_PI);
        setColor(cr, palette::pink, 0.6);
        cairo_fill(cr);
    }
    // This range of angles is the bottom of the circle, which gives a smile.
    cairo_arc(cr, cx, cy + r * 0.35, r * 0.2, 0.2 * M_PI, 0.8 * M_PI);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Sized by the shorter side, with 8% spare, so the glyph keeps a margin in a region that is not
// square.
void drawGlyphPart(cairo_t* cr, double w, double h, const std::string& g) {
    glyph(cr, g, w / 2, h / 2, std::min(w, h) * 0.92);
}

// ---- rigs --------------------------------------------------------------------------------------

/// People and animals: legs, body, arms and head on a hip bone.
Rig personRig(const std::string& id, const SkeletonRecipe& recipe, std::vector<Region>& regions) {
    const nlohmann::json& look = recipe.look;
    const Rgb skin = colourOf(look, "skin", {0.99, 0.84, 0.70});
    const Rgb hair = colourOf(look, "hair", {0.55, 0.32, 0.16});
    const Rgb outfit = colourOf(look, "outfit", palette::blue);
    const Rgb shoe = colourOf(look, "shoe", palette::outline.lighter(0.2));
    const std::string style = textOf(look, "style", "short");
    const std::string headGlyph = textOf(look, "headGlyph", "");
    // Throws if the look is not a JSON object, while the lookups above would give their fallbacks.
    const double scale = look.value("scale", 1.0);
    // Sizes are cut to whole pixels after scaling: at scale 0.5 an arm is 7 wide, not 7.5. Regions
    // and parts both use these numbers, so the drawing and its attachment keep one size.
    const int legW = static_cast<int>(18 * scale), legH = static_cast<int>(44 * scale);
    const int bodyW = static_cast<int>(58 * scale), bodyH = static_cast<int>(58 * scale);
    const int armW = static_cast<int>(15 * scale), armH = static_cast<int>(40 * scale);
    const int headW = static_cast<int>(76 * scale), headH = static_cast<int>(72 * scale);
    const bool animal = recipe.kind == "animal";
    // The colour of hands and bare legs: an animal's fur is its outfit colour, a person's is skin.
    const Rgb limb = animal ? outfit : skin;

    // The shadow keeps its size at any scale; the numbers must match those of the shadow part
    // below.
    regions.push_back({id + "/shadow", 72, 22, [](cairo_t* cr, double w, double h) { drawShadow(cr, w, h); }});
    // Captured by value, because the drawing runs when this function's locals are gone.
    regions.push_back({id + "/leg", legW, legH, [=](cairo_t* cr, double w, double h) {
                           drawLimb(cr, w, h, animal ? outfit : outfit.darker(0.25), animal ? outfit.darker(0.3) : shoe,
                                    0.25);
                       }});
    regions.push_back({id + "/leg_bare", legW, legH,
                       [=](cairo_t* cr, double w, double h) { drawLimb(cr, w, h, limb, limb.darker(0.15), 0.18); }});
    regions.push_back({id + "/leg_shoe", legW, legH,
                       [=](cairo_t* cr, double w, double h) { drawLimb(cr, w, h, limb, palette::red, 0.3); }});
    regions.push_back({id + "/arm", armW, armH, [=](cairo_t* cr, double w, double h) {
                           drawLimb(cr, w, h, animal ? outfit : outfit.lighter(0.05), limb, 0.3);
                       }});
    // All three bodies are made whichever skins the recipe lists. The skin loop below builds the
    // same names from "/body_" and the skin.
    for (const char* extra : {"", "apron", "skirt"}) {
        const std::string e = extra;
        regions.push_back({id + "/body" + (e.empty() ? "" : "_" + e), bodyW, bodyH,
                           [=](cairo_t* cr, double w, double h) { drawBody(cr, w, h, outfit, e); }});
    }
    regions.push_back({id + "/head", headW, headH, [=](cairo_t* cr, double w, double h) {
                           if (!headGlyph.empty())
                               drawGlyphPart(cr, w, h, headGlyph);
                           else
                               drawHead(cr, w, h, skin, hair, style, false);
                       }});
    // A head glyph has no back view, so the same glyph serves for both regions.
    regions.push_back({id + "/head_back", headW, headH, [=](cairo_t* cr, double w, double h) {
                           if (!headGlyph.empty())
                               drawGlyphPart(cr, w, h, headGlyph);
                           else
                               drawHead(cr, w, h, skin, hair, style, true);
                       }});

    Rig rig;
    // The root lies on the ground, and each joint is a bone at the point its part turns about. At
    // scale 1 the hip is at 41.8 and a leg's centre 19.8 below it, at 22; the leg is 44 high, so
    // its foot rests at 0.
    rig.bones = {{"root", "", 0, 0},
                 {"hip", "root", 0, legH * 0.95},
                 {"leg_l", "hip", -bodyW * 0.2, 0},
                 {"leg_r", "hip", bodyW * 0.2, 0},
                 {"body", "hip", 0, 0},
                 {"arm_l", "body", -bodyW * 0.46, bodyH * 0.82},
                 {"arm_r", "body", bodyW * 0.46, bodyH * 0.82},
                 {"head", "body", 0, bodyH * 0.9}};
    // The left arm comes before the body and the right arm after it, so one passes behind and the
    // other in front. Limb centres lie below their bones, so that limbs swing from the upper end.
    rig.parts = {{"shadow", "root", id + "/shadow", 0, 0, 72, 22},
                 {"leg_l", "leg_l", id + "/leg", 0, -legH * 0.45, legW, legH},
                 {"leg_r", "leg_r", id + "/leg", 0, -legH * 0.45, legW, legH},
                 {"arm_l", "arm_l", id + "/arm", 0, -armH * 0.4, armW, armH},
                 {"body", "body", id + "/body", 0, bodyH * 0.45, bodyW, bodyH},
                 {"arm_r", "arm_r", id + "/arm", 0, -armH * 0.4, armW, armH},
                 {"head", "head", id + "/head", 0, headH * 0.42, headW, headH}};
    const std::string bare = animal ? id + "/leg_bare" : id + "/leg";
    // Animals wear the bare leg without any skin set; buildSkeletonGroup puts this entry over the
    // part's own region.
    if (animal) rig.skinRegions["default"] = {{"leg_l", bare}, {"leg_r", bare}};
    for (const auto& s : recipe.skins) {
        // The lookup creates an entry even for a name that none of the tests know. Slots a skin
        // leaves out are filled from the default skin by the Spine runtime.
        auto& slots = rig.skinRegions[s];
        if (s == "apron" || s == "skirt") slots["body"] = id + "/body_" + s;
        if (s == "noshoe" || s == "noshoes") slots["leg_l"] = slots["leg_r"] = id + "/leg_bare";
        if (s == "shoe") slots["leg_l"] = slots["leg_r"] = id + "/leg_shoe";
    }
    return rig;
}

/// Vehicles and props that move as one piece.
Rig vehicleRig(const std::string& id, const SkeletonRecipe& recipe, std::vector<Region>& regions) {
    const std::string g = textOf(recipe.look, "glyph", "🚌");
    // The shadow is as wide as the vehicle and a quarter as high: 200 gives 50.
    const int w = recipe.look.value("width", 200), h = recipe.look.value("height", 150);
    regions.push_back({id + "/shadow", w, w / 4, [](cairo_t* cr, double a, double b) { drawShadow(cr, a, b); }});
    regions.push_back({id + "/body", w, h, [=](cairo_t* cr, double a, double b) { drawGlyphPart(cr, a, b, g); }});
    Rig rig;
    rig.bones = {{"root", "", 0, 0}, {"body", "root", 0, 0}};
    // The body's centre is at 45% of its height, so a vehicle 150 high reaches 7.5 below the root
    // and overlaps its shadow.
    rig.parts = {{"shadow", "root", id + "/shadow", 0, 0, w, w / 4}, {"body", "body", id + "/body", 0, h * 0.45, w, h}};
    return rig;
}

/// Dialogue portraits: a bust with a head that nods as it talks.
Rig portraitRig(const std::string& id, const SkeletonRecipe& recipe, std::vector<Region>& regions) {
    const nlohmann::json& look = recipe.look;
    const Rgb skin = colourOf(look, "skin", {0.99, 0.84, 0.70});
    const Rgb hair = colourOf(look, "hair", {0.55, 0.32, 0.16});
    const Rgb outfit = colourOf(look, "outfit", palette::blue);
    const std::string style = textOf(look, "style", "short");
    const std::string headGlyph = textOf(look, "headGlyph", "");
    const std::string extra = textOf(look, "extra", "");
    // Portraits have fixed sizes, repeated in the parts below; change both together.
    regions.push_back(
        {id + "/body", 250, 190, [=](cairo_t* cr, double w, double h) { drawBody(cr, w, h, outfit, extra); }});
    regions.push_back({id + "/head", 240, 226, [=](cairo_t* cr, double w, double h) {
                           if (!headGlyph.empty())
                               drawGlyphPart(cr, w, h, headGlyph);
                           else
                               drawHead(cr, w, h, skin, hair, style, false);
                       }});
    Rig rig;
    // The head turns about a point 170 up, near the top of the 190 high body. Its picture spans
    // 157 to 383, so it covers the neckline even while nodding.
    rig.bones = {{"root", "", 0, 0}, {"body", "root", 0, 0}, {"head", "body", 0, 170}};
    rig.parts = {{"body", "body", id + "/body", 0, 95, 250, 190}, {"head", "head", id + "/head", 0, 100, 240, 226}};
    return rig;
}

/// A toy balloon on its string, in `hue`.
void drawBalloon(cairo_t* cr, double w, double h, const Rgb& hue) {
    // For a region 72 x 96 the ellipse has its centre at y = 36.48 and a half height of 32.64,
    // which leaves the space below 69.12 to knot and string.
    const double cx = w / 2, rx = w * 0.36, ry = h * 0.34, cy = ry + h * 0.04;
    // String, knot and balloon are drawn in this order so that each hides the end of the one
    // before.
    cairo_move_to(cr, cx, cy + ry);
    cairo_curve_to(cr, cx - w * 0.08, h * 0.8, cx + w * 0.08, h * 0.88, cx, h - 2);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, std::max(1.5, w * 0.02));
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy + ry - 2);
    cairo_line_to(cr, cx - w * 0.06, cy + ry + h * 0.06);
    cairo_line_to(cr, cx + w * 0.06, cy + ry + h * 0.06);
    cairo_close_path(cr);
    setColor(cr, hue.darker(0.15));
    cairo_fill_preserve(cr);
    outline(cr, std::max(1.5, w * 0.02));
    cairo_new_path(cr);
    // The scaling turns a unit circle into an ellipse and is undone before the outline is drawn,
    // since a pen used under it would be thicker on one axis.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fillVertical(cr, cy - ry, cy + ry, hue.lighter(0.25), hue.darker(0.12));
    outline(cr, std::max(2.0, w * 0.03));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - rx * 0.4, cy - ry * 0.45);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, rx * 0.22, ry * 0.13);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, palette::white, 0.7);
    cairo_fill(cr);
}

/// A balloon skin's hue from its name: "green", "2yellow" (a big balloon's) ...
Rgb skinHue(const std::string& skin) {
    // Skips leading digits, so "2yellow" is looked up as "yellow". A name made only of digits is
    // looked up whole, with red as the fallback.
    const auto start = skin.find_first_not_of("0123456789");
    return hueByName(start == std::string::npos ? skin : skin.substr(start), palette::red);
}

/// Effects: one glyph or glow that pulses. A balloon is drawn once in each skin's colour.
Rig effectRig(const std::string& id, const SkeletonRecipe& recipe, std::vector<Region>& regions) {
    const std::string g = textOf(recipe.look, "glyph", "✨");
    const int size = recipe.look.value("size", 96);
    // Here "balloon" is a keyword for the drawn shape and not text to print.
    if (g == "balloon") {
        Rig rig;
        rig.bones = {{"root", "", 0, 0}, {"fx", "root", 0, 0}};
        // Multiplies before dividing to keep whole-number precision: 96 gives 72.
        const int w = size * 3 / 4;
        rig.parts = {{"fx", "fx", id + "/fx", 0, size * 0.5, w, size}};
        const Rgb hue = colourOf(recipe.look, "hue", palette::red);
        regions.push_back({id + "/fx", w, size, [=](cairo_t* cr, double rw, double rh) { drawBalloon(cr, rw, rh, hue); }});
        for (const auto& skin : recipe.skins) {
            const Rgb tint = skinHue(skin);
            regions.push_back({id + "/fx_" + skin, w, size,
                               [=](cairo_t* cr, double rw, double rh) { drawBalloon(cr, rw, rh, tint); }});
            // Each skin changes only the region behind the one slot, so the same animations serve
            // all colours.
            rig.skinRegions[skin] = {{"fx", id + "/fx_" + skin}};
        }
        return rig;
    }
    regions.push_back({id + "/fx", size, size, [=](cairo_t* cr, double w, double h) {
                           if (g == "glow") {
                               // The glow is painted on a canvas of its own because paint needs
                               // one, then laid into the atlas at 80% opacity.
                               Picture p{"glow", static_cast<int>(w), static_cast<int>(h), {{"look", "particle"}}};
                               Canvas tmp(p.width, p.height);
                               paint(tmp, p);
                               cairo_set_source_surface(cr, tmp.surface(), 0, 0);
                               cairo_paint_with_alpha(cr, 0.8);
                           } else {
                               drawGlyphPart(cr, w, h, g);
                           }
                       }});
    Rig rig;
    rig.bones = {{"root", "", 0, 0}, {"fx", "root", 0, 0}};
    // Raised by half its size, so the effect stands on the root and does not centre on it.
    rig.parts = {{"fx", "fx", id + "/fx", 0, size * 0.5, size, size}};
    return rig;
}

// ---- animations ---------------------------------------------------------------------------------

Json key(double t, const char* field, double v) {
    Json k;
    // Rounded to four decimals to keep the file tidy: a quarter of 0.4667 is 0.116675 and is
    // written as 0.1167.
    k["time"] = std::round(t * 10000) / 10000;
    k[field] = v;
    return k;
}

// Pairs of time and angle. Spine adds the angle, in degrees and counterclockwise, to the bone's
// resting pose, so 0 means at rest.
Json rotate(std::initializer_list<std::pair<double, double>> keys) {
    Json list = Json::array();
    for (auto [t, a] : keys) list.push_back(key(t, "angle", a));
    return list;
}

// Offsets are added to the bone's resting place; x is written as 0 to keep the movement vertical.
Json translateY(std::initializer_list<std::pair<double, double>> keys) {
    Json list = Json::array();
    for (auto [t, y] : keys) {
        Json k = key(t, "x", 0);
        k["y"] = y;
        list.push_back(k);
    }
    return list;
}

Json scaleXY(std::initializer_list<std::pair<double, double>> keys) {
    Json list = Json::array();
    for (auto [t, s] : keys) {
        Json k = key(t, "x", s);
        k["y"] = s;
        list.push_back(k);
    }
    return list;
}

/// A body animation read from its name: walks swing legs and arms, stands breathe, cheers
/// raise the arms, work swings the right arm, sad ones hang the head.
Json bodyAnimation(const std::string& name, bool portrait) {
    Json bones;
    // These prefixes select the back of the head at the end of the function, whatever movement is
    // chosen in between.
    const bool back = startsWith(name, "U_") || startsWith(name, "UL_") || startsWith(name, "UR_");
    Json anim;
    if (portrait) {
        // Talking or running nods twice as fast as resting. As in the other branches, the last key
        // repeats the first, so the animation loops without a jump.
        const double t = has(name, "run") || has(name, "talk") ? 0.8 : 1.6;
        bones["head"]["rotate"] = rotate({{0, 0}, {t / 4, 3}, {t * 3 / 4, -3}, {t, 0}});
        bones["body"]["scale"] = Json::array({key(0, "x", 1), key(t / 2, "x", 1.02), key(t, "x", 1)});
        // Copies x to y so that the bust swells evenly.
        for (auto& k : bones["body"]["scale"]) k["y"] = k["x"];
    } else if (has(name, "walk") || startsWith(name, "role_straight")) {
        // The tests run in order and the first match wins, so a name with both "walk" and "happy"
        // is a walk.
        const double t = 0.4667;
        // The legs swing in opposite phase, and each arm below goes against the leg on its own
        // side.
        bones["leg_l"]["rotate"] = rotate({{0, 22}, {t / 2, -22}, {t, 22}});
        bones["leg_r"]["rotate"] = rotate({{0, -22}, {t / 2, 22}, {t, -22}});
        // A walk with more words after it, such as "D_walk_flower", holds the arms out as if
        // carrying; "D_walk" swings them.
        if (has(name, "_walk_") || startsWith(name, "role_straight")) {
            bones["arm_l"]["rotate"] = rotate({{0, -70}, {t, -70}});
            bones["arm_r"]["rotate"] = rotate({{0, 70}, {t, 70}});
        } else {
            bones["arm_l"]["rotate"] = rotate({{0, -18}, {t / 2, 18}, {t, -18}});
            bones["arm_r"]["rotate"] = rotate({{0, 18}, {t / 2, -18}, {t, 18}});
        }
        // The hip rises twice in a cycle, at the moments when both legs pass through upright.
        bones["hip"]["translate"] = translateY({{0, 0}, {t / 4, 4}, {t / 2, 0}, {t * 3 / 4, 4}, {t, 0}});
    } else if (has(name, "happy") || has(name, "cheer") || has(name, "applause") || has(name, "wave") ||
               has(name, "stretch") || has(name, "jump")) {
        const double t = 0.8;
        // A hanging arm is at 0, so 150 degrees brings it up and outwards, nearly overhead. The
        // signs differ because the arms mirror each other.
        bones["arm_l"]["rotate"] = rotate({{0, -150}, {t / 2, -130}, {t, -150}});
        bones["arm_r"]["rotate"] = rotate({{0, 150}, {t / 2, 130}, {t, 150}});
        bones["hip"]["translate"] = translateY({{0, 0}, {t / 2, 12}, {t, 0}});
    } else if (has(name, "cry") || has(name, "sigh") || has(name, "perspiration") || has(name, "sad")) {
        const double t = 1.2;
        bones["head"]["rotate"] = rotate({{0, -6}, {t / 4, 6}, {t / 2, -6}, {t * 3 / 4, 6}, {t, -6}});
        bones["arm_l"]["rotate"] = rotate({{0, -20}, {t, -20}});
        bones["arm_r"]["rotate"] = rotate({{0, 20}, {t, 20}});
    } else if (has(name, "stand") || has(name, "breath") || has(name, "idle")) {
        const double t = 1.6;
        // Only y changes, by 3%, so the chest rises without widening. Head and arms hang from this
        // bone and move with it.
        bones["body"]["scale"] = Json::array({key(0, "x", 1), key(t / 2, "x", 1.0), key(t, "x", 1)});
        bones["body"]["scale"][1]["y"] = 1.03;
        bones["body"]["scale"][0]["y"] = 1;
        bones["body"]["scale"][2]["y"] = 1;
        bones["head"]["rotate"] = rotate({{0, 0}, {t / 2, 2}, {t, 0}});
    } else if (has(name, "carry") || has(name, "flower") || has(name, "trunk")) {
        const double t = 1.0;
        bones["arm_l"]["rotate"] = rotate({{0, -70}, {t, -70}});
        bones["arm_r"]["rotate"] = rotate({{0, 70}, {t, 70}});
        bones["hip"]["translate"] = translateY({{0, 0}, {t / 2, 3}, {t, 0}});
    } else {
        // Work and thought: the right arm swings, the head tilts.
        const double t = 0.7;
        // The catch-all for names no test above knows, so a listed animation never comes out
        // empty.
        bones["arm_r"]["rotate"] = rotate({{0, 20}, {t / 2, 95}, {t, 20}});
        bones["head"]["rotate"] = rotate({{0, 0}, {t / 2, -5}, {t, 0}});
    }
    anim["bones"] = bones;
    // The name here is the attachment's key in the default skin's head slot, not the atlas region.
    // The key at time 0 shows it from the start.
    if (back) anim["slots"]["head"]["attachment"] = Json::array({Json{{"time", 0}, {"name", "head_back"}}});
    return anim;
}

// The name affects only the length, 1.5 or 0.8 seconds; the movement is a small hop with 8%
// growth. The bone must exist in the rig: "body" for vehicles, "fx" for effects.
Json pieceAnimation(const std::string& name, const char* bone) {
    const bool longer = has(name, "arrive") || has(name, "leave") || has(name, "bus") || has(name, "car");
    const double t = longer ? 1.5 : 0.8;
    Json anim;
    anim["bones"][bone]["translate"] = translateY({{0, 0}, {t / 2, 5}, {t, 0}});
    anim["bones"][bone]["scale"] = scaleXY({{0, 1}, {t / 2, 1.08}, {t, 1}});
    return anim;
}

std::string shortName(const std::string& path) {
    // With no slash the search gives npos, and adding 1 wraps to 0, which keeps the whole string.
    // The next line cuts at the first dot: "a/b.c.json" becomes "b".
    std::string base = path.substr(path.find_last_of('/') + 1);
    return base.substr(0, base.find('.'));
}

std::string jsonPath(const std::string& file) {
    // The output is JSON even where the recipe names a binary file, so "x.skel" is written as
    // "x.json".
    if (file.size() > 5 && file.compare(file.size() - 5, 5, ".skel") == 0)
        return file.substr(0, file.size() - 5) + ".json";
    return file;
}

}  // namespace

// Short names must differ within a group, since they prefix the region names.
std::map<std::string, std::string> buildSkeletonGroup(const SkeletonGroup& group) {
    std::map<std::string, std::string> files;
    std::vector<Region> regions;
    // Points at recipes inside the group, which outlives this call.
    std::vector<std::pair<const SkeletonRecipe*, Rig>> rigs;
    for (const auto& recipe : group.skeletons) {
        const std::string id = shortName(recipe.json);
        Rig rig;
        if (recipe.kind == "person" || recipe.kind == "animal")
            rig = personRig(id, recipe, regions);
        else if (recipe.kind == "vehicle")
            rig = vehicleRig(id, recipe, regions);
        else if (recipe.kind == "portrait")
            rig = portraitRig(id, recipe, regions);
        else
            rig = effectRig(id, recipe, regions);
        rigs.emplace_back(&recipe, std::move(rig));
    }

    // The atlas page: every region drawn once, packed like a sprite sheet.
    std::vector<Picture> pictures;
    std::map<std::string, const Region*> byName;
    for (const auto& r : regions) {
        pictures.push_back({r.name, r.width, r.height, {{"look", "transparent"}}});
        // These pointers are taken only after all rigs have added their regions; a later push
        // could move the vector's storage and leave them dangling.
        byName[r.name] = &r;
    }
    // Only names and sizes matter here. The frames point into the picture list, so it must stay
    // alive until the atlas is written.
    Packing packing = pack(pictures);
    Canvas page(packing.width, packing.height);
    std::ostringstream atlas;
    atlas << "\n"
          << group.texture.substr(group.texture.find_last_of('/') + 1) << "\nsize: " << packing.width << ","
          << packing.height << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Listing by name makes the atlas text independent of the packing order.
    std::sort(packing.frames.begin(), packing.frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.picture->name < b.picture->name; });
    for (const auto& f : packing.frames) {
        const Region& r = *byName[f.picture->name];
        // Moves the origin to the frame and clips to it, so strokes that cross the edge cannot
        // reach a neighbour. Restoring undoes both for the next region.
        cairo_save(page.cr());
        cairo_translate(page.cr(), f.x, f.y);
        cairo_rectangle(page.cr(), 0, 0, r.width, r.height);
        cairo_clip(page.cr());
        r.draw(page.cr(), r.width, r.height);
        cairo_restore(page.cr());
        atlas << r.name << "\n  rotate: false\n  xy: " << f.x << ", " << f.y << "\n  size: " << r.width << ", "
              << r.height << "\n  orig: " << r.width << ", " << r.height << "\n  offset: 0, 0\n  index: -1\n";
    }
    files[group.atlas] = atlas.str();
    files[group.texture] = page.png();

    for (const auto& [recipe, rig] : rigs) {
        Json root;
        double top = 0;
        for (const auto& p : rig.parts) top = std::max(top, p.y + p.height / 2.0);
        int wide = 0;
        for (const auto& p : rig.parts) wide = std::max(wide, p.width);
        root["skeleton"] = {
            {"hash", shortName(recipe->json)}, {"spine", "3.6.53"}, {"x", -wide / 2.0}, {"y", 0}, {"width", wide},
            {"height", std::round(top + 60)}};
        Json bones = Json::array();
        for (const auto& b : rig.bones) {
            Json j = {{"name", b.name}};
            if (!b.parent.empty()) j["parent"] = b.parent;
            // Zero offsets are left out because zero is the format's default; others are rounded
            // to two decimals.
            if (b.x != 0) j["x"] = std::round(b.x * 100) / 100;
            if (b.y != 0) j["y"] = std::round(b.y * 100) / 100;
            bones.push_back(j);
        }
        root["bones"] = bones;
        Json slots = Json::array();
        // Slots keep the order of the parts, which is the drawing order.
        for (const auto& p : rig.parts) slots.push_back({{"name", p.slot}, {"bone", p.bone}, {"attachment", p.slot}});
        root["slots"] = slots;
        // The path carries the region name, so each skin can offer the same attachment name with a
        // different picture.
        auto attachment = [](const Part& p, const std::string& region) {
            return Json{{"path", region},
                        {"x", std::round(p.x * 100) / 100},
                        {"y", std::round(p.y * 100) / 100},
                        {"width", p.width},
                        {"height", p.height}};
        };
        Json skins;
        for (const auto& p : rig.parts) {
            skins["default"][p.slot][p.slot] = attachment(p, p.region);
            // Only people and animals have a back view; bodyAnimation switches to it by this name.
            if (p.slot == "head" && recipe->kind != "portrait" && recipe->kind != "vehicle" && recipe->kind != "effect")
                skins["default"][p.slot]["head_back"] = attachment(p, p.region + "_back");
        }
        auto skinNames = recipe->skins;
        // Adds skins known only to the rig after the recipe's own, without repeating any.
        for (const auto& [skin, slotRegions] : rig.skinRegions)
            if (skin != "default" && std::find(skinNames.begin(), skinNames.end(), skin) == skinNames.end())
                skinNames.push_back(skin);
        // Runs after the plain attachments are in place, because it overwrites them.
        if (auto it = rig.skinRegions.find("default"); it != rig.skinRegions.end())
            for (const auto& [slot, region] : it->second)
                for (const auto& p : rig.parts)
                    if (p.slot == slot) skins["default"][slot][slot] = attachment(p, region);
        for (const auto& skin : skinNames) {
            if (skin == "default") continue;
            // Starts as an empty object, so a skin that changes nothing is written as such and not
            // as null.
            Json one = Json::object();
            if (auto it = rig.skinRegions.find(skin); it != rig.skinRegions.end())
                for (const auto& [slot, region] : it->second)
                    for (const auto& p : rig.parts)
                        if (p.slot == slot) one[slot][slot] = attachment(p, region);
            skins[skin] = one;
        }
        root["skins"] = skins;
        Json animations;
        for (const auto& name : recipe->animations) {
            if (recipe->kind == "person" || recipe->kind == "animal" || recipe->kind == "portrait")
                animations[name] = bodyAnimation(name, recipe->kind == "portrait");
            else
                animations[name] = pieceAnimation(name, recipe->kind == "vehicle" ? "body" : "fx");
        }
        for (const auto& [animation, keys] : recipe->events.items()) {
            // Events for an animation the recipe does not list are dropped.
            if (!animations.contains(animation)) continue;
            for (const auto& key : keys) {
                // A key without a name or time makes the JSON library throw.
                const std::string name = key.at("name").get<std::string>();
                // Spine requires each event to be declared at the top level before a timeline may
                // use it; declaring one again changes nothing.
                root["events"][name] = Json::object();
                animations[animation]["events"].push_back(Json{{"time", key.at("time").get<double>()}, {"name", name}});
            }
        }
        root["animations"] = animations;
        files[jsonPath(recipe->json)] = root.dump(1) + "\n";
    }
    return files;
}

}  // namespace art
