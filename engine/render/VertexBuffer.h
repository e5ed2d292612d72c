// A buffer of float vertex attributes (two floats a vertex for a position or a
// texture coordinate), filled by the node that draws from it. The backends
// draw from the vertices a node builds out of its buffers.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class VertexBuffer {
public:
    enum class Usage { Static, Dynamic };

    /// Replaces the contents: `data` holds `components` floats a vertex (1..4).
    void upload(const std::vector<float>& data, int components, Usage usage = Usage::Static);
    [[nodiscard]] const std::vector<float>& data() const { return m_data; }
    [[nodiscard]] int components() const { return m_components; }
    [[nodiscard]] size_t vertexCount() const { return m_components > 0 ? m_data.size() / static_cast<size_t>(m_components) : 0; }
    [[nodiscard]] Usage usage() const { return m_usage; }

private:
    std::vector<float> m_data;
    int m_components = 2;
    Usage m_usage = Usage::Static;
};

}  // namespace engine
