#include "tools/art/Sheet.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace art {

Packing pack(const std::vector<Picture>& pictures, int padding) {
    std::vector<const Picture*> order;
    long area = 0;
    int widest = 1;
    for (const auto& p : pictures) {
        order.push_back(&p);
        area += static_cast<long>(p.width + padding) * (p.height + padding);
        widest = std::max(widest, p.width + padding * 2);
    }
    std::sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
        return a->height != b->height ? a->height > b->height : a->name < b->name;
    });
    // The narrowest power-of-two width whose shelves come out no taller than twice the width.
    int width = 64;
    while (width < widest || static_cast<long>(width) * width * 2 < area) width *= 2;
    for (;; width *= 2) {
        Packing out;
        out.width = width;
        int x = padding, y = padding, shelf = 0;
        for (const Picture* p : order) {
            if (x + p->width + padding > width) {
                x = padding;
                y += shelf + padding;
                shelf = 0;
            }
            out.frames.push_back({p, x, y});
            x += p->width + padding;
            shelf = std::max(shelf, p->height);
        }
        out.height = y + shelf + padding;
        if (out.height <= width * 2 || width >= 8192) return out;
    }
}

std::string renderPicture(const Picture& picture) {
    Canvas canvas(picture.width, picture.height);
    paint(canvas, picture);
    return canvas.png();
}

namespace {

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
