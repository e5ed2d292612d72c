// Node storage: slots of one size come lowest address first, so a scene built
// again after a teardown is laid out in the order it is built.
#include "engine/nodes/NodeStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nodes/Node.h"

using namespace engine;

namespace {
// A size no engine class uses, so that other tests' nodes do not share its slabs.
struct Block {
    alignas(16) char bytes[1008];
};
}  // namespace

TEST(NodeStorage, FreedSlotsAreReusedLowestAddressFirst) {
    NodeAllocator<Block> allocator;
    std::vector<Block*> first;
    for (int i = 0; i < 120; ++i) first.push_back(allocator.allocate(1));  // two slabs, both kept as spares
    for (Block* b : first) EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    std::vector<Block*> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a slot was handed out twice";

    // Torn down in a scattered order, built again: ascending addresses, in the slabs already held.
    for (size_t i = 0; i < first.size(); i += 2) allocator.deallocate(first[i], 1);
    for (size_t i = 1; i < first.size(); i += 2) allocator.deallocate(first[i], 1);
    std::vector<Block*> again;
    for (int i = 0; i < 120; ++i) again.push_back(allocator.allocate(1));
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end()));
    EXPECT_EQ(std::adjacent_find(again.begin(), again.end()), again.end());
    EXPECT_GE(again.front(), sorted.front());
    EXPECT_LE(again.back(), sorted.back());
    for (Block* b : again) allocator.deallocate(b, 1);
}

TEST(NodeStorage, EmptySlabsAreReturnedBeyondAFewSpares) {
    NodeAllocator<Block> allocator;
    const size_t before = node_storage::slabCount();
    std::vector<Block*> blocks;
    for (int i = 0; i < 1000; ++i) blocks.push_back(allocator.allocate(1));
    EXPECT_GT(node_storage::slabCount(), before + 5);
    for (Block* b : blocks) allocator.deallocate(b, 1);
    EXPECT_LE(node_storage::slabCount(), before + 2);
}

TEST(NodeStorage, ArenasAreGivenBackOnceEmptyExceptTheLastWithRoom) {
    NodeAllocator<Block> allocator;
    const size_t before = node_storage::arenaCount();
    std::vector<Block*> blocks;
    for (int i = 0; i < 6000; ++i) blocks.push_back(allocator.allocate(1));  // about three arenas
    EXPECT_GE(node_storage::arenaCount(), before + 2);
    for (Block* b : blocks) b->bytes[0] = b->bytes[sizeof b->bytes - 1] = 1;  // every slot is usable memory
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(std::unique(blocks.begin(), blocks.end()), blocks.end()) << "a slot was handed out twice";
    for (Block* b : blocks) allocator.deallocate(b, 1);
    EXPECT_LE(node_storage::arenaCount(), before + 1);
    Block* again = allocator.allocate(1);  // the storage still works after giving arenas back
    again->bytes[0] = 1;
    allocator.deallocate(again, 1);
}

TEST(NodeStorage, LargeBlocksComeFromTheHeapAndNodesLiveInSlots) {
    NodeAllocator<char> bytes;
    char* big = bytes.allocate(node_storage::kMaxSlotBytes + 1);
    big[0] = big[node_storage::kMaxSlotBytes] = 1;  // usable end to end
    bytes.deallocate(big, node_storage::kMaxSlotBytes + 1);

    auto a = Node::create();
    auto b = Node::create();
    EXPECT_LT(std::abs(reinterpret_cast<char*>(b.get()) - reinterpret_cast<char*>(a.get())), 64 * 1024)
        << "nodes made together lie together";
    for (const Node* n : {a.get(), b.get()})
        EXPECT_EQ(reinterpret_cast<uintptr_t>(n) % 64, 0u) << "a node starts on a cache line";
    NodeAllocator<char> lines;
    for (size_t size : {64u, 192u, 256u}) {
        char* block = lines.allocate(size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u) << size;
        lines.deallocate(block, size);
    }
    std::weak_ptr<Node> weak = a;
    a.reset();
    EXPECT_TRUE(weak.expired());
}
