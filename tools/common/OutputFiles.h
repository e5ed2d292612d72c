// What the generators share about their output: reading inputs, writing a file only
// when its bytes change (so unchanged files keep their times and nothing downstream
// rebuilds), and the stable hash their job keys are made of.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace generated {

/// The whole file; throws std::runtime_error naming it when it cannot be read.
std::string readFile(const std::filesystem::path& path);
/// Writes `bytes` (through a temporary file) unless the file already holds them; true when written.
bool writeIfChanged(const std::filesystem::path& path, const std::string& bytes);
/// 64-bit FNV-1a: the same on every machine and run, unlike std::hash.
uint64_t fnv1a(const std::string& text, uint64_t seed = 1469598103934665603ull);
/// Sixteen hex digits.
std::string hex(uint64_t value);

}  // namespace generated
