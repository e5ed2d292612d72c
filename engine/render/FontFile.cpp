/*
 * Holds a font file's bytes, either mapped or read into memory. open() checks the file, maps it
 * unless it lies in the writable folder, and reads it when it is not mapped; a failure gives an
 * empty object and an error text. release() undoes either form and serves both the destructor and
 * move assignment.
 */
#include "engine/render/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

bool isUnder(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
    // With folder "/data/app", "/data/app/x.ttf" is inside but "/data/apple/x.ttf" is not: its
    // next character is 'l'.
    return folder.back() == '/' || path[folder.size()] == '/';
}

}  // namespace

FontFile FontFile::open(const std::string& path, const std::string& writableFolder, size_t maxBytes,
                        std::string& error) {
    FontFile file;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        error = "not a readable file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = "larger than any font";
    } else {
        const auto size = static_cast<size_t>(info.st_size);
        // Touching a mapped page beyond the end of a file that has since shrunk raises SIGBUS, so
        // files in the writable folder are copied instead.
        if (!isUnder(path, writableFolder)) {
            void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                file.m_data = static_cast<const uint8_t*>(mapped);
                file.m_size = size;
                file.m_mapped = true;
            }
        }
        if (!file.m_mapped) {
            // Not default-initialised: the read fills every byte.
            std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
            size_t got = 0;
            while (got < size) {
                ssize_t n = ::read(fd, bytes.get() + got, size - got);
                if (n < 0 && errno == EINTR) continue;
                // Zero means the file ended before the size fstat() gave.
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            if (got == size) {
                file.m_read = std::move(bytes);
                file.m_data = file.m_read.get();
                file.m_size = size;
            } else {
                error = "the file ended early";
            }
        }
    }
    ::close(fd);
    // A mapping stays valid after its descriptor is closed.
    return file;
}

FontFile::FontFile(FontFile&& other) noexcept { *this = std::move(other); }

FontFile& FontFile::operator=(FontFile&& other) noexcept {
    if (this == &other) return *this;
    release();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_mapped = std::exchange(other.m_mapped, false);
    // Moving the array keeps its address, so m_data stays right.
    m_read = std::move(other.m_read);
    return *this;
}

FontFile::~FontFile() { release(); }

void FontFile::release() {
    if (m_mapped) ::munmap(const_cast<uint8_t*>(m_data), m_size);
    m_read.reset();
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}

}  // namespace engine
