#include "app/config/TextLookup.h"

#include "velk/VelkDevice.h"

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
    return velk::VelkDevice::getLocalString(key, true);
}

}  // namespace app
