#include "app/config/TextLookup.h"

#include "app/language/Language.h"

namespace app {

namespace {

TextLookup& installed() {
    static TextLookup lookup;
    return lookup;
}

}  // namespace

void setConfigTextLookup(TextLookup lookup) { installed() = std::move(lookup); }

std::string configText(const std::string& key) {
    if (installed()) return installed()(key);
    return Language::getLocalString(key);
}

}  // namespace app
