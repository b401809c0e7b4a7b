# The two commands: `make run` and `make test`. Everything else is for developers.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# Tests make and sync many small files: keep their temporary folders in memory where possible.
TEST_TMP   := $(shell [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo /tmp)

.PHONY: all deps build asan run test test-fast bench fuzz fuzz-check soak install clean

all: build

deps:
	@scripts/install-deps

# Configuring again each time is cheap and keeps the list of tests in step with the tree.
build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKELP_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@mkdir -p contest
	@[ -f contest/Texts.lst ] || cp data/Texts.lst contest/ 2>/dev/null || true
	@cd contest && ../$(BUILD)/kelp

# The layer check, then unit, scenario and real-terminal tests, in the normal and in the
# sanitizer build; then the fuzz targets, built and run a few seconds each.
test: build asan
	@scripts/check-layers
	@cd $(BUILD) && TMPDIR=$(TEST_TMP) ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && TMPDIR=$(TEST_TMP) ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-check

# The normal build only: for quick rounds while developing.
test-fast: build
	@scripts/check-layers
	@cd $(BUILD) && TMPDIR=$(TEST_TMP) ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@scripts/run-bench $(BUILD)

# Each fuzz target for FUZZ_SECONDS seconds; findings land in build-fuzz/findings/.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DKELP_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The fuzz build as `make test` checks it: every target built and run FUZZ_CHECK_SECONDS seconds.
FUZZ_CHECK_SECONDS ?= 5
fuzz-check: deps
	@cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DKELP_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_CHECK_SECONDS)

# Crash injection, long: the program killed SOAK_KILLS times at random moments and checked
# after each restart. The seed is printed; SEED=n make soak replays a run.
SOAK_KILLS ?= 200
soak: build
	@TMPDIR=$(TEST_TMP) bash tests/robustness/crash.sh $(BUILD)/kelp $(SOAK_KILLS)

# The station under faults: four positions, three servers, SOAK_FAULTS faults (SEED=n replays).
SOAK_FAULTS ?= 1000
.PHONY: soak-station
soak-station: build
	@TMPDIR=$(TEST_TMP) bash tests/robustness/station_soak.sh $(BUILD)/kelp $(SOAK_FAULTS)

PREFIX ?= /usr/local
install: build
	@install -D -m 755 $(BUILD)/kelp $(DESTDIR)$(PREFIX)/bin/kelp

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
