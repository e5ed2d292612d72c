// The game's entry. Until the game's own start-up exists it shows a small
// scene of engine nodes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {

void showDemoScene() {
    using namespace engine;
    auto* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({34, 78, 52, 255}));

    // A path of flower beds along the bottom.
    for (int i = 0; i < 5; ++i) {
        auto bed = LayerColor::create({uint8_t(150 + i * 20), uint8_t(90 + i * 10), 60, 255}, 180, 90);
        bed->setPosition(80.f + i * 240.f, 60.f);
        scene->addChild(bed);
    }

    // A turning pinwheel: nested, rotated and scaled nodes whose colour cascades.
    auto pinwheel = Node::create();
    pinwheel->setPosition(visible.width / 2, visible.height / 2 + 60);
    pinwheel->setCascadeColorEnabled(true);
    pinwheel->setColor({255, 230, 200});
    scene->addChild(pinwheel);
    const Color4B petals[] = {{235, 90, 120, 255}, {250, 200, 70, 255}, {120, 170, 240, 255}, {240, 240, 240, 255}};
    for (int i = 0; i < 4; ++i) {
        auto arm = Node::create();
        arm->setRotation(i * 90.f);
        arm->setCascadeColorEnabled(true);
        auto petal = LayerColor::create(petals[i], 160, 60);
        petal->setPosition(20, -30);
        auto tip = LayerColor::create({255, 255, 255, 200}, 40, 40);
        tip->setPosition(150, 10);
        tip->setRotation(45);
        tip->setScale(0.8f);
        petal->addChild(tip);
        arm->addChild(petal);
        pinwheel->addChild(arm);
    }
    pinwheel->schedule([raw = pinwheel.get()](float dt) { raw->setRotation(raw->getRotation() + 30.f * dt); }, 0.f,
                       "spin");

    // A translucent pane that breathes.
    auto pane = LayerColor::create({255, 255, 255, 60}, 300, 160);
    pane->setPosition(visible.width - 360, visible.height - 220);
    pane->schedule(
        [raw = pane.get(), t = 0.f](float dt) mutable {
            t += dt;
            raw->setScale(1.f + 0.1f * static_cast<float>(std::sin(t * 2.f)));
        },
        0.f, "breathe");
    scene->addChild(pane);

    director->runWithScene(scene);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = engine::Application::parseOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "flower-garden: %s\n%s", parsed.error.c_str(), engine::Application::usage().c_str());
        return 2;
    }
    engine::Application app;
    return app.run(parsed.options, showDemoScene);
}
