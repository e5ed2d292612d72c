// Rich-text markup from the string tables and server messages: the engine's XML
// markup and the game's tag markup ("<#ff0000>", "<outLine 2>", ...).
#include "app/utils/RichTextEx.h"
#include "engine/ui/RichText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    const std::string text(fuzz::asText(data, size));
    (void)engine::RichText::createWithXML(text, "", 20.f);
    (void)app::RichTextEx::create(20.f)->setText(text);
    return 0;
}
