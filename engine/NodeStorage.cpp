/*
 * Serves small blocks from 64 KiB slabs, with a separate slab list for each 16-byte size class,
 * and passes zero-byte and larger requests to the aligned operator new. A block carries no header:
 * deallocate masks its address to find the slab and takes the class from the caller's byte count,
 * which must therefore match the one given to allocate. One mutex covers the slabs and their
 * counters.
 */
#include "engine/NodeStorage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::node_storage {
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClassCount = kMaxSlotBytes / kGranule;
constexpr size_t kSlabBytes = 64 * 1024;  // aligned to its size, so a slot finds its slab by masking
constexpr size_t kSparePerClass = 2;      // empty slabs kept for the next scene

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

struct Pool {
    std::mutex mutex;
    std::array<SizeClass, kClassCount> classes;
    size_t slabTotal = 0;
};

Pool& pool() {
    static Pool* instance = new Pool();  // never destroyed: nodes may outlive static destructors
    return *instance;
}

Slab* newSlab(size_t slotBytes) {
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory) throw std::bad_alloc();
    auto* slab = new (memory) Slab();
    slab->slotBytes = slotBytes;
    // Rounds the header up to a multiple of 16; slot sizes are multiples of 16 too, so every slot
    // is 16-byte aligned. With a 544-byte header (64-bit size_t), 64992 bytes remain: 4062 slots
    // of 16 bytes.
    slab->firstSlot = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;
    slab->slotCount = (kSlabBytes - slab->firstSlot) / slotBytes;
    return slab;
}

void* takeSlot(Slab& slab) {
    for (size_t word = 0; word * 64 < slab.slotCount; ++word) {
        uint64_t free = ~slab.taken[word];
        if (!free) continue;
        size_t index = word * 64 + static_cast<size_t>(__builtin_ctzll(free));
        // Bits past slotCount in the last word are never set, so the first clear bit may name a
        // slot that does not exist.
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
    // 1 to 16 bytes give class 0, 17 to 32 give class 1.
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
    Slab* slab = newSlab((classIndex + 1) * kGranule);
    // Keeps the list sorted by address, which the binary search in deallocate relies on.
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
    // Clears the low 16 bits: a block at 0x52340 belongs to the slab at 0x50000.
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
    // The count includes the slab just emptied, so a third empty one is freed while two stay.
    if (empty <= kSparePerClass) return;
    // firstWithRoom is at most this position by now, so the erase moves no slab that lies before
    // it.
    sizeClass.slabs.erase(it);
    slab->~Slab();
    std::free(slab);
    --p.slabTotal;
}

size_t slabCount() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.slabTotal;
}

}  // namespace engine::node_storage
