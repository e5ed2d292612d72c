/*
 * Sends a key to the current game's replaced lookup when one is set, and otherwise to Language.
 */
#include "app/config/TextLookup.h"

#include "app/Game.h"
#include "app/language/Language.h"

namespace app {

namespace {

TextLookup& installed() { return Game::current().language().configTextLookup; }

}  // namespace

void setConfigTextLookup(TextLookup lookup) { installed() = std::move(lookup); }

std::string configText(const std::string& key) {
    // An empty std::function would throw when called.
    if (installed()) return installed()(key);
    return Language::getLocalString(key);
}

}  // namespace app
