#pragma once
// Work items made on several threads and handed on in their order: item i is made by make(i) on
// any of the workers, and put(result) sees the results in the order 0, 1, 2, ... on the calling
// thread. At most `window` items are made ahead of the one put next, so memory stays bounded
// however long the list is, and no worker runs far ahead of a slow consumer.
//
// An exception from make(i) is rethrown on the calling thread when item i's turn comes; one from
// put() stops the workers. Either way every worker has ended before RunInOrder returns or throws.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kestro {

template <class Result, class Make, class Put>
void RunInOrder(std::size_t count, unsigned threads, std::size_t window, Make&& make, Put&& put) {
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            put(make(i));
        return;
    }
    if (window < threads) window = threads;
    struct Slot {
        std::optional<Result> result;
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Slot> ring(window);
    std::mutex m;
    std::condition_variable madeOne, tookOne;
    std::size_t next = 0;  // the next item a worker takes
    std::size_t taken = 0; // items put so far
    bool stop = false;

    auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(m);
                tookOne.wait(lock, [&] { return stop || next >= count || next < taken + window; });
                if (stop || next >= count) return;
                i = next++;
            }
            Slot made;
            try {
                made.result.emplace(make(i));
            } catch (...) {
                made.error = std::current_exception();
            }
            made.done = true;
            {
                std::lock_guard lock(m);
                ring[i % window] = std::move(made);
            }
            madeOne.notify_one();
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(threads);
    auto finish = [&] {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        tookOne.notify_all();
        for (auto& t : pool)
            t.join();
    };
    try {
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(worker);
        for (std::size_t i = 0; i < count; ++i) {
            Slot slot;
            {
                std::unique_lock lock(m);
                madeOne.wait(lock, [&] { return ring[i % window].done; });
                slot = std::move(ring[i % window]);
                ring[i % window] = Slot{};
                ++taken;
            }
            tookOne.notify_all();
            if (slot.error) std::rethrow_exception(slot.error);
            put(std::move(*slot.result));
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace kestro
