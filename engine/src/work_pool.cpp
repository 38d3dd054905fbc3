#include "work_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace rv {
namespace {

// One call of RunChunks, on its caller's stack. Helpers find it through the
// pool's list; the caller takes it off the list and waits until no helper
// still works on it before returning, so none touches it afterwards.
struct Job {
    int64_t count;
    void (*work)(void*, int64_t);
    void* context;
    std::atomic<int64_t> next{0};
    int helpers = 0;  // helpers inside run(); guarded by the pool's mutex

    // Claims and runs chunks until none is left.
    void run() {
        for (int64_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed))
            work(context, i);
    }
    bool exhausted() const { return next.load(std::memory_order_relaxed) >= count; }
};

class Pool {
public:
    // The helpers are started once and live as long as the process (the
    // pool is never destroyed: a helper may still wait in it at exit). When
    // memory or threads are refused, the call runs alone and a later call
    // tries again, so a passing shortage does not leave the engine on one
    // thread for good.
    static Pool* instance() {
        static std::atomic<Pool*> made{nullptr};
        static std::mutex making;
        if (Pool* p = made.load(std::memory_order_acquire)) return p;
        std::lock_guard<std::mutex> lock(making);
        if (Pool* p = made.load(std::memory_order_relaxed)) return p;
        Pool* p = new (std::nothrow) Pool;
        if (p == nullptr) return nullptr;
        p->start();
        if (!p->hasHelpers() && std::thread::hardware_concurrency() > 1) {
            delete p;  // no helper was started, so none refers to it
            return nullptr;
        }
        made.store(p, std::memory_order_release);
        return p;
    }

    bool hasHelpers() const { return started_ > 0; }

    void run(Job& job) {
        bool listed = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            try {
                jobs_.push_back(&job);
                listed = true;
            } catch (...) {
                // No room on the list: the caller does every chunk.
            }
        }
        if (listed) wake_.notify_all();
        job.run();
        if (!listed) return;
        std::unique_lock<std::mutex> lock(mutex_);
        jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
        done_.wait(lock, [&] { return job.helpers == 0; });
    }

private:
    void start() {
        const unsigned processors = std::thread::hardware_concurrency();
        const unsigned helpers = processors > 1 ? processors - 1 : 0;
        try {
            jobs_.reserve(16);
        } catch (...) {
            return;
        }
        for (unsigned i = 0; i < helpers; ++i) {
            try {
                std::thread(&Pool::serve, this).detach();
                ++started_;
            } catch (...) {
                break;
            }
        }
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            const auto open = std::find_if(jobs_.begin(), jobs_.end(),
                                           [](const Job* j) { return !j->exhausted(); });
            if (open == jobs_.end()) {
                wake_.wait(lock);
                continue;
            }
            Job& job = **open;
            ++job.helpers;
            lock.unlock();
            job.run();
            lock.lock();
            if (--job.helpers == 0) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;  // a job was listed
    std::condition_variable done_;  // a helper left a job
    std::vector<Job*> jobs_;
    int started_ = 0;
};

}  // namespace

void RunChunks(int64_t count, void (*work)(void* context, int64_t i), void* context) {
    if (count <= 0) return;
    Job job{count, work, context};
    Pool* pool = count > 1 ? Pool::instance() : nullptr;
    if (pool == nullptr || !pool->hasHelpers()) {
        job.run();
        return;
    }
    pool->run(job);
}

}  // namespace rv
