// Memory for the engine's game objects and components. Blocks of one size class are cut from
// slabs of 64 KB, so that objects made together lie together and a frame's walk over thousands
// of them reads memory nearly in order, where the general heap scatters them between every other
// allocation of the game. A freed block is reused by its size class; slabs are kept for the
// process (their high-water mark is a scene's peak). Builds with the address sanitizer use the
// general heap, so that a use after free is still caught there.
#pragma once

#include <cstddef>
#include <new>

namespace engine::slab {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;
// For a type aligned past 16 bytes. Up to a cache line it is cut from the slabs too: its size is
// a multiple of its alignment, so every block of its class starts on that alignment (a type
// aligned to a line, a line).
void* Allocate(std::size_t size, std::align_val_t alignment);
void Free(void* block, std::size_t size, std::align_val_t alignment) noexcept;

}  // namespace engine::slab
