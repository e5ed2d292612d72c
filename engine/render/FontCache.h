// Open fonts, shared by every label: one TTF_Font per (file, pixel size),
// kept until resetInstance(). Works headless: SDL_ttf needs no video. Each
// font file is opened once for all its sizes, mapped or read whole (FontFile),
// never streamed in small pieces.
//
// A font name the game gives ("fonts/xxx.ttf", or a system name such as
// "Arial") resolves through FileUtils first; when the package has no such
// file, a small table maps it to a system font (Comfortaa for Latin, bold
// for bold names, WenQuanYi Micro Hei for Chinese). A text with Chinese,
// Japanese or Korean characters is drawn with the Chinese font unless the
// resolved font has every one of its glyphs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/FontFile.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static constexpr const char* LATIN_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    static constexpr const char* LATIN_BOLD_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static constexpr const char* CHINESE_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    static FontCache* getInstance();
    /// Closes every font (tests, shutdown).
    static void resetInstance();

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    /// The file that `fontName` is drawn with: a package file through the search paths,
    /// else the system font the table maps it to.
    [[nodiscard]] std::string resolveFontPath(const std::string& fontName);
    /// As above, and the Chinese font when `text` has CJK characters the resolved font lacks.
    [[nodiscard]] std::string resolveFontPathForText(const std::string& fontName, std::string_view text);

    /// The open font for a resolved path at `pixelSize` (at least 1); nullptr (logged once) when it cannot open.
    [[nodiscard]] TTF_Font* getFont(const std::string& path, int pixelSize);
    /// resolveFontPathForText, then getFont.
    [[nodiscard]] TTF_Font* getFontForText(const std::string& fontName, int pixelSize, std::string_view text);

    [[nodiscard]] size_t openFontCount() const { return m_fonts.size(); }

private:
    FontCache();

    /// The whole font file, opened once and shared by every size of it; empty (logged) when unreadable.
    const FontFile& fontFile(const std::string& path);

    bool m_ready = false;  // TTF_Init succeeded
    // Declared before m_fonts: the open fonts read from these bytes until they are closed.
    std::map<std::string, FontFile> m_files;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
};

}  // namespace engine
