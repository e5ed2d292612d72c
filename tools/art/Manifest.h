// The manifest of every picture, sheet, skeleton and particle texture the game
// names, read into jobs. Most entries are written out in the manifest; a few
// families are laid out by rules over the game's own data (the garden elements
// of every chapter's building list, the map's background pieces, the particle
// files' textures, the animation names the story scripts play).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace art {

/// One unit of work: the files it writes come from `run`; `description` is every input it
/// reads, so a job whose description is unchanged need not run again.
struct Job {
    std::string id;
    nlohmann::json description;
    std::function<std::map<std::string, std::string>()> run;
};

/// Reads the manifest and the data it points at (paths relative to `root`); throws
/// std::runtime_error naming the file and the fault.
std::vector<Job> readManifest(const std::filesystem::path& manifest, const std::filesystem::path& root);

}  // namespace art
