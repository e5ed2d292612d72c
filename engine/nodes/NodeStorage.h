// Where nodes and what a frame reads of them live in memory. A frame visits
// every node and steps every action, so those made together should lie
// together: NodeAllocator hands out slots from slabs kept apart from the
// general heap (strings and other vectors made between two nodes do not land
// between them), one slab series for each size, lowest free address first, so
// that a scene built after another was torn down is laid out in the order it is
// built again. Nodes, actions (Action's own operator new) and the action lists
// that a frame walks use it.
//
//     auto node = std::allocate_shared<Node>(NodeAllocator<Node>{});
//
// Slots are for blocks up to kMaxSlotBytes; larger ones go to the general heap. A block whose
// size is a multiple of 64 bytes starts on a cache line. Slabs are
// cut from arenas of 2 MB, asked of the system as huge pages where it has them; an arena
// with no slab in use is given back, except the last one with room.
// Safe to use from any thread.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

namespace node_storage {
inline constexpr size_t kMaxSlotBytes = 1024;
/// A block of at least `bytes`, aligned to 16.
void* allocate(size_t bytes);
void deallocate(void* block, size_t bytes) noexcept;
/// Slabs and arenas held now (tests and benchmarks).
size_t slabCount();
size_t arenaCount();
}  // namespace node_storage

template <typename T>
struct NodeAllocator {
    using value_type = T;
    NodeAllocator() = default;
    template <typename U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= 16, "node storage aligns to 16");
        return static_cast<T*>(node_storage::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { node_storage::deallocate(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const NodeAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
