// Files for the game: an ordered list of search paths through which relative
// names resolve, the writable folder, and plain reads and writes.
//
// A relative name is tried in each search path in order, then as given; an
// absolute name is used as it is. The writable folder defaults to
// $XDG_DATA_HOME (else ~/.local/share) plus the application's folder name,
// which the application sets (the program's name until it does).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    /// Forgets search paths and the writable folder (tests).
    static void resetInstance();

    // Search paths (each kept with a trailing '/')
    void setSearchPaths(const std::vector<std::string>& paths);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    /// Adds a path at the front (`front`) or the back; a path already there moves.
    void addSearchPath(const std::string& path, bool front = false);

    /// The first existing match of `name` through the search paths, or "" when none.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& name) const;
    [[nodiscard]] bool isDirectoryExist(const std::string& name) const;
    [[nodiscard]] static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    /// Whether a name from outside (an archive entry, a server record) stays inside the folder
    /// it is joined to: not empty, not absolute, no backslash or drive letter, no ".." part.
    /// A trailing '/' (a folder) is allowed only with `allowFolder`.
    [[nodiscard]] static bool isPlainRelativePath(const std::string& name, bool allowFolder = false);

    // Writable folder (with a trailing '/'); created on first use.
    [[nodiscard]] std::string getWritablePath() const;
    /// The writable folder when none is set: $XDG_DATA_HOME (else ~/.local/share) plus
    /// `appFolderName`, with a trailing '/'; nothing is created.
    [[nodiscard]] static std::string defaultWritablePath(const std::string& appFolderName);
    void setWritablePath(const std::string& path);
    /// The folder under the XDG data folder used when no writable path is set; a plain name
    /// (a name with '/' or "..", or an empty one, is refused, logged, and the program's name used).
    void setAppFolderName(const std::string& name);
    [[nodiscard]] std::string getAppFolderName() const;

    // Reading (names resolve through the search paths)
    [[nodiscard]] std::optional<std::string> getStringFromFile(const std::string& name) const;
    [[nodiscard]] std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;

    // Writing (paths are used as given; missing parent folders are created)
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    /// Writes a temporary file beside `path`, syncs it to disk, renames it over `path`
    /// and syncs the folder: true only once the new text is durable, so neither a
    /// crash nor a power cut leaves half a file or loses a save reported done.
    /// Every step is checked; on failure the old file is untouched and the reason logged.
    bool writeStringToFileAtomically(const std::string& text, const std::string& path) const;
    /// Syncs the folder holding `path` to disk, so that a rename or new name in it is durable.
    static bool syncFolderOf(const std::string& path);
    /// Moves a file that could not be read out of the way, to the first free
    /// "<path>.unreadable.N": never deleted, never over another file. The new name, or
    /// "" (logged) when the file could not be moved.
    static std::string keepAside(const std::string& path);
    static constexpr const char* UNREADABLE_SUFFIX = ".unreadable.";
    bool appendStringToFile(const std::string& text, const std::string& path) const;

    // Folders and files
    bool createDirectory(const std::string& path) const;  // with parents
    bool removeDirectory(const std::string& path) const;  // with contents
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    /// Entry names (not paths) of a folder, sorted; folders end with '/'.
    [[nodiscard]] std::vector<std::string> listFiles(const std::string& folder) const;
    [[nodiscard]] long getFileSize(const std::string& name) const;  // -1 when missing

private:
    FileUtils() = default;
    static std::string withSlash(const std::string& path);

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    std::string m_appFolderName;  // empty: the program's name
};

}  // namespace engine
