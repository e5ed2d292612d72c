// Zip archives for tests, written with minizip's writer; names go in exactly
// as given, so an archive can hold what no honest packer would write.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, bytes
inline constexpr int ZIP_STORED = 0;
inline constexpr int ZIP_DEFLATED = 8;

/// Writes `entries` to a new archive at `path` (a failure fails the test).
void writeZip(const std::string& path, const ZipEntries& entries, int method = ZIP_DEFLATED);
/// The bytes of such an archive.
[[nodiscard]] std::string zipBytes(const std::string& scratchPath, const ZipEntries& entries);

}  // namespace testing_support
