// The thread machinery: every item computed once, results written in input order whatever
// the number of threads and slots, the bound on the items computed ahead of the writer, and
// the stop on a failed write or an exception.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "PAR.h"

using tavrolin::par::machine_threads;
using tavrolin::par::MAX_THREADS;
using tavrolin::par::ordered_run;
using tavrolin::par::parallel_for;
using tavrolin::par::resolve_threads;

namespace {

// A result that depends on the item only, with work of uneven length so that items finish
// out of order on several threads.
uint64_t WORK(size_t i) {
    // Unsigned arithmetic wraps by definition, so the value is the same on any thread and can be
    // computed again for comparison.
    uint64_t x = i * 0x9E3779B97F4A7C15ull + 1;
    // The number of rounds jumps between neighbours: none for item 0, 2800 for item 1 (7919 % 23
    // is 7), 5600 for item 2, and at most 8800.
    const int rounds = static_cast<int>((i * 7919) % 23) * 400;
    for (int k = 0; k < rounds; ++k) x ^= (x << 13) ^ (x >> 7) ^ (x << 17);
    // Some items also sleep, which gives other threads a chance to overtake: item 5 for 100
    // microseconds, item 10 for 50, item 15 for none.
    if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50 * (i % 3)));
    return x;
}

struct RunCase {
    size_t n;
    unsigned threads;
    size_t slots;
};

// The edges are no items, more threads or slots than items, a single slot shared by several
// threads, item counts that are no multiple of the slots, and 0 threads, which leaves the choice
// to the library.
const RunCase kRunCases[] = {
    {0, 4, 4},    {1, 4, 4},     {100, 0, 1},  {100, 1, 1},   {100, 2, 1}, {100, 3, 2},
    {100, 8, 16}, {1000, 16, 3}, {5, 64, 100}, {257, 15, 60}, {300, 2, 0},  // 0 slots: 1
};

}  // namespace

TEST(OrderedRun, WritesEveryItemOnceInOrder) {
    for (const RunCase &c : kRunCases) {
        const size_t slots = c.slots == 0 ? 1 : c.slots;
        // One result per slot, with no lock: compute fills it and the writer reads it, so the
        // values are right only if ordered_run does not hand out a slot again before its item is
        // written.
        std::vector<uint64_t> slot(slots);
        std::vector<size_t> order;
        std::vector<uint64_t> values;
        // Counts the items written so far; atomic because compute reads it on other threads. With
        // 3 slots, item 5 uses slot 2 after item 2, so it may start only once written is at least
        // 3; at 2 the test 5 >= 2 + 3 sets the flag.
        std::atomic<size_t> written{0};
        std::atomic<bool> ahead{false};
        const size_t count = ordered_run(
            c.n, c.threads, c.slots,
            [&](size_t i, size_t s) {
                // Item i reuses the slot of item i - slots, which must have been written.
                if (i >= written.load() + slots || s != i % slots) ahead = true;
                slot[s] = WORK(i);
            },
            [&](size_t i, size_t s) {
                order.push_back(i);
                values.push_back(slot[s]);
                // Raised last, after the slot has been read. Raised earlier, it would let an item
                // that reuses the slot too soon go unnoticed.
                written = i + 1;
                return true;
            });
        SCOPED_TRACE("n " + std::to_string(c.n) + " threads " + std::to_string(c.threads) +
                     " slots " + std::to_string(c.slots));
        EXPECT_EQ(count, c.n);
        EXPECT_FALSE(ahead.load());
        ASSERT_EQ(order.size(), c.n);
        for (size_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(order[i], i);
            // Computes the item again, which shows up a slot that was overwritten before its value
            // was copied.
            EXPECT_EQ(values[i], WORK(i));
        }
    }
}

