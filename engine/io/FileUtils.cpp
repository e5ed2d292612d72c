/*
 * Finds, reads and writes files through one shared object. Reads, existence tests and file sizes
 * resolve a name through the search paths first, while writing, removing, renaming and listing
 * take the path as given. Filesystem calls mostly use error codes, so failures come back as false,
 * an empty value or nullopt. There are two ways to write a whole file: a plain overwrite, and a
 * slower one that goes through a temporary file and survives a crash.
 */
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

bool ensureParent(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "save.dat" has no parent, and there is nothing to create.
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    return !ec;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

// Pointers handed out earlier dangle after this. The next getInstance() builds a new object
// without the old search paths and settings.
void FileUtils::resetInstance() { instanceSlot().reset(); }

// Tests the text only and never touches the disk. ".." is refused as a whole segment, so "a/../b"
// fails while "a..b" passes.
bool FileUtils::isPlainRelativePath(const std::string& name, bool allowFolder) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    if (!allowFolder && name.back() == '/') return false;
    size_t start = 0;
    // `<=` lets the empty segment after a trailing slash be looked at; after the last segment
    // `start` is size + 1 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::withSlash(const std::string& path) {
    // Empty stays empty: adding a slash would turn "no folder" into the root.
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    // Going through addSearchPath() drops duplicates, and the last mention decides the place: a,
    // b, a becomes b, a.
    for (const auto& p : paths) addSearchPath(p, false);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    // The slash is added before comparing, so "res" and "res/" are one entry. Adding a known path
    // again moves it.
    m_searchPaths.erase(std::remove(m_searchPaths.begin(), m_searchPaths.end(), p), m_searchPaths.end());
    if (front) m_searchPaths.insert(m_searchPaths.begin(), p);
    else m_searchPaths.push_back(p);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    std::error_code ec;
    if (isAbsolutePath(name)) return fs::exists(name, ec) ? name : "";
    // Earlier paths win, and a folder counts as a hit as well as a file. The working directory is
    // tried last.
    for (const auto& dir : m_searchPaths) {
        std::string candidate = dir + name;
        if (fs::exists(candidate, ec)) return candidate;
    }
    return fs::exists(name, ec) ? name : "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    std::error_code ec;
    return !full.empty() && fs::is_directory(full, ec);
}

std::string FileUtils::getWritablePath() const {
    std::string path = m_writablePath;
    if (path.empty()) path = defaultWritablePath(getAppFolderName());
    std::error_code ec;
    // The folder is made on each call and an error is ignored, so the returned path may still not
    // exist.
    fs::create_directories(path, ec);
    return path;
}

std::string FileUtils::defaultWritablePath(const std::string& appFolderName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset. With HOME=/home/user and the name "game" the result
    // is "/home/user/.local/share/game/".
    std::string base = (xdg && *xdg) ? xdg : std::string(home ? home : "/tmp") + "/.local/share";
    return withSlash(withSlash(base) + appFolderName);
}

void FileUtils::setWritablePath(const std::string& path) { m_writablePath = withSlash(path); }

void FileUtils::setAppFolderName(const std::string& name) {
    // A path check alone would let "." and "a/b" through, but this must be a single folder name. A
    // refused name leaves the old one in place.
    if (name == "." || name.find('/') != std::string::npos || !isPlainRelativePath(name)) {
        logError("FileUtils: the application folder name must be a plain name: \"", name, "\"");
        return;
    }
    m_appFolderName = name;
}

std::string FileUtils::getAppFolderName() const {
    return m_appFolderName.empty() ? std::string(program_invocation_short_name) : m_appFolderName;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return buffer.str();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    auto text = getStringFromFile(name);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    if (!ensureParent(path)) return false;
    // The old content is gone as soon as the file opens, so a failure after this point leaves it
    // empty or partial.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        logError("cannot write '", path, "'");
        return false;
    }
    out << text;
    // Flushing here brings write errors such as a full disk into the result; the destructor would
    // swallow them.
    return static_cast<bool>(out.flush());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return writeStringToFile(std::string(data.begin(), data.end()), path);
}

bool FileUtils::writeStringToFileAtomically(const std::string& text, const std::string& path) const {
    if (!ensureParent(path)) {
        logError("cannot make the folder of '", path, "'");
        return false;
    }
    // The rename is atomic, but only the fsyncs make it durable: without the file's,
    // a power cut can leave the new name on empty blocks; without the folder's, the
    // rename itself can be lost.
    const std::string temporary = path + ".tmp";
    // The error number is passed in by value, since logging and unlinking may change errno.
    auto failed = [&](const char* what, int error) {
        logError("cannot save '", path, "': ", what, ": ", std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    };
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("open", errno);
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so a general I/O error is reported in its
            // place.
            int error = written < 0 ? errno : EIO;
            ::close(fd);
            return failed("write", error);
        }
        // write() may take only part of the data; the loop goes on with the rest.
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) {
        // Saved first because close() may overwrite errno.
        int error = errno;
        ::close(fd);
        return failed("fsync", error);
    }
    if (::close(fd) != 0) return failed("close", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return failed("rename", errno);
    // The new content is already under its final name here. False means only that the rename may
    // not survive a power cut, and there is no temporary file left to remove.
    if (!syncFolderOf(path)) {
        logError("cannot save '", path, "': fsync of its folder: ", std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::syncFolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // The caller reports errno, so it must outlast the close().
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Moves the file to the first free numbered name and returns that name, or "" on failure. With 1
// and 2 taken it becomes number 3.
std::string FileUtils::keepAside(const std::string& path) {
    for (int n = 1; n < 1000000; ++n) {
        std::string aside = path + UNREADABLE_SUFFIX + std::to_string(n);
        std::error_code ec;
        // symlink_status() does not follow links, so a dangling link also counts as taken.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        // link then unlink: unlike rename, link never replaces a file that appeared meanwhile.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else if (::rename(path.c_str(), aside.c_str()) != 0) {  // a file system without hard links
            logError("could not keep the unreadable file ", path, " as ", aside, ": ", std::strerror(errno));
            return "";
        }
        syncFolderOf(path);
        logError("the unreadable file ", path, " is kept as ", aside);
        return aside;
    }
    logError("could not keep the unreadable file ", path, ": every name is taken");
    return "";
}

bool FileUtils::appendStringToFile(const std::string& text, const std::string& path) const {
    if (!ensureParent(path)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        logError("cannot append to '", path, "'");
        return false;
    }
    out << text;
    return static_cast<bool>(out.flush());
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() returns false for a folder that already exists, so the result is judged
    // by what is there afterwards.
    return fs::is_directory(path, ec);
}

bool FileUtils::removeDirectory(const std::string& path) const {
    std::error_code ec;
    fs::remove_all(path, ec);
    // A missing folder is no error and gives true, whereas removeFile() gives false for a missing
    // file.
    return !ec;
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory(ec)) name += "/";
        names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes the result repeatable. Folders are told
    // apart by their trailing slash.
    std::sort(names.begin(), names.end());
    return names;
}

long FileUtils::getFileSize(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    std::error_code ec;
    if (full.empty()) return -1;
    auto size = fs::file_size(full, ec);
    // -1 marks a failure, which keeps it apart from the 0 of an empty file.
    return ec ? -1 : static_cast<long>(size);
}

}  // namespace engine
