/*
 * Stores vertex floats without a trailing partial vertex: 7 floats at 2 components keep the first
 * 6.
 */
#include "engine/render/VertexBuffer.h"

#include <algorithm>

namespace engine {

void VertexBuffer::upload(const std::vector<float>& data, int components, Usage usage) {
    m_components = std::clamp(components, 1, 4);
    m_data = data;
    m_data.resize(data.size() - data.size() % static_cast<size_t>(m_components));  // whole vertices only
    m_usage = usage;
}

}  // namespace engine
