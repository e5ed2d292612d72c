// A drawing experiment for a winding path on a level map (nothing uses it): a
// ribbon, one step a level plus sixty, swaying left and right as it rises,
// textured with a repeating image (about every 7.7 steps) and drawn each frame
// by a custom-draw node from two float vertex buffers as one triangle strip.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/VertexBuffer.h"

namespace engine {
class CustomDrawNode;
class Layer;
class RenderTexture;
class Texture2D;
}

namespace app {

class Opengltest : public engine::Node {
public:
    static constexpr int EXTRA_STEPS = 60;
    static constexpr float SWAY = 65.f;
    static constexpr float SWAY_RATE = 0.05f;  // radians a step
    static constexpr float RISE = 6.5f;        // points a step
    static constexpr float WIDTH = 50.f;
    static constexpr float V_STEP = 0.13f;     // texture rows a step

    /// `image` a sprite frame ("#x.png") or file; `steps` the ribbon's length (default: the
    /// current mode's level count plus 60).
    static std::shared_ptr<Opengltest> create(const std::string& image, std::optional<int> steps = std::nullopt);

    void initGLView(const std::string& image, std::optional<int> steps);
    /// The left vertex of step n, or (0, 0) past the ribbon's end.
    [[nodiscard]] engine::Vec2 getPosByLevel(int n) const;
    /// The texture, the layer with the draw node and the copies of the image; returns the layer.
    std::shared_ptr<engine::Layer> createTexImage2DTest(const std::string& image);

    [[nodiscard]] const std::vector<float>& vectors() const { return m_vectors; }
    [[nodiscard]] const std::vector<float>& uvs() const { return m_uvs; }
    [[nodiscard]] const std::shared_ptr<engine::CustomDrawNode>& drawNode() const { return m_drawNode; }
    [[nodiscard]] const std::shared_ptr<engine::Texture2D>& texture() const { return m_texture; }

    Opengltest() = default;  // make_shared only

private:
    void drawRibbon(engine::Renderer& renderer, const engine::AffineTransform& transform);

    std::vector<float> m_vectors;  // x, y of the left vertex, then of the right one, per step
    std::vector<float> m_uvs;
    engine::VertexBuffer m_positions;
    engine::VertexBuffer m_texCoords;
    std::shared_ptr<engine::CustomDrawNode> m_drawNode;
    std::shared_ptr<engine::Texture2D> m_texture;  // the ribbon's, tiled
};

}  // namespace app
