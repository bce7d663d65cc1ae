# Two commands for a fresh machine:
#   make run    install what is missing, build, then run tavrolin in a scratch folder that
#               holds the shipped data
#   make test   install what is missing, build, then run every test
# The Debian packages are listed in tools/deps.txt; tools/deps.sh installs the missing ones
# (as root, or through sudo -n) or prints the apt-get line to run. DEPS=no skips the step.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
RUNDIR  ?= $(BUILD)/run

.PHONY: all deps deps-test deps-bench deps-ci build test run install package package-check asan tsan bench fuzz fuzz-ci format format-check tidy clang smoke clean

all: build

DEPS ?= yes
DEPSH = $(if $(filter no,$(DEPS)),@true,sh tools/deps.sh)
deps:
	$(DEPSH) build
deps-test:
	$(DEPSH) build test
deps-bench:
	$(DEPSH) build test bench
deps-ci:
	$(DEPSH) build test ci

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTAVROLIN_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

test: deps-test
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: deps
	$(MAKE) --no-print-directory build
	rm -rf $(RUNDIR) && mkdir -p $(RUNDIR)
	cp data/COMET.DAT data/EARTHTRM.DAT data/MESSIER.DAT $(RUNDIR)/
	cd $(RUNDIR) && $(CURDIR)/$(BUILD)/tavrolin
	@echo "The report is $(RUNDIR)/COMETOUT.TXT"

# The programs, the shipped data, the README and the manual page, under PREFIX.
PREFIX ?= /usr/local
install:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS) --target tavrolin cometels2dat
	cmake --install $(BUILD)

# A Debian package (CPack) in build-package/: prefix /usr, Debian's hardening flags, Depends
# from the programs' shared libraries. package-check runs lintian on it and the programs from
# the unpacked package (tools/check_package.sh).
package: deps-ci
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DTAVROLIN_TESTS=OFF -DTAVROLIN_WERROR=ON \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB
package-check: package
	sh tools/check_package.sh build-package/tavrolin_*.deb

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps-test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVROLIN_SANITIZE=ON -DTAVROLIN_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		ctest --output-on-failure -j $(JOBS)

# The same tests under ThreadSanitizer: the worker threads share no state unguarded. (The
# fuzz replays are left out: they run one input at a time on one thread.)
tsan: deps-test
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DTAVROLIN_TSAN=ON -DTAVROLIN_WERROR=ON
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
		ctest --output-on-failure -j $(JOBS) -LE fuzz

# Speed: micro-benchmarks of one row, then the whole program on every comet of the MPC list
# x 365 days with encounters, on one thread and on every core, its report checked against the
# recorded checksum at several thread counts; then 4x the comets, 10x the days, and PyEphem;
# every MPC comet of that list carried four years with the planets' pull, on one core;
# one comet's ephemeris over a year at 10-minute steps (rows, writers, the program);
# the star file's reading and field queries; the export formats; a magnitude fit of 2,000
# estimates with its light curve (bench/fit.sh).
bench: deps-bench
	@test -f /usr/share/kstars/cometels.json.gz || \
		{ echo "make bench needs the comet list of Debian's kstars-data: apt-get install -y kstars-data"; exit 1; }
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS) --target tavrolin bench_chain bench_run
	build-bench/bench_chain
	bench/bigrun.sh build-bench
	bench/tonight.sh build-bench
	bench/season.sh build-bench
	cmake --build build-bench -j $(JOBS) --target orbit_accuracy
	build-bench/orbit_accuracy speed
	cmake --build build-bench -j $(JOBS) --target bench_ephem
	build-bench/bench_ephem
	bench/ephemyear.sh build-bench
	cmake --build build-bench -j $(JOBS) --target bench_stars
	build-bench/bench_stars
	cmake --build build-bench -j $(JOBS) --target bench_chart
	build-bench/bench_chart
	bench/export.sh build-bench
	bench/fit.sh build-bench

SOURCES = $(shell find src tests tools bench -name '*.cpp' -o -name '*.h')

format:
	clang-format -i $(SOURCES)

# What CI checks: every source as .clang-format wants it.
format-check:
	clang-format --dry-run -Werror $(SOURCES)

# What CI checks too: clang-tidy with the checks .clang-tidy lists, every diagnostic an error.
tidy: deps-test
	cmake -S . -B build-tidy -DCMAKE_BUILD_TYPE=Release
	cmake --build build-tidy -j $(JOBS)
	sh tools/tidy.sh build-tidy

# The tests built and run with clang++ (the build uses GCC by default), warnings as errors.
clang: deps-test
	cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DTAVROLIN_WERROR=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS) -LE fuzz

# Installs into a scratch prefix and runs the installed programs from an empty folder, as a
# user would: the version, tonight and ephem on the installed data, the classic run.
smoke: deps
	sh tools/smoke.sh build-smoke

clean:
	rm -rf $(BUILD) build-asan build-tsan build-bench build-fuzz build-tidy build-package \
		build-clang build-smoke

# libFuzzer harnesses of the file readers, the dialogue, the MPC line reader, the option
# readers and the whole command line (run in-process), under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang). Each runs FUZZTIME seconds on a working copy of its seed
# corpus; a crash input lands in build-fuzz/artifacts/<target>/ and belongs, once mended, in
# tests/fuzz/corpus/<target>/ as a regression case. The harnesses run each input in a private
# folder of their own, so the folders are given as absolute paths.
FUZZTIME    ?= 60
FUZZTARGETS := comet messier earthterms dialogue skydata icq mpcline options commandline
fuzz: deps-ci
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
		-DTAVROLIN_FUZZ=ON -DTAVROLIN_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) $(addprefix --target fuzz_,$(FUZZTARGETS))
	for t in $(FUZZTARGETS); do \
		mkdir -p build-fuzz/corpus/$$t build-fuzz/artifacts/$$t && \
		ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		build-fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZTIME) -timeout=10 \
			-close_fd_mask=3 -artifact_prefix=$(CURDIR)/build-fuzz/artifacts/$$t/ \
			$(CURDIR)/build-fuzz/corpus/$$t $(CURDIR)/tests/fuzz/corpus/$$t || exit 1; \
	done

# CI's short fuzz run: about 135 seconds in all, shared among the harnesses.
fuzz-ci:
	$(MAKE) fuzz FUZZTIME=$(shell expr 135 / $(words $(FUZZTARGETS)))
