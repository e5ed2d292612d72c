/*
 * Builds archives from entries held in memory with minizip, and can read a finished one back as
 * bytes. The bytes take the way through a real file, which stays at the scratch path afterwards.
 */
#include "tests/support/velk/ZipWriter.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace testing_support {

void writeZip(const std::string& path, const ZipEntries& entries, int method) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // ASSERT macros return from the function on failure, which is why writeZip has to return void.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        // Stored entries take level 0, others level 6. The last 0 turns off zip64 for the entry,
        // so its data must stay below 4 GiB.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        method == ZIP_STORED ? 0 : 6, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory, without which a reader finds no entries.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::string zipBytes(const std::string& scratchPath, const ZipEntries& entries) {
    writeZip(scratchPath, entries);
    std::ifstream in(scratchPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace testing_support
