// Memory for the engine's game objects and components. Blocks of one size class are cut from
// slabs of 64 KB, so that objects made together lie together and a frame's walk over thousands
// of them reads memory nearly in order, where the general heap scatters them between every other
// allocation of the game. A freed block is reused by its size class; slabs are kept for the
// process (their high-water mark is a scene's peak). Builds with the address sanitizer use the
// general heap, so that a use after free is still caught there.
#pragma once

#include <cstddef>

namespace engine::slab {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

}  // namespace engine::slab
