#include "velk/Utils.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <cstdlib>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"

namespace fs = std::filesystem;

namespace velk {

namespace {
struct Entry {
    std::string name;
    uint64_t size = 0;
};

struct ZipCloser {
    unzFile zip;
    ~ZipCloser() {
        if (zip) unzClose(zip);
    }
};

// Component-wise prefix test on resolved paths ("/a/bc" is not inside "/a/b").
bool isInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (r->empty()) continue;  // a trailing separator
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

bool readEntries(unzFile zip, const std::string& archive, uint64_t maxEntries, std::vector<Entry>& entries) {
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        if (entries.size() >= maxEntries) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": refused, more entries than the limit of ",
                             maxEntries);
            return false;
        }
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": unreadable entry header");
            return false;
        }
        entries.push_back({name, info.uncompressed_size});
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        engine::logError("Utils::unzipToDirectory: ", archive, ": damaged entry list (", status, ")");
        return false;
    }
    return true;
}

// Writes the current entry to `target`, counting its bytes against `budget`
// (the bytes the archive may still unpack to): the sizes in the headers can lie.
bool extractCurrent(unzFile zip, const fs::path& target, const std::string& archive, const std::string& name,
                    uint64_t& budget, const std::function<void(uint64_t)>& onBytes) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        engine::logError("Utils::unzipToDirectory: ", archive, ": cannot read entry \"", name,
                         "\" (encrypted or damaged)");
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        unzCloseCurrentFile(zip);
        engine::logError("Utils::unzipToDirectory: cannot write ", target.string());
        return false;
    }
    char buffer[64 * 1024];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        if (static_cast<uint64_t>(read) > budget) {
            unzCloseCurrentFile(zip);
            engine::logError("Utils::unzipToDirectory: ", archive, ": refused, it unpacks to more than the limit");
            return false;
        }
        budget -= static_cast<uint64_t>(read);
        out.write(buffer, read);
        onBytes(static_cast<uint64_t>(read));
    }
    out.close();
    int closed = unzCloseCurrentFile(zip);  // checks the CRC once the entry was read through
    if (read < 0 || closed != UNZ_OK || !out) {
        engine::logError("Utils::unzipToDirectory: ", archive, ": entry \"", name, "\" is damaged (",
                         read < 0 ? read : closed, ")");
        return false;
    }
    return true;
}

// The name an entry lands on, for telling duplicates apart ("a//b" and "a/b" are one).
std::string landingName(const std::string& name) {
    std::string normal = fs::path(name).lexically_normal().generic_string();
    while (!normal.empty() && normal.back() == '/') normal.pop_back();
    return normal;
}

// Moves every file of the staging folder to the same place under `root`,
// making folders as needed; a file already there is replaced.
bool moveIntoPlace(const fs::path& staging, const fs::path& root, const std::string& archive) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(staging, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::path relative = it->path().lexically_relative(staging);
        fs::path destination = root / relative;
        if (it->is_directory(ec)) {
            if (fs::is_directory(destination, ec)) continue;
            fs::remove(destination, ec);  // a file where the archive has a folder
            fs::create_directories(destination, ec);
        } else {
            if (fs::is_directory(destination, ec)) fs::remove_all(destination, ec);
            fs::rename(it->path(), destination, ec);
        }
        if (ec) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": cannot move \"", relative.generic_string(),
                             "\" into place: ", ec.message());
            return false;
        }
    }
    return !ec;
}

// The staging folder inside the target; removed with what it holds when the unpacking ends.
struct StagingFolder {
    fs::path path;
    ~StagingFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};
}  // namespace

bool Utils::isSafeEntryName(const std::string& name) { return engine::FileUtils::isPlainRelativePath(name, true); }

Utils::UnzipLimits Utils::UnzipLimits::fromConfig() {
    auto& config = GameConfig::getInstance();
    UnzipLimits limits;
    limits.maxTotalBytes = config.getCount("unzip.maxTotalBytes", limits.maxTotalBytes);
    limits.maxEntries = config.getCount("unzip.maxEntries", limits.maxEntries);
    return limits;
}

bool Utils::unzipToDirectory(const std::string& archive, const std::string& folder) {
    return unzipToDirectory(archive, folder, nullptr, UnzipLimits::fromConfig());
}

bool Utils::unzipToDirectory(const std::string& archive, const std::string& folder, const UnzipProgress& progress) {
    return unzipToDirectory(archive, folder, progress, UnzipLimits::fromConfig());
}

