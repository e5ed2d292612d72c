/*
 * Packs pictures into one texture with a skyline search and writes the property list that says
 * where each frame lies. buildSheet takes the layout from pack, paints each picture on a canvas of
 * its own, copies it to its place in the sheet and records the same rectangle under the picture's
 * name. Packed frames hold pointers into the caller's picture vector, so that vector must outlive
 * the Packing and stay unchanged. Picture names should differ, since they break ties in the layout
 * and serve as keys in the list.
 */
#include "tools/art/Sheet.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace art {

Packing pack(const std::vector<Picture>& pictures, int padding) {
    std::vector<const Picture*> order;
    int widest = 1;
    for (const auto& p : pictures) {
        order.push_back(&p);
        // Padding is counted on both sides, so a sheet at least this wide can take the widest
        // picture at x = 0, and the search below finds a place for each one.
        widest = std::max(widest, p.width + padding * 2);
    }
    std::sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
        return a->height != b->height ? a->height > b->height : a->name < b->name;
    });
    // A skyline at each power-of-two width from the widest picture up: each picture, tallest
    // first, goes where its top comes lowest (the leftmost on a tie). The width with the fewest
    // texture pixels wins (the narrower on a tie), so a sheet wastes little memory.
    auto shelves = [&](int width) {
        struct Segment {
            int x, y, width;
        };
        std::vector<Segment> skyline = {{0, 0, width}};
        Packing out;
        out.width = width;
        for (const Picture* p : order) {
            // The space taken includes padding on the right and bottom; the shift on storing the
            // frame adds the left and top gap. With padding 2, a 30 x 20 picture takes 32 x 22 and
            // lies at (2,2); a 20 x 10 one then goes to skyline x = 32 and lies at (34,2), two
            // pixels clear of the first.
            const int w = p->width + padding, h = p->height + padding;
            int bestTop = -1, bestX = 0, bestY = 0;
            for (size_t i = 0; i < skyline.size(); ++i) {
                const int x = skyline[i].x;
                // Segments run from left to right, so once one starts too far right the rest do
                // too.
                if (x + w > width - padding) break;
                int y = 0;
                // The picture rests on the highest segment under its span.
                for (size_t k = i; k < skyline.size() && skyline[k].x < x + w; ++k) y = std::max(y, skyline[k].y);
                if (bestTop < 0 || y + h < bestTop) bestTop = y + h, bestX = x, bestY = y;
            }
            out.frames.push_back({p, bestX + padding, bestY + padding});
            out.height = std::max(out.height, bestTop + padding);
            // The skyline under the new picture is raised to its top.
            std::vector<Segment> next;
            for (const Segment& seg : skyline) {
                const int end = seg.x + seg.width;
                if (end <= bestX || seg.x >= bestX + w) {
                    next.push_back(seg);
                    continue;
                }
                if (seg.x < bestX) next.push_back({seg.x, seg.y, bestX - seg.x});
                // The raised stretch is added once, by the segment that holds bestX; later
                // segments under the picture keep just what sticks out on the right.
                if (seg.x <= bestX) next.push_back({bestX, bestTop, w});
                if (end > bestX + w) next.push_back({bestX + w, seg.y, end - bestX - w});
            }
            skyline.clear();
            // Neighbours of equal height are joined, so a new segment starts only where the height
            // changes.
            for (const Segment& seg : next)
                if (!skyline.empty() && skyline.back().y == seg.y) skyline.back().width += seg.width;
                else skyline.push_back(seg);
        }
        return out;
    };
    int width = 64;
    while (width < widest) width *= 2;
    Packing best = shelves(width);
    for (width *= 2; width <= 4096; width *= 2) {
        Packing next = shelves(width);
        if (static_cast<long>(next.width) * next.height < static_cast<long>(best.width) * best.height)
            best = std::move(next);
    }
    return best;
}

std::string renderPicture(const Picture& picture) {
    Canvas canvas(picture.width, picture.height);
    paint(canvas, picture);
    return canvas.png();
}

namespace {

// Works in a single pass, so the ampersands it writes are not escaped again. Quotes stay as they
// are, because the results go into element text and not into attributes.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::map<std::string, std::string> buildSheet(const std::string& plistPath, const std::string& texturePath,
                                              const std::vector<Picture>& frames) {
    Packing packing = pack(frames);
    Canvas sheet(packing.width, packing.height);
    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    std::vector<PackedFrame> byName = packing.frames;
    std::sort(byName.begin(), byName.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.picture->name < b.picture->name; });
    for (const auto& f : byName) {
        const Picture& p = *f.picture;
        Canvas one(p.width, p.height);
        paint(one, p);
        cairo_surface_flush(one.surface());
        // The source is shifted so that the small canvas's own origin lands on the frame's corner;
        // the rectangle then limits the copy to that frame.
        cairo_set_source_surface(sheet.cr(), one.surface(), f.x, f.y);
        cairo_rectangle(sheet.cr(), f.x, f.y, p.width, p.height);
        cairo_fill(sheet.cr());
        plist << "<key>" << xmlEscape(p.name) << "</key>\n<dict>\n"
              << "<key>frame</key><string>{{" << f.x << "," << f.y << "},{" << p.width << "," << p.height
              << "}}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
              << "<key>sourceColorRect</key><string>{{0,0},{" << p.width << "," << p.height << "}}</string>\n"
              << "<key>sourceSize</key><string>{" << p.width << "," << p.height << "}</string>\n</dict>\n";
    }
    plist << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
          << "<key>realTextureFileName</key><string>" << xmlEscape(baseName(texturePath)) << "</string>\n"
          << "<key>size</key><string>{" << packing.width << "," << packing.height << "}</string>\n"
          << "<key>textureFileName</key><string>" << xmlEscape(baseName(texturePath)) << "</string>\n"
          << "</dict>\n</dict>\n</plist>\n";
    return {{plistPath, plist.str()}, {texturePath, sheet.png()}};
}

}  // namespace art
