// Work spread over threads: the machine's thread count, a loop over independent items, and
// an ordered pipeline whose results reach one writer in input order while later items are
// still being computed. Standard library threads only; no state outlives a call.
#pragma once

#include <cstddef>
#include <functional>

namespace tavrolin::par {

// The most threads a run may ask for (--threads, TAVROLIN_THREADS).
constexpr unsigned MAX_THREADS = 1024;

// The number of hardware threads of the machine (std::thread::hardware_concurrency), at
// least 1 when the library cannot tell.
unsigned machine_threads();

// The threads to use for a request.
//   requested  0 for "as many as the machine has", else the number wanted
// Returns requested, or machine_threads() for 0, never more than MAX_THREADS.
unsigned resolve_threads(unsigned requested);

// Calls body(i) once for every i of 0 .. n-1, on up to `threads` threads, in no set order.
//   n        the number of items
//   threads  threads to use; 0 or 1: every call on the calling thread, in order, no thread
//            started; never more threads than items
//   body     called concurrently for different i: it may write only what belongs to item i
//            and read only what no one writes during the call
// Returns once every call has returned. Notes:
// 1. Items are handed out one at a time from a shared counter, so uneven items balance.
// 2. When a call throws, no further item starts, and the first exception (in the order the
//    threads caught them) is rethrown on the calling thread once all threads have stopped.
void parallel_for(size_t n, unsigned threads, const std::function<void(size_t i)> &body);

// Computes items 0 .. n-1 on worker threads and hands each result to one writer, in item
// order, as soon as it and all earlier items are done, so that writing overlaps computing.
//   n        the number of items
//   threads  threads computing; 0 or 1: compute(i) then write(i) for each i in turn on the
//            calling thread, no thread started (the serial run, exactly)
//   slots    the results that may exist at once (at least 1; the caller owns slots 0 ..
//            slots-1); item i uses slot i % slots, so at most `slots` items are computed
//            ahead of the writer and memory stays bounded
//   compute(i, slot)  computes item i into the caller's slot; called on a worker thread,
//            concurrently for different items; it may write only that slot (and state of its
//            own thread) and read only what no one writes during the run
//   write(i, slot)    called on the calling thread, for i = 0, 1, 2, ... in order, after
//            compute(i, slot) has returned; returns false to stop the run
// Returns the number of items written with true: n when every write succeeded.
// Notes:
// 1. Everything compute(i) wrote is visible to write(i); everything write(i) did is visible
//    to the compute that next reuses its slot (item i + slots).
// 2. After a write returns false no further item starts and write is not called again; the
//    items being computed at that moment finish and are dropped. Only items below
//    (stopping item) + slots can have been computed.
// 3. An exception from compute(i) stops the run as a failed write would, after the writes
//    of items 0 .. i-1; it is rethrown on the calling thread once every worker has stopped.
//    An exception from write stops the run the same way.
size_t ordered_run(size_t n, unsigned threads, size_t slots,
                   const std::function<void(size_t i, size_t slot)> &compute,
                   const std::function<bool(size_t i, size_t slot)> &write);

}  // namespace tavrolin::par