bool Utils::unzipToDirectory(const std::string& archive, const std::string& folder, const UnzipProgress& progress,
                             const UnzipLimits& limits) {
    ZipCloser zip{unzOpen64(archive.c_str())};
    if (!zip.zip) {
        engine::logError("Utils::unzipToDirectory: cannot open ", archive, ": missing or not a zip archive");
        return false;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.zip, &global) == UNZ_OK && global.number_entry > limits.maxEntries) {
        engine::logError("Utils::unzipToDirectory: ", archive, ": refused, ", global.number_entry,
                         " entries are more than the limit of ", limits.maxEntries);
        return false;
    }
    std::vector<Entry> entries;
    if (!readEntries(zip.zip, archive, limits.maxEntries, entries)) return false;

    // Every name is checked before anything is written.
    uint64_t totalBytes = 0;
    std::set<std::string> landing;
    for (const auto& entry : entries) {
        if (!isSafeEntryName(entry.name)) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": refused, entry \"", entry.name,
                             "\" would leave the target folder");
            return false;
        }
        if (!landing.insert(landingName(entry.name)).second) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": refused, entry \"", entry.name,
                             "\" is in it twice");
            return false;
        }
        totalBytes += entry.size;
        if (totalBytes > limits.maxTotalBytes) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": refused, it unpacks to more than the limit of ",
                             limits.maxTotalBytes, " bytes");
            return false;
        }
    }

    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path root = fs::weakly_canonical(fs::absolute(folder), ec);
    if (ec || !fs::is_directory(root)) {
        engine::logError("Utils::unzipToDirectory: cannot make the folder ", folder);
        return false;
    }
    // Written aside first: a refused or damaged archive leaves the target as it was.
    StagingFolder staging;
    {
        std::string pattern = (root / ".unzip-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            engine::logError("Utils::unzipToDirectory: cannot make a staging folder in ", folder);
            return false;
        }
        staging.path = pattern;
    }

    uint64_t doneBytes = 0;
    uint64_t budget = limits.maxTotalBytes;
    size_t doneEntries = 0;
    int lastPercent = -1;
    auto report = [&] {
        if (!progress) return;
        int percent = totalBytes > 0 ? static_cast<int>(std::min(doneBytes, totalBytes) * 100 / totalBytes)
                                     : static_cast<int>(doneEntries * 100 / std::max<size_t>(entries.size(), 1));
        percent = std::min(percent, 99);  // 100 is said once, when everything is in place
        if (percent != lastPercent) {
            lastPercent = percent;
            progress(percent);
        }
    };
    report();

    int status = unzGoToFirstFile(zip.zip);
    for (const auto& entry : entries) {
        if (status != UNZ_OK) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": damaged entry list");
            return false;
        }
        bool isFolder = entry.name.back() == '/';
        fs::path target = staging.path / entry.name;
        fs::path parent = isFolder ? target : target.parent_path();
        fs::create_directories(parent, ec);
        // A file entry where an earlier entry made a folder (or the reverse) cannot be placed.
        if (ec || (!isFolder && fs::is_directory(target, ec))) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": refused, entry \"", entry.name,
                             "\" clashes with another entry");
            return false;
        }
        if (!isFolder && !extractCurrent(zip.zip, target, archive, entry.name, budget, [&](uint64_t n) {
                doneBytes += n;
                report();
            })) {
            return false;
        }
        ++doneEntries;
        report();
        status = unzGoToNextFile(zip.zip);
    }

    // The target's own folders are resolved before anything moves, so that a link
    // already inside the target cannot lead an entry out.
    for (const auto& entry : entries) {
        fs::path destination = root / entry.name;
        fs::path parent = entry.name.back() == '/' ? destination : destination.parent_path();
        fs::path resolved = fs::weakly_canonical(parent, ec);
        if (ec || !isInside(root, resolved) || fs::is_symlink(destination, ec)) {
            engine::logError("Utils::unzipToDirectory: ", archive, ": refused, entry \"", entry.name,
                             "\" resolves outside the target folder");
            return false;
        }
    }
    if (!moveIntoPlace(staging.path, root, archive)) return false;
    if (progress) progress(100);
    return true;
}

namespace {
float cross(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool inTriangle(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c) {
    // edges count: a point on the ear's border would be cut off
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}
}  // namespace

std::vector<engine::Vec2> Utils::triangulate(const std::vector<engine::Vec2>& input) {
    std::vector<engine::Vec2> points;
    for (const auto& p : input)
        if (points.empty() || !(points.back() == p)) points.push_back(p);
    if (points.size() > 1 && points.front() == points.back()) points.pop_back();  // a closed ring
    std::vector<engine::Vec2> triangles;
    if (points.size() < 3) return triangles;

    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (std::fabs(area) < 1e-9) return triangles;
    std::vector<size_t> ring(points.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    if (area < 0) std::reverse(ring.begin(), ring.end());

    while (ring.size() > 3) {
        // Straight corners go first: they add nothing and would make needless slivers.
        bool straight = false;
        for (size_t i = 0; i < ring.size() && !straight; ++i) {
            const size_t m = ring.size();
            if (std::fabs(cross(points[ring[(i + m - 1) % m]], points[ring[i]], points[ring[(i + 1) % m]])) <= 1e-6f) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                straight = true;
            }
        }
        if (straight) continue;
        bool cut = false;
        const size_t m = ring.size();
        for (size_t i = 0; i < m && !cut; ++i) {
            const auto& a = points[ring[(i + m - 1) % m]];
            const auto& b = points[ring[i]];
            const auto& c = points[ring[(i + 1) % m]];
            if (cross(a, b, c) <= 0) continue;  // reflex
            bool clear = true;
            for (size_t j = 0; j < m && clear; ++j) {
                const auto& p = points[ring[j]];
                if (j == i || p == a || p == b || p == c) continue;
                if (inTriangle(p, a, b, c)) clear = false;
            }
            if (!clear) continue;
            triangles.insert(triangles.end(), {a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) {
            engine::logWarning("Utils::triangulate: the polygon crosses itself; ", triangles.size() / 3,
                               " triangles made");
            return triangles;
        }
    }
    const auto& a = points[ring[0]];
    const auto& b = points[ring[1]];
    const auto& c = points[ring[2]];
    if (std::fabs(cross(a, b, c)) > 1e-6f) triangles.insert(triangles.end(), {a, b, c});
    return triangles;
}

}  // namespace velk
