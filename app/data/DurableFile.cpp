/*
 * Keeps one save text in two files and finds the one that can be used. load() offers the current
 * file to the reader and falls back to the previous one; write() first turns a good current file
 * into the previous generation, then replaces it. The two share m_currentIsGood, which decides
 * whether the file on disk may take the previous generation's place.
 */
#include "app/data/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace app {

DurableFile::DurableFile(std::string fileName, std::string owner, size_t maxBytes)
    : m_fileName(std::move(fileName)), m_owner(std::move(owner)), m_maxBytes(maxBytes) {}

std::string DurableFile::path() const {
    std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder + "/" + m_fileName;
}

bool DurableFile::exists() const {
    auto* files = engine::FileUtils::getInstance();
    return files->isFileExist(path()) || files->isFileExist(previousPath());
}

bool DurableFile::readText(const std::string& file, std::string& text) const {
    auto* files = engine::FileUtils::getInstance();
    // A save is well under the limit: a huge file is damage, not worth reading into memory.
    if (files->getFileSize(file) > static_cast<long>(m_maxBytes)) {
        engine::logError(m_owner, ": ", file, " is larger than ", m_maxBytes, " bytes");
        return false;
    }
    auto contents = files->getStringFromFile(file);
    if (!contents) return false;
    text = std::move(*contents);
    return true;
}

DurableFile::Loaded DurableFile::load(const Reader& reader) {
    // Cleared first, so that a load which does not end on the current file leaves it unproven for
    // the next write().
    m_currentIsGood = false;
    auto* files = engine::FileUtils::getInstance();
    const std::string generations[] = {path(), previousPath()};
    bool anyFound = false;
    for (const std::string& file : generations) {
        if (!files->isFileExist(file)) continue;
        anyFound = true;
        std::string text;
        // The reader runs at most once per generation, and its first true ends the loop, so
        // whatever it stored last belongs to the generation used.
        if (readText(file, text) && reader(text)) {
            if (file == generations[0]) {
                m_currentIsGood = true;
                engine::logDebug(m_owner, ": read ", file);
                return Loaded::Current;
            }
            engine::logWarning(m_owner, ": used the previous generation ", file);
            return Loaded::Previous;
        }
        engine::logError(m_owner, ": could not read ", file);
        engine::FileUtils::keepAside(file);
    }
    if (!anyFound) return Loaded::None;
    engine::logError(m_owner, ": no readable generation of ", generations[0]);
    return Loaded::Unreadable;
}

void DurableFile::keepAsPrevious() {
    const std::string current = path();
    // A hard link keeps the current file in place until the new one replaces it, and the
    // rename over the old previous generation is atomic.
    const std::string previous = previousPath();
    const std::string staging = previous + ".tmp";
    ::unlink(staging.c_str());
    // A failure is only logged: write() still replaces the current file, and the older previous
    // generation stays.
    if (::link(current.c_str(), staging.c_str()) != 0 || ::rename(staging.c_str(), previous.c_str()) != 0) {
        engine::logWarning(m_owner, ": could not keep the previous generation of ", current, ": ",
                           std::strerror(errno));
        ::unlink(staging.c_str());
    }
}

bool DurableFile::write(const std::string& text, const Reader& checkCurrent) {
    auto* files = engine::FileUtils::getInstance();
    const std::string current = path();
    engine::logDebug(m_owner, ": update file ", current);
    // Without checkCurrent, a file this object never read is neither kept as previous nor moved
    // aside; the write replaces it.
    if (!m_currentIsGood && checkCurrent && files->isFileExist(current)) {
        // A file this object never read: only a good one may become the previous generation.
        std::string old;
        if (readText(current, old) && checkCurrent(old)) m_currentIsGood = true;
        else engine::FileUtils::keepAside(current);
    }
    if (m_currentIsGood && files->isFileExist(current)) keepAsPrevious();
    if (!files->writeStringToFileAtomically(text, current)) {
        engine::logError(m_owner, ": ", current, " could not be written");
        return false;
    }
    // The next write() may now keep this text as the previous generation without reading it back.
    m_currentIsGood = true;
    return true;
}

}  // namespace app
