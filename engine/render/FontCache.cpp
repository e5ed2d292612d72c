/*
 * Turns a font name, pixel size and text into an open SDL_ttf font. getFontForText() picks a file
 * path by the name and the text's characters, getFont() looks up or opens the font for that path
 * and size, and fontFile() supplies the bytes, shared by the sizes of one file. The open fonts
 * read from those bytes, so they must be closed before the bytes are freed. resetInstance() ends
 * both, and font pointers handed out earlier are then invalid.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

std::unique_ptr<FontCache> g_instance;

// Larger than any font the game or the system ships (the Chinese collection is about 5 MB).
constexpr size_t kMaxFontFileBytes = 64 * 1024 * 1024;

/// The game's font names (their file name without folder) and the system fonts standing in for them.
struct FontMapping {
    const char* name;
    const char* path;
};
const FontMapping kFontTable[] = {
    {"Latinotype-Boldlt.ttf", FontCache::LATIN_BOLD_FONT},
    {"Microsoft_Yahei.ttf", FontCache::CHINESE_FONT},
    {"Arial", FontCache::LATIN_FONT},
    {"Helvetica", FontCache::LATIN_FONT},
    {"", FontCache::LATIN_FONT},
};

std::string baseName(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The table is matched by exact base name first, so "fonts/Microsoft_Yahei.ttf" becomes the
// Chinese font; a name outside it, such as "fonts/MyBold.ttf", is judged by "bold" or "Bold" in
// it.
std::string systemFontFor(const std::string& fontName) {
    std::string base = baseName(fontName);
    for (const auto& entry : kFontTable)
        if (base == entry.name) return entry.path;
    bool bold = base.find("bold") != std::string::npos || base.find("Bold") != std::string::npos;
    logOnce(LogLevel::Info, "font '" + fontName + "' is not in the package; drawn with " +
                                (bold ? "Comfortaa Bold" : "Comfortaa"));
    return bold ? FontCache::LATIN_BOLD_FONT : FontCache::LATIN_FONT;
}

}  // namespace

FontCache* FontCache::getInstance() {
    if (!g_instance) g_instance.reset(new FontCache());
    return g_instance.get();
}

void FontCache::resetInstance() { g_instance.reset(); }

FontCache::FontCache() {
    m_ready = TTF_Init() == 0;
    if (!m_ready) logError("fonts: TTF_Init failed: ", TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts are closed before TTF_Quit(), and the bytes in m_files are freed after this body.
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    m_fonts.clear();
    if (m_ready) TTF_Quit();
}

std::string FontCache::resolveFontPath(const std::string& fontName) {
    if (!fontName.empty()) {
        std::string found = FileUtils::getInstance()->fullPathForFilename(fontName);
        // A name that resolves to a folder counts as absent.
        if (!found.empty() && !FileUtils::getInstance()->isDirectoryExist(found)) return found;
    }
    return systemFontFor(fontName);
}

std::string FontCache::resolveFontPathForText(const std::string& fontName, std::string_view text) {
    std::string path = resolveFontPath(fontName);
    if (path == CHINESE_FONT || !utf8::containsCJK(text)) return path;
    // A package font with every glyph keeps its look; the system Latin fonts have none of them.
    if (path != LATIN_FONT && path != LATIN_BOLD_FONT) {
        // The probe stays in the cache as a 16-pixel font; characters outside CJK are not checked.
        if (TTF_Font* font = getFont(path, 16)) {
            std::u32string codePoints = utf8::decode(text);
            bool complete = std::all_of(codePoints.begin(), codePoints.end(), [&](char32_t cp) {
                return !utf8::isCJK(cp) || TTF_GlyphIsProvided32(font, cp);
            });
            if (complete) return path;
        }
    }
    return CHINESE_FONT;
}

TTF_Font* FontCache::getFont(const std::string& path, int pixelSize) {
    if (!m_ready) return nullptr;
    // Clamped before the key is made, so 0, -3 and 1 share one entry.
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(path, pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    const FontFile& bytes = fontFile(path);
    if (bytes.empty()) return nullptr;
    // The stream does not copy the bytes. kMaxFontFileBytes keeps the size well within an int.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
    if (!font) {
        logOnce(LogLevel::Error, "fonts: cannot open '" + path + "': " + TTF_GetError());
        return nullptr;
    }
    m_fonts.emplace(key, font);
    return font;
}

const FontFile& FontCache::fontFile(const std::string& path) {
    // The empty entry goes in before the file is read, so a failure is remembered too and the file
    // is not tried again until resetInstance().
    auto [it, fresh] = m_files.try_emplace(path);
    if (!fresh) return it->second;
    std::string error;
    it->second = FontFile::open(path, FileUtils::getInstance()->getWritablePath(), kMaxFontFileBytes, error);
    if (it->second.empty()) logOnce(LogLevel::Error, "fonts: cannot read '" + path + "' (" + error + ")");
    return it->second;
}

TTF_Font* FontCache::getFontForText(const std::string& fontName, int pixelSize, std::string_view text) {
    std::string path = resolveFontPathForText(fontName, text);
    if (TTF_Font* font = getFont(path, pixelSize)) return font;
    // A broken package font still shows the text in a system font.
    const char* fallback = utf8::containsCJK(text) ? CHINESE_FONT : LATIN_FONT;
    // No second try when the fallback itself has failed.
    return path == fallback ? nullptr : getFont(fallback, pixelSize);
}

}  // namespace engine