TEST(OrderedRun, FailedWriteStopsTheRun) {
    struct StopCase {
        unsigned threads;
        size_t slots, stopat;
    };
    const StopCase cases[] = {{1, 1, 0}, {1, 4, 7}, {2, 1, 7}, {4, 4, 7}, {8, 16, 50}, {8, 3, 199}};
    const size_t n = 200;
    for (const StopCase &c : cases) {
        // Built at its full size because atomics cannot be copied or moved; the counters start at
        // zero.
        std::vector<std::atomic<int>> computed(n);
        std::vector<size_t> order;
        const size_t count = ordered_run(
            n, c.threads, c.slots, [&](size_t i, size_t) { ++computed[i]; },
            [&](size_t i, size_t) {
                order.push_back(i);
                return i != c.stopat;
            });
        SCOPED_TRACE("threads " + std::to_string(c.threads) + " slots " + std::to_string(c.slots) +
                     " stop at " + std::to_string(c.stopat));
        // The count covers successful writes only. A stop at item 7 returns 7, although the writer
        // was called eight times, for items 0 to 7.
        EXPECT_EQ(count, c.stopat);
        ASSERT_EQ(order.size(), c.stopat + 1);  // the failing write is the last
        for (size_t i = 0; i <= c.stopat; ++i) EXPECT_EQ(order[i], i);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_LE(computed[i].load(), 1) << "item " << i;
            // Nothing beyond the slots ahead of the failing write was computed; with one
            // thread nothing after it at all.
            const size_t limit = c.threads <= 1 ? c.stopat + 1 : c.stopat + c.slots;
            // With 4 slots and a stop at 7, item 11 would need the slot of item 7, which was never
            // written successfully, so nothing from 11 on may run. Items 8 to 10 may or may not
            // have been computed, hence only the upper bound of one on them.
            if (i >= limit) {
                EXPECT_EQ(computed[i].load(), 0) << "item " << i;
            }
            if (i <= c.stopat) {
                EXPECT_EQ(computed[i].load(), 1) << "item " << i;
            }
        }
    }
}

TEST(OrderedRun, ExceptionsReachTheCaller) {
    for (unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        std::vector<size_t> order;
        EXPECT_THROW(ordered_run(
                         100, threads, 8,
                         [&](size_t i, size_t) {
                             if (i == 37) throw std::runtime_error("item 37");
                         },
                         [&](size_t i, size_t) {
                             order.push_back(i);
                             return true;
                         }),
                     std::runtime_error);
        // Other threads may already be past item 37 when it throws, yet items 0 to 36 must still
        // be written, in order, before the exception reaches the caller.
        ASSERT_EQ(order.size(), 37u);  // every item before the one that threw
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);

        size_t writes = 0;
        EXPECT_THROW(ordered_run(
                         100, threads, 8, [](size_t, size_t) {},
                         [&](size_t i, size_t) -> bool {
                             ++writes;
                             if (i == 11) throw std::logic_error("write 11");
                             return true;
                         }),
                     std::logic_error);
        // The counter is raised before the throw, so items 0 to 11 make 12. A higher count would
        // mean that writing went on after the exception.
        EXPECT_EQ(writes, 12u);
    }
}

TEST(ParallelFor, EveryItemOnce) {
    const struct {
        size_t n;
        unsigned threads;
    } cases[] = {{0, 4}, {1, 4}, {1000, 0}, {1000, 1}, {1000, 3}, {1000, 8}, {7, 64}};
    // Covers no items at all, where the function must not be called, and 64 threads for 7 items,
    // where most threads find nothing to do.
    for (const auto &c : cases) {
        std::vector<std::atomic<int>> hits(c.n);
        std::vector<uint64_t> out(c.n);
        parallel_for(c.n, c.threads, [&](size_t i) {
            // The counters are atomic so that an item wrongly given to two threads is counted
            // twice rather than lost in a race.
            ++hits[i];
            out[i] = WORK(i);
        });
        for (size_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(hits[i].load(), 1) << "n " << c.n << " threads " << c.threads;
            EXPECT_EQ(out[i], WORK(i));
        }
    }
}

TEST(ParallelFor, ExceptionReachesTheCaller) {
    for (unsigned threads : {1u, 4u}) {
        std::atomic<size_t> calls{0};
        EXPECT_THROW(parallel_for(1000, threads,
                                  [&](size_t i) {
                                      ++calls;
                                      if (i == 3) throw std::runtime_error("3");
                                  }),
                     std::runtime_error);
        // On one thread nothing is called after the item that threw.
        if (threads == 1) {
            // Items 0 to 3 make four calls. With more threads others may be running when item 3
            // throws, so no number is expected there.
            EXPECT_EQ(calls.load(), 4u);
        }
    }
}

TEST(Threads, Resolve) {
    EXPECT_GE(machine_threads(), 1u);
    // Zero asks for the machine's own count, which is still capped at MAX_THREADS.
    EXPECT_EQ(resolve_threads(0), std::min(machine_threads(), MAX_THREADS));
    EXPECT_EQ(resolve_threads(1), 1u);
    // An explicit number is kept even on a machine with fewer cores; only the cap can lower it.
    EXPECT_EQ(resolve_threads(5), 5u);
    EXPECT_EQ(resolve_threads(MAX_THREADS), MAX_THREADS);
    EXPECT_EQ(resolve_threads(5000), MAX_THREADS);
}
