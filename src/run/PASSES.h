// The two passes over the comets, computed on worker threads. Each comet's ephemeris section
// and encounter rows depend only on its own elements, the dates of the run and the Sun of
// each date, so a worker computes a comet whole into buffers of its own, and the main thread
// writes the buffers to the report in file order as they are done. The report, standard
// output and standard error are those of the serial run, for any number of threads.
//
// Which state is whose while the workers run:
// - per comet, each thread its own (thread_local): the globals of the current comet (see
//   TAVROLIN.h), CURRENTCOMET, the comet's kept positions (POSSTORE.h) and its streams into
//   its buffers (COMETBUFFER.h); a comet's buffers are written by its worker only, and read
//   by the main thread only after the worker is done with them (par::ordered_run);
// - shared and only read: the answers (TMPDATE, NOINTERVALS, DJD, FOV), the kept records of
//   COMET.DAT, the dates and the Sun of each row (filled before the workers start), the
//   catalogue NSOBJS and its declination order;
// - the main thread's alone: the report file, standard error, the record counters of the
//   element file's messages, OUTPUTFAILED and the once-only messages' flags.
// A comet's work writes the row limit of its own comet only (LIMITROWS).
#pragma once

// The ephemeris pass over the kept records of COMET.DAT, then, when FOV > 0 and every write
// succeeded, the encounter section's heading and the encounter pass. Writes the report (OFP of
// the main thread), standard output (the encounter pass's line) and standard error (the
// element file's messages before each comet, the comets' own messages) as the serial passes
// do; a failed write stops the workers, and standard error then ends as the serial run's
// does at that point.
//   threads  worker threads (0: one a core; 1: every comet computed on the calling thread,
//            each still through its buffers, so that one code serves every count)
// Called once the records are loaded (LOADELEMENTS) and the report is open.
// Reads: TMPDATE, NOINTERVALS, DJD, FOV, NSOBJS, NSCOUNT, the kept records, OUTPUTFAILED.
// Writes: OFP (the report), standard output, standard error, the per-comet globals of every
// thread, the record counters, the row limits, the row dates, the Sun store, the position
// store, the declination index, the report's state, the date warning.
void RUNPASSES(unsigned threads);
