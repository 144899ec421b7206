#pragma once
// Memory for the small objects a table in play makes and lets go again at
// every move (actions, the pictures of texts): blocks of up to 256 bytes are
// kept in free lists by size, per thread, and given to the next object of
// their size, so that a game in steady play asks the heap for none. A block
// let go on another thread than the one that made it joins that thread's
// lists; a thread's blocks are freed when it ends. A sanitizer build keeps
// no blocks, so that it still sees every object's life.
#include <cstddef>

namespace engine::block_pool {

void* take(std::size_t size);
void give(void* block, std::size_t size);

}  // namespace engine::block_pool
