#include "engine/SlabAllocator.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MM_SLAB_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MM_SLAB_USES_HEAP 1
#endif
#endif

namespace engine::slab {

#if defined(MM_SLAB_USES_HEAP)

void* Allocate(std::size_t size) { return ::operator new(size); }

void Free(void* block, std::size_t) noexcept { ::operator delete(block); }

void* Allocate(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void Free(void* block, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(block, alignment);
}

#else

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::align_val_t kSlabAlignment{64};

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* cursor = nullptr;
    std::byte* end = nullptr;
};

// One per process, behind a lock: engines live on the main thread, but nothing stops a tool or
// a test from making one on another.
struct Slabs {
    std::mutex lock;
    std::array<SizeClass, kLargest / kGrain> classes{};
    std::vector<std::byte*> owned;
};

Slabs& TheSlabs() {
    // Never destroyed: objects of an engine held in a static may be freed after every other
    // static is gone.
    static Slabs* slabs = new Slabs;
    return *slabs;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    Slabs& slabs = TheSlabs();
    const std::size_t index = ClassOf(size);
    const std::size_t blockBytes = (index + 1) * kGrain;
    std::lock_guard<std::mutex> guard(slabs.lock);
    SizeClass& sizeClass = slabs.classes[index];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    if (sizeClass.cursor == nullptr ||
        static_cast<std::size_t>(sizeClass.end - sizeClass.cursor) < blockBytes) {
        // On a cache line, so that blocks of a whole number of lines each start one.
        auto* slab = static_cast<std::byte*>(::operator new(kSlabBytes, kSlabAlignment));
        slabs.owned.push_back(slab);
        sizeClass.cursor = slab;
        sizeClass.end = slab + kSlabBytes;
    }
    void* block = sizeClass.cursor;
    sizeClass.cursor += blockBytes;
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Slabs& slabs = TheSlabs();
    std::lock_guard<std::mutex> guard(slabs.lock);
    SizeClass& sizeClass = slabs.classes[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = sizeClass.free;
    sizeClass.free = freed;
}

namespace {

// Every block of a size class lies a whole number of blocks from its slab's start, which is on
// a line: a block whose size is a multiple of its alignment (up to a line's) is so aligned.
bool FitsTheSlabs(std::size_t size, std::align_val_t alignment) {
    const auto bytes = static_cast<std::size_t>(alignment);
    return size != 0 && size <= kLargest && bytes <= static_cast<std::size_t>(kSlabAlignment) &&
           size % bytes == 0;
}

}  // namespace

void* Allocate(std::size_t size, std::align_val_t alignment) {
    if (!FitsTheSlabs(size, alignment)) {
        return ::operator new(size, alignment);
    }
    return Allocate(size);
}

void Free(void* block, std::size_t size, std::align_val_t alignment) noexcept {
    if (!FitsTheSlabs(size, alignment)) {
        ::operator delete(block, alignment);
        return;
    }
    Free(block, size);
}

#endif

}  // namespace engine::slab
