/*
 * Builds a swaying ribbon as float arrays, uploads them to two vertex buffers and draws them
 * through a hook on a child node. Creation fills the arrays first, because the number of image
 * copies and the buffers both depend on them. One of the copies is rendered off screen into a
 * small texture, and that texture is what the ribbon repeats. On each draw the hook finds the node
 * through a weak pointer and hands the renderer transformed vertices.
 */
#include "app/common/Opengltest.h"

#include <algorithm>
#include <cmath>

#include "app/data/MapFactory.h"
#include "engine/nodes/CustomDrawNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace app {

namespace {
// 64 is a power of two, which OpenGL ES 2 requires of a texture that repeats.
constexpr int COPY_SIZE = 64;
constexpr float COPY_X = -210.f;
constexpr float COPY_GAP = 400.f;
constexpr size_t FLOATS_PER_COPY = 260;
}  // namespace

std::shared_ptr<Opengltest> Opengltest::create(const std::string& image, std::optional<int> steps) {
    auto node = std::make_shared<Opengltest>();
    node->initGLView(image, steps);
    return node;
}

void Opengltest::initGLView(const std::string& image, std::optional<int> steps) {
    // The points are made once, so a later call keeps the first ribbon whatever its steps say.
    if (m_vectors.empty()) {
        const int n = steps.value_or(MapFactory::getInstance()->getMaxLevel() + EXTRA_STEPS);
        for (int i = 1; i <= n; ++i) {
            // Step 1 gives x = 65 * cos(0.05), about 64.9, y = 6.5 and v = 0.13; its right vertex
            // is at about x = 114.9.
            const float x = SWAY * std::cos(SWAY_RATE * static_cast<float>(i));
            const float y = RISE * static_cast<float>(i);
            const float v = V_STEP * static_cast<float>(i);
            m_vectors.insert(m_vectors.end(), {x, y, x + WIDTH, y});
            m_uvs.insert(m_uvs.end(), {0.f, v, 1.f, v});
        }
    }
    createTexImage2DTest(image);
}

engine::Vec2 Opengltest::getPosByLevel(int n) const {
    // Testing n < 1 first keeps a negative number out of the unsigned cast. Each step holds four
    // floats, so step 3 needs 12 of them and reads indexes 8 and 9.
    if (n < 1 || m_vectors.size() < static_cast<size_t>(4 * n)) return {0.f, 0.f};
    const size_t at = static_cast<size_t>(4 * (n - 1));
    return {m_vectors[at], m_vectors[at + 1]};
}

std::shared_ptr<engine::Layer> Opengltest::createTexImage2DTest(const std::string& image) {
    auto layer = engine::Layer::create();
    addChild(layer);
    m_drawNode = engine::CustomDrawNode::create();
    m_drawNode->setContentSize({128.f, 128.f});
    m_drawNode->setAnchorPoint({0.5f, 0.5f});
    m_drawNode->setPosition(300.f, 0.f);
    layer->addChild(m_drawNode, 10);

    auto sprite = engine::Sprite::create(image);
    // The one sprite is drawn into each copy in turn, stretched to fill the square whatever its
    // own proportions.
    auto copy = [&](float y) {
        auto target = engine::RenderTexture::create(COPY_SIZE, COPY_SIZE);
        if (sprite) {
            const engine::Size size = sprite->getContentSize();
            sprite->setPosition(COPY_SIZE / 2.f, COPY_SIZE / 2.f);
            if (size.width > 0 && size.height > 0)
                sprite->setScale(COPY_SIZE / size.width, COPY_SIZE / size.height);
            target->renderNode(sprite);
        }
        target->setPosition(COPY_X, y);
        addChild(target);
        return target;
    };
    // 260 floats are 65 steps. With 160 steps there are 640 floats, 640 / 260 is 2, and the loop
    // adds one copy at y = 800; the copy at y = 400 is made below for any length, since it
    // supplies the texture.
    for (size_t i = 2; i <= m_vectors.size() / FLOATS_PER_COPY; ++i) copy(COPY_GAP * static_cast<float>(i));
    m_texture = copy(COPY_GAP)->getTexture();
    m_texture->setTexParameters({true, true, engine::Texture2D::Wrap::Repeat, engine::Texture2D::Wrap::Repeat});

    m_positions.upload(m_vectors, 2);
    m_texCoords.upload(m_uvs, 2);
    // The hook lives on a node below this one, so a strong pointer in it would keep both alive for
    // good.
    std::weak_ptr<Opengltest> weak = std::static_pointer_cast<Opengltest>(getSharedPtr());
    m_drawNode->setDrawHook([weak](engine::Renderer& renderer, const engine::AffineTransform& transform) {
        if (auto self = weak.lock()) self->drawRibbon(renderer, transform);
    });
    return layer;
}

void Opengltest::drawRibbon(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    auto program = engine::ShaderCache::getInstance().getProgram(engine::ShaderCache::POSITION_TEXTURE);
    // The smaller count keeps both arrays in range, and fewer than three vertices make no
    // triangle. Returning here, before the push, keeps the renderer's program stack balanced.
    const size_t count = std::min(m_positions.vertexCount(), m_texCoords.vertexCount());
    if (!program || !m_texture || count < 3) return;
    std::vector<engine::Vertex> vertices;
    vertices.reserve(count);
    const auto& xy = m_positions.data();
    const auto& uv = m_texCoords.data();
    for (size_t i = 0; i < count; ++i)
        vertices.push_back({transform.apply({xy[2 * i], xy[2 * i + 1]}), {uv[2 * i], uv[2 * i + 1]}, {255, 255, 255, 255}});
    engine::ColorProgram shader;
    shader.kind = engine::ColorProgram::Kind::Custom;
    shader.custom = program;
    renderer.pushColorProgram(shader);
    renderer.drawTriangles(m_texture.get(), vertices, engine::Renderer::stripIndices(count), engine::BlendFunc::NORMAL);
    renderer.popColorProgram();
}

}  // namespace app
