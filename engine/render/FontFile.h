// The bytes of one font file, open for as long as fonts read from them.
//
// A file the game never writes is mapped: the system shares its pages with every
// program, and only the tables and glyphs a label asks for are ever paged in (a
// Chinese collection is about 5 MB, of which a screen of text touches a little).
// A file under the writable folder, which an update may rewrite in place, is read
// into memory in one read instead, since a mapped file that shrinks would fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class FontFile {
public:
    /// Opens `path`, mapping it unless it lies under `writableFolder` (empty: map every file).
    /// Files larger than `maxBytes` are refused. Empty when the file cannot be read; `error` then says why.
    static FontFile open(const std::string& path, const std::string& writableFolder, size_t maxBytes,
                         std::string& error);

    FontFile() = default;
    FontFile(FontFile&& other) noexcept;
    FontFile& operator=(FontFile&& other) noexcept;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile();

    [[nodiscard]] const uint8_t* data() const { return m_data; }
    [[nodiscard]] size_t size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    [[nodiscard]] bool isMapped() const { return m_mapped; }

private:
    void release();

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;              // m_data is a mapping of m_size bytes
    std::unique_ptr<uint8_t[]> m_read;  // the bytes when read rather than mapped
};

}  // namespace engine
