// One save file in the writable folder, kept in two generations. A write is
// durable before it is reported done (FileUtils::writeStringToFileAtomically),
// and before a good file is replaced it is kept as "<name>.prev". A
// generation that cannot be read (damaged, cut short, or refused by its
// owner's reader) is moved aside as "<name>.unreadable.N" (the first free N:
// never deleted, never overwritten) and the previous generation is tried. The
// log says which generation was used.
//
// The owner decides what a readable text is (its Reader): the signed state
// files check their digest and cipher, the JSON saves their shape. Objects are
// light: an owner may make one per read or write.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

class DurableFile {
public:
    static constexpr const char* PREVIOUS_SUFFIX = ".prev";
    /// A larger file is not read: it counts as unreadable.
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{32} << 20;

    /// Takes a generation's text; false when the owner cannot use it.
    using Reader = std::function<bool(std::string_view text)>;

    /// What a load came to.
    enum class Loaded {
        None,        // no generation exists
        Current,     // the newest generation was read
        Previous,    // the newest could not be read; the previous one was
        Unreadable,  // every generation was unreadable (each kept aside)
    };

    /// `owner` names the file's owner in the log lines.
    DurableFile(std::string fileName, std::string owner, size_t maxBytes = DEFAULT_MAX_BYTES);

    /// The writable folder without its trailing separator, "/", the file name.
    [[nodiscard]] std::string path() const;
    /// The file as it was before the last write replaced it.
    [[nodiscard]] std::string previousPath() const { return path() + PREVIOUS_SUFFIX; }
    /// Whether either generation exists.
    [[nodiscard]] bool exists() const;

    /// Offers the newest generation to `reader`, then the previous one.
    Loaded load(const Reader& reader);
    /// Keeps the current file as the previous generation when it is good (read or written by
    /// this object, or accepted by `checkCurrent`; a current file that `checkCurrent` refuses is
    /// moved aside instead), then writes `text` durably. False (logged) when the write failed.
    bool write(const std::string& text, const Reader& checkCurrent = {});

private:
    /// The text of that generation, or false when it is too large or cannot be read.
    bool readText(const std::string& file, std::string& text) const;
    void keepAsPrevious();

    std::string m_fileName;
    std::string m_owner;
    size_t m_maxBytes;
    bool m_currentIsGood = false;  // the file on disk was read or written by this object
};

}  // namespace app
