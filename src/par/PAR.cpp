// Work spread over threads (see PAR.h).
#include "PAR.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrolin::par {

unsigned machine_threads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

unsigned resolve_threads(unsigned requested) {
    const unsigned n = requested == 0 ? machine_threads() : requested;
    return std::min(n, MAX_THREADS);
}

void parallel_for(size_t n, unsigned threads, const std::function<void(size_t i)> &body) {
    // With n = 0 this gives 0 workers, so the serial branch below runs no body and returns. With n
    // = 3 and threads = 8 it gives 3: two started threads plus the caller.
    const size_t workers = std::min<size_t>(threads, n);
    if (workers <= 1) {
        for (size_t i = 0; i < n; ++i) body(i);
        return;
    }
    std::mutex m;
    size_t next = 0;
    bool stop = false;
    std::exception_ptr failure;
    auto work = [&] {
        for (;;) {
            size_t i;
            {
                // The lock covers only the hand-out of an index. It is released before body runs,
                // otherwise the bodies would run one after another.
                std::lock_guard<std::mutex> lock(m);
                if (stop || next >= n) return;
                i = next++;
            }
            try {
                body(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m);
                if (!failure) failure = std::current_exception();
                stop = true;
                return;
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(workers - 1);
    for (size_t k = 1; k < workers; ++k) pool.emplace_back(work);
    work();  // the calling thread is one of the workers
    for (std::thread &t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

size_t ordered_run(size_t n, unsigned threads, size_t slots,
                   const std::function<void(size_t i, size_t slot)> &compute,
                   const std::function<bool(size_t i, size_t slot)> &write) {
    // Keeps i % slots below from dividing by zero.
    if (slots == 0) slots = 1;
    if (threads <= 1 || n <= 1) {
        for (size_t i = 0; i < n; ++i) {
            compute(i, i % slots);
            if (!write(i, i % slots)) return i;
        }
        return n;
    }

    // Shared between the writer and the workers, under m: the next item to start, the items
    // written so far, whether the run stops, and for each slot whether its item is done and
    // the exception its compute threw.
    std::mutex m;
    std::condition_variable done_cv;   // an item was done: the writer may go on
    std::condition_variable space_cv;  // a slot was freed or the run stops: workers may go on
    size_t next = 0;
    size_t written = 0;
    bool stop = false;
    std::vector<char> done(slots, 0);
    std::vector<std::exception_ptr> thrown(slots);

    auto work = [&] {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            // An item may start only once the previous user of its slot has been written. With
            // slots = 4 and written = 2, items up to 5 may start; item 6 would share slot 2 with
            // item 2, which is still unwritten.
            space_cv.wait(lock, [&] { return stop || next >= n || next < written + slots; });
            if (stop || next >= n) return;
            const size_t i = next++;
            const size_t slot = i % slots;
            lock.unlock();
            std::exception_ptr e;
            try {
                compute(i, slot);
            } catch (...) {
                // The exception is only stored, without setting stop, so the writer meets it in
                // item order, after writing the earlier items.
                e = std::current_exception();
            }
            lock.lock();
            thrown[slot] = e;
            done[slot] = 1;
            // One wake-up is enough, since only the calling thread waits on done_cv.
            done_cv.notify_one();
        }
    };

    const size_t workers = std::min<size_t>(threads, n);
    std::vector<std::thread> pool;
    pool.reserve(workers);
    auto stop_and_join = [&] {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        space_cv.notify_all();
        for (std::thread &t : pool) t.join();
        pool.clear();
    };
    try {
        for (size_t k = 0; k < workers; ++k) pool.emplace_back(work);
    } catch (...) {
        // Threads already started must be joined before the exception leaves, because destroying a
        // joinable std::thread ends the program.
        stop_and_join();
        throw;
    }

    size_t count = 0;
    std::exception_ptr failure;
    for (size_t i = 0; i < n; ++i) {
        const size_t slot = i % slots;
        {
            std::unique_lock<std::mutex> lock(m);
            done_cv.wait(lock, [&] { return done[slot] != 0; });
            failure = thrown[slot];
        }
        if (failure) break;
        bool ok = false;
        try {
            ok = write(i, slot);
        } catch (...) {
            failure = std::current_exception();
        }
        // A write that threw also leaves ok false, so both cases stop here; failure tells them
        // apart after the join.
        if (!ok) break;
        ++count;
        {
            std::lock_guard<std::mutex> lock(m);
            // Cleared under the same lock that raises written. If the slot were opened first, item
            // i + slots could finish and have its done mark erased, leaving the writer waiting
            // forever.
            done[slot] = 0;
            written = i + 1;
        }
        space_cv.notify_all();
    }
    // The workers use this call's locals by reference, so they must all have ended before it
    // returns or throws.
    stop_and_join();
    if (failure) std::rethrow_exception(failure);
    return count;
}

}  // namespace tavrolin::par
