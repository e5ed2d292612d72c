// The game's entry. Until the game's own start-up exists it shows a small
// scene of engine nodes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--headless") headless = true;
        else if (arg == "--frames") frames = std::stol(next());
        else if (arg == "--screenshot") screenshot = next();
        else if (arg == "--writable") engine::FileUtils::getInstance()->setWritablePath(next());
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    (void)headless;
    (void)screenshot;
    auto* director = engine::Director::getInstance();
    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({40, 90, 60, 255}));
    director->runWithScene(scene);
    for (long i = 0; frames < 0 || i < frames; ++i) director->step(1.f / 60.f);
    return 0;
}
