// A development view of the dialogue: the drama "fixture" of a folder of
// garden chapter files plays in the overlay over a plain backdrop, and starts
// again each time it has left, so that its entrances, taps, skip and exit can
// be looked at (also in a headless screenshot) before the garden scene exists.
// The messages the dialogue sends to the garden scene are logged.
//
// Turned on in a development build (switch "isDebugHotUpdate") by the switch
// "dramaPreview": a folder holding "json/garden/chapter1/drama.json" with its
// quest, repair and language files (tests/fixtures/garden/drama).
#pragma once

#include <string>

namespace app {

/// Shows the preview when the switches ask for it; false (nothing done) otherwise.
bool showDramaPreviewIfSwitched();
/// Plays the fixture drama of `folder` (a path, or one under a search path). False, logged,
/// when the folder cannot be found or no garden model is plugged.
bool showDramaPreview(const std::string& folder);

}  // namespace app
