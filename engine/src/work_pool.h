// Threads kept for the engine's page-sized passes, so a pass pays for waking
// a thread rather than starting one, and a helper that is late (the other
// core busy) holds nothing up: the work is cut into many chunks, the calling
// thread takes chunks too, and it finishes alone whatever no helper claimed.
#pragma once

#include <cstdint>

namespace rv {

// Calls work(context, i) once for every i in [0, count), on the calling
// thread and on the pool's threads, and returns when every call has
// returned. Calls for different i may run at the same time, in any order;
// each must touch only what its own i owns. With one chunk, one processor,
// or no thread to be had (memory refused), every call runs on the calling
// thread. Never throws.
void RunChunks(int64_t count, void (*work)(void* context, int64_t i), void* context);

// The same with any callable taking the chunk index.
template <class F>
void RunChunks(int64_t count, F& work) {
    RunChunks(
        count, [](void* c, int64_t i) { (*static_cast<F*>(c))(i); }, &work);
}

}  // namespace rv
