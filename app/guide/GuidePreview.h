// A development start straight into a board tutorial: the switch
// "guidePreview" ("ID:STEP", a development build) starts the entry's level of
// the shipped set from the title, as "levelPreview" does, skips the target
// card, and raises entry ID from step STEP over the started board. Step 1 of
// an item tip takes the board's first piece of its item as its cell.
#pragma once

#include <optional>
#include <string>

namespace app {

struct GuidePreviewChoice {
    int id = 0;
    int step = 1;
    bool operator==(const GuidePreviewChoice&) const = default;
};

/// "ID:STEP" with both whole numbers from 1; nothing otherwise.
[[nodiscard]] std::optional<GuidePreviewChoice> parseGuidePreview(const std::string& text);
/// The switch's choice in a development build; nothing when it is not set (or, logged, when it
/// is malformed or the build is not a development one).
[[nodiscard]] std::optional<GuidePreviewChoice> guidePreviewChoice();
/// Starts the entry's level with the preview pending; false (logged) when the table has no such
/// entry or step, or the entry belongs to no level of the shipped set.
bool startGuidePreview(const GuidePreviewChoice& choice);
/// Whether a preview waits for `level`'s board.
[[nodiscard]] bool guidePreviewPending(int level);
/// The preview waiting for `level`'s board, taken (it is raised once).
[[nodiscard]] std::optional<GuidePreviewChoice> takeGuidePreview(int level);

}  // namespace app
