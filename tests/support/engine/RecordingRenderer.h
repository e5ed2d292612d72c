// A renderer that records what it was asked to draw, for tests that check
// geometry without pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace testing_support {

// Stores each draw call as a value and then passes it on to the null renderer. `draws` holds what
// came since the latest beginFrame, so a test reads it after a step and before the next one.
class RecordingRenderer : public engine::NullRenderer {
public:
    struct Draw {
        // Not owned, and null for a placeholder; the texture must still live when a test follows
        // the pointer.
        const engine::Texture2D* texture = nullptr;
        std::vector<engine::Vertex> vertices;
        std::vector<uint16_t> indices;
        engine::BlendFunc blend;
        std::string placeholder;      // the label of a placeholder draw
        std::vector<engine::Rect> clips;  // clip rects in force
    };

    void beginFrame(const engine::Color4B& clear) override {
        // The clip stack is left alone here, so a clip that was pushed and not popped shows up in
        // the next frame's draws.
        draws.clear();
        NullRenderer::beginFrame(clear);
    }
    void drawTriangles(const engine::Texture2D* texture, const std::vector<engine::Vertex>& vertices,
                       const std::vector<uint16_t>& indices, const engine::BlendFunc& blend) override {
        // Copies the clip stack, so later pushes and pops leave this record unchanged.
        draws.push_back({texture, vertices, indices, blend, "", clipStack});
        NullRenderer::drawTriangles(texture, vertices, indices, blend);
    }
    void drawPlaceholder(const engine::Vertex (&corners)[4], const std::string& label) override {
        // The pointer pair copies all four corners; the index list stays empty.
        draws.push_back({nullptr, {corners, corners + 4}, {}, engine::BlendFunc::NORMAL, label, clipStack});
        NullRenderer::drawPlaceholder(corners, label);
    }
    void pushClipRect(const engine::Rect& rect) override { clipStack.push_back(rect); }
    void popClipRect() override {
        // A pop without a push is ignored, since pop_back on an empty vector is undefined.
        if (!clipStack.empty()) clipStack.pop_back();
    }

    std::vector<Draw> draws;
    std::vector<engine::Rect> clipStack;
};

}  // namespace testing_support
