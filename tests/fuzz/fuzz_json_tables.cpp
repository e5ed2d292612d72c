// The JSON tables an update can bring that read without a running game: the shop
// file, the sound table and the placeholder sizes.
#include "app/config/ShopFile.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "tests/fuzz/FuzzSupport.h"
#include "velk/SoundPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::asText(data, size));
    (void)app::ShopFile::parse(text, "fuzz.json");
    (void)velk::SoundPlayer::getInstance()->init(text, true, true);
    (void)engine::Director::getInstance()->getTextureCache()->loadPlaceholderSizes(fuzz::writeInput(data, size, "sizes.json"));
    return 0;
}
