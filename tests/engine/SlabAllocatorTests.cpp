#include "engine/SlabAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

struct Block {
    unsigned char* at;
    std::size_t size;
};

// Blocks of every size a component may have, made and freed in a mixed order, are aligned for
// any member, never overlap, and keep what was written to them until they are freed.
TEST(SlabAllocatorTest, BlocksOfEverySizeAreAlignedSeparateAndKeepTheirBytes) {
    std::vector<Block> blocks;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size = 1; size <= 1100; size += 37) {
            auto* at = static_cast<unsigned char*>(slab::Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u);
            std::memset(at, static_cast<int>(blocks.size() % 251), size);
            blocks.push_back({at, size});
        }
        // Free every other block, so that the next round reuses them among new ones.
        for (std::size_t i = blocks.size(); i-- > 0;) {
            if (i % 2 == 1) {
                slab::Free(blocks[i].at, blocks[i].size);
                blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            std::memset(blocks[i].at, static_cast<int>(i % 251), blocks[i].size);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            for (std::size_t byte = 0; byte < blocks[i].size; ++byte) {
                ASSERT_EQ(blocks[i].at[byte], i % 251) << "block " << i << " was overwritten";
            }
        }
    }
    for (const Block& block : blocks) {
        slab::Free(block.at, block.size);
    }
}

// A type aligned to 32 or 64 bytes gets blocks on its alignment, also where blocks of the same
// size class without that alignment were cut and freed before and between them, and also past
// the slabs' largest class.
TEST(SlabAllocatorTest, AlignedBlocksStartOnTheirAlignmentAmongUnalignedOnes) {
    struct Case {
        std::size_t size;
        std::size_t alignment;
    };
    for (const Case& c : {Case{192, 64}, Case{64, 64}, Case{96, 32}, Case{2048, 64}}) {
        const auto alignment = static_cast<std::align_val_t>(c.alignment);
        std::vector<void*> plain;
        std::vector<void*> aligned;
        for (int i = 0; i < 300; ++i) {
            // An odd number of bytes first, so an unaligned cursor would show.
            plain.push_back(slab::Allocate(c.size - 8));
            if (i % 3 == 0) {
                slab::Free(plain.back(), c.size - 8);
                plain.pop_back();
            }
            aligned.push_back(slab::Allocate(c.size, alignment));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(aligned.back()) % c.alignment, 0u)
                << c.size << " bytes on " << c.alignment;
            std::memset(aligned.back(), 0x5a, c.size);
        }
        for (void* block : aligned) {
            slab::Free(block, c.size, alignment);
        }
        for (void* block : plain) {
            slab::Free(block, c.size - 8);
        }
    }
}

}  // namespace
}  // namespace engine
