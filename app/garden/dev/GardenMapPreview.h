// A development view of the garden map: the map node in its scroll view with
// every element of one chapter element file, standing, blocking and sorted as
// the garden places them, and the touch layer on top (its messages are
// logged). It lets the map be looked at, also in a headless screenshot,
// before the garden scene exists.
//
// Turned on in a development build (switch "isDebugHotUpdate") by the switch
// "gardenMapPreview": a folder holding "json/garden/chapter1/buildingList.json"
// and optionally "placeholder_sizes.json" for its placeholder art.
#pragma once

#include <string>

namespace app {

/// Shows the preview when the switches ask for it; false (nothing done) otherwise.
bool showGardenMapPreviewIfSwitched();
/// Shows the preview of the chapter file under `folder` (a path, or one under a search path).
/// False, logged, when the folder cannot be found.
bool showGardenMapPreview(const std::string& folder);
/// Opens a development preview's folder (the path when it is a folder, else the first folder of
/// that name under a search path): it goes first on the search path, and its optional
/// "placeholder_sizes.json" sizes the placeholder art, and the language is chosen as at the start.
/// Returns the folder, "" (logged) when none.
std::string openPreviewFolder(const std::string& folder);
/// Loads the sprite sheets the garden scene's profile and the chapters' garden lists name, which
/// a preview needs since it skips the scene switcher that loads them.
void loadPreviewSheets();
/// The folder a preview switch names (`value` of switch `switchName`), "" when it names none or
/// (warned) outside a development build.
[[nodiscard]] std::string switchedPreviewFolder(const char* switchName, const std::string& value);

}  // namespace app
