#include "engine/block_pool.h"

#include <array>
#include <new>

namespace engine::block_pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
constexpr std::size_t kGrain = 16;
constexpr std::size_t kSizes = 16;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that it can still be read after the thread's
// end has released its blocks (closed: a block let go then is freed).
struct Lists {
    std::array<FreeBlock*, kSizes> free;
    bool closed;
};
thread_local Lists lists{};

struct Release {
    ~Release() {
        lists.closed = true;
        for (FreeBlock*& head : lists.free)
            while (FreeBlock* b = head) {
                head = b->next;
                ::operator delete(b);
            }
    }
};

// The thread's blocks are freed when it ends: made the first time it keeps one.
void releaseAtTheEnd() {
    static thread_local Release release;
    (void)release;
}

std::size_t sizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}

}  // namespace

void* take(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (!kKeepBlocks || c == 0 || c > kSizes) return ::operator new(size);
    if (!lists.closed) {
        if (FreeBlock* b = lists.free[c - 1]) {
            lists.free[c - 1] = b->next;
            return b;
        }
        releaseAtTheEnd();
    }
    // Always the whole size of its list: it may serve a larger object of it later.
    return ::operator new(c* kGrain);
}

void give(void* block, std::size_t size) {
    if (!block) return;
    const std::size_t c = sizeClass(size);
    if (!kKeepBlocks || c == 0 || c > kSizes || lists.closed) {
        ::operator delete(block);
        return;
    }
    releaseAtTheEnd();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.free[c - 1];
    lists.free[c - 1] = b;
}

}  // namespace engine::block_pool
