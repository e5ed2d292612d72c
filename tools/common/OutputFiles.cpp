/*
 * Reads whole files, replaces changed ones through a temporary sibling, and turns bytes into
 * hashes and hex text for job keys.
 */
#include "tools/common/OutputFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace generated {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeIfChanged(const std::filesystem::path& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    // The size is compared first, so a file of another length is not read at all.
    if (fs::exists(path) && fs::file_size(path) == bytes.size() && readFile(path) == bytes) return false;
    fs::create_directories(path.parent_path());
    // The temporary file sits in the target's directory, so the rename swaps it in as one step.
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
    return true;
}

uint64_t fnv1a(const std::string& text, uint64_t seed) {
    // Seeding with an earlier hash chains two inputs into one result that depends on both.
    uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t value) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

}  // namespace generated
