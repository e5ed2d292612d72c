/*
 * Looks up the sound of a talking prop by node name, and uses the node's name as the mark that it
 * has spoken.
 */
#include "app/config/TalkSpineAudios.h"

namespace app {

const std::map<std::string, TalkSpineAudio>& TalkSpineAudios::table() {
    static const std::map<std::string, TalkSpineAudio> sounds = {
        {"telephone_telephone", {"ring", 0.5f}},
        {"trumpet_img", {"beep", 0.5f}},
        {"trumpet2_img", {"beep", 0.5f}},
    };
    return sounds;
}

std::optional<TalkSpineAudio> TalkSpineAudios::getTalkSpineAudio(const std::string& actorName) {
    auto it = table().find(actorName);
    if (it == table().end()) return std::nullopt;
    return it->second;
}

std::optional<TalkSpineAudio> TalkSpineAudios::takeTalkSpineAudio(engine::Node& actor) {
    // Copied before the rename, since the lookup below needs the old name. An actor without a
    // sound is renamed too.
    const std::string name = actor.getName();
    if (name == SPOKEN_NAME) return std::nullopt;
    actor.setName(SPOKEN_NAME);
    return getTalkSpineAudio(name);
}

}  // namespace app
