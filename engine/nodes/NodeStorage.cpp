#include "engine/nodes/NodeStorage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine::node_storage {
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kCacheLine = 64;
constexpr size_t kClassCount = kMaxSlotBytes / kGranule;
constexpr size_t kSlabBytes = 64 * 1024;  // aligned to its size, so a slot finds its slab by masking
constexpr size_t kSparePerClass = 2;      // empty slabs kept for the next scene
// Slabs are cut from arenas of one huge page: a frame over tens of thousands of nodes then
// walks them through a few TLB entries instead of thousands.
constexpr size_t kArenaBytes = 2 * 1024 * 1024;
constexpr size_t kSlabsPerArena = kArenaBytes / kSlabBytes;

struct Slab {
    size_t slotBytes = 0;
    size_t slotCount = 0;
    size_t used = 0;
    size_t firstSlot = 0;  // bytes from the slab's start to slot 0
    std::array<uint64_t, kSlabBytes / kGranule / 64> taken{};  // one bit a slot
};

struct SizeClass {
    std::vector<Slab*> slabs;  // by address
    size_t firstWithRoom = 0;  // no slab before this one has a free slot
};

struct Arena {
    char* base = nullptr;
    size_t freeFrames = kSlabsPerArena;
};

struct Pool {
    std::mutex mutex;
    std::array<SizeClass, kClassCount> classes;
    size_t slabTotal = 0;
    std::vector<Arena> arenas;       // by address
    std::vector<char*> freeFrames;   // slab-sized frames of the arenas not in use, highest address first
};

Pool& pool() {
    static Pool* instance = new Pool();  // never destroyed: nodes may outlive static destructors
    return *instance;
}

char* mapArena() {
#if defined(__linux__)
    // Twice the size, trimmed to an aligned arena, so that the kernel may back it by one huge page.
    void* mapped = mmap(nullptr, 2 * kArenaBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (start + kArenaBytes - 1) & ~(uintptr_t{kArenaBytes} - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (uintptr_t end = start + 2 * kArenaBytes; end > aligned + kArenaBytes)
        munmap(reinterpret_cast<void*>(aligned + kArenaBytes), end - aligned - kArenaBytes);
    madvise(reinterpret_cast<void*>(aligned), kArenaBytes, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
#else
    void* memory = std::aligned_alloc(kArenaBytes, kArenaBytes);
    if (!memory) throw std::bad_alloc();
    return static_cast<char*>(memory);
#endif
}

void unmapArena(char* base) {
#if defined(__linux__)
    munmap(base, kArenaBytes);
#else
    std::free(base);
#endif
}

Arena& arenaOf(Pool& p, const void* frame) {
    auto base = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(frame) & ~(uintptr_t{kArenaBytes} - 1));
    return *std::lower_bound(p.arenas.begin(), p.arenas.end(), base,
                             [](const Arena& a, const char* b) { return a.base < b; });
}

// The lowest free frame, so that slabs made one after another lie in address order.
char* takeFrame(Pool& p) {
    if (p.freeFrames.empty()) {
        char* base = mapArena();
        p.arenas.insert(std::upper_bound(p.arenas.begin(), p.arenas.end(), base,
                                         [](const char* b, const Arena& a) { return b < a.base; }),
                        Arena{base});
        for (size_t i = 0; i < kSlabsPerArena; ++i) p.freeFrames.push_back(base + i * kSlabBytes);
        std::sort(p.freeFrames.begin(), p.freeFrames.end(), std::greater<>());
    }
    char* frame = p.freeFrames.back();
    p.freeFrames.pop_back();
    --arenaOf(p, frame).freeFrames;
    return frame;
}

// An arena with no slab left goes back to the system, unless it is the only room left.
void giveFrame(Pool& p, char* frame) {
    Arena& arena = arenaOf(p, frame);
    p.freeFrames.insert(std::lower_bound(p.freeFrames.begin(), p.freeFrames.end(), frame, std::greater<>()), frame);
    if (++arena.freeFrames < kSlabsPerArena || p.freeFrames.size() == kSlabsPerArena) return;
    char* base = arena.base;
    std::erase_if(p.freeFrames, [base](char* f) { return f >= base && f < base + kArenaBytes; });
    p.arenas.erase(p.arenas.begin() + (&arena - p.arenas.data()));
    unmapArena(base);
}

Slab* newSlab(Pool& p, size_t slotBytes) {
    auto* slab = new (takeFrame(p)) Slab();
    slab->slotBytes = slotBytes;
    // Slots of whole cache lines start on one, so that what is read together is fetched together.
    const size_t align = slotBytes % kCacheLine == 0 ? kCacheLine : kGranule;
    slab->firstSlot = (sizeof(Slab) + align - 1) / align * align;
    slab->slotCount = (kSlabBytes - slab->firstSlot) / slotBytes;
    return slab;
}

void* takeSlot(Slab& slab) {
    for (size_t word = 0; word * 64 < slab.slotCount; ++word) {
        uint64_t free = ~slab.taken[word];
        if (!free) continue;
        size_t index = word * 64 + static_cast<size_t>(__builtin_ctzll(free));
        if (index >= slab.slotCount) break;
        slab.taken[word] |= uint64_t{1} << (index % 64);
        ++slab.used;
        return reinterpret_cast<char*>(&slab) + slab.firstSlot + index * slab.slotBytes;
    }
    return nullptr;
}

}  // namespace

void* allocate(size_t bytes) {
    if (bytes == 0 || bytes > kMaxSlotBytes) return ::operator new(bytes, std::align_val_t{kGranule});
    const size_t classIndex = (bytes - 1) / kGranule;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    SizeClass& sizeClass = p.classes[classIndex];
    for (size_t i = sizeClass.firstWithRoom; i < sizeClass.slabs.size(); ++i) {
        Slab& slab = *sizeClass.slabs[i];
        if (slab.used == slab.slotCount) continue;
        sizeClass.firstWithRoom = i;
        return takeSlot(slab);
    }
    Slab* slab = newSlab(p, (classIndex + 1) * kGranule);
    auto at = std::upper_bound(sizeClass.slabs.begin(), sizeClass.slabs.end(), slab);
    sizeClass.firstWithRoom = std::min(sizeClass.firstWithRoom, static_cast<size_t>(at - sizeClass.slabs.begin()));
    sizeClass.slabs.insert(at, slab);
    ++p.slabTotal;
    return takeSlot(*slab);
}

void deallocate(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0 || bytes > kMaxSlotBytes) {
        ::operator delete(block, std::align_val_t{kGranule});
        return;
    }
    const size_t classIndex = (bytes - 1) / kGranule;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabBytes} - 1));
    size_t index = (static_cast<size_t>(static_cast<char*>(block) - reinterpret_cast<char*>(slab)) - slab->firstSlot) /
                   slab->slotBytes;
    slab->taken[index / 64] &= ~(uint64_t{1} << (index % 64));
    --slab->used;
    SizeClass& sizeClass = p.classes[classIndex];
    auto it = std::lower_bound(sizeClass.slabs.begin(), sizeClass.slabs.end(), slab);
    size_t position = static_cast<size_t>(it - sizeClass.slabs.begin());
    sizeClass.firstWithRoom = std::min(sizeClass.firstWithRoom, position);
    if (slab->used != 0) return;
    size_t empty = static_cast<size_t>(
        std::count_if(sizeClass.slabs.begin(), sizeClass.slabs.end(), [](const Slab* s) { return s->used == 0; }));
    if (empty <= kSparePerClass) return;
    sizeClass.slabs.erase(it);
    slab->~Slab();
    giveFrame(p, reinterpret_cast<char*>(slab));
    --p.slabTotal;
}

size_t slabCount() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.slabTotal;
}

size_t arenaCount() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.arenas.size();
}

}  // namespace engine::node_storage
