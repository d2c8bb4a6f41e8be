# Front door for the two set-up commands of the README, plus developer targets.
BUILD   ?= build
JOBS    ?= $(shell nproc)
# Clang, for its precompiled headers (cmake/SwHelpers.cmake says why GCC builds go without).
GEN     := -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# Compiler results are shared between clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps configure build test format-check format run bench bench-build fuzz asan clean

deps:
	@bash scripts/install-deps.sh

# Once configured, ninja runs cmake again itself when a CMakeLists.txt or a source glob
# changes; configuring every time made each build rescan every target's moc inputs (20 s).
configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) $(GEN) -DSW_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Fails on a source file clang-format would change; `make format` fixes them.
format-check: deps
	@bash scripts/check-format.sh

format: deps
	@bash scripts/check-format.sh --fix

run: build
	@$(BUILD)/sleevewright

# Benchmarks: bench/ in the (optimised) build tree, outside its `all`; results on stdout.
bench: bench-build
	@$(BUILD)/bench/sw_benchmarks

# Compiles the benchmarks without running them (.ci/run), over the libraries the build made.
# A tree configured before they were part of it is configured with them once.
bench-build: configure
	@grep -qx 'SW_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DSW_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target sw_benchmarks

# libFuzzer targets under AddressSanitizer/UBSan (clang; any finding stops the run). Builds the
# fuzzers only (build-fuzz/fuzz/fuzz_<name>); run one on its seeds, new inputs going to a scratch folder:
#   build-fuzz/fuzz/fuzz_<name> -max_total_time=60 [-dict=fuzz/<name>.dict] /tmp/new fuzz/corpus/<name>
# A finding's reproducer goes to fuzz/corpus/<name>/, its fault to a test under tests/.
fuzz: deps
	@CXX=clang++ CC=clang cmake -S . -B build-fuzz $(GEN) -DSW_FUZZ=ON -DSW_TESTS=OFF >/dev/null
	@ASAN_OPTIONS=detect_leaks=0 cmake --build build-fuzz -j $(JOBS) --target fuzzers

# The whole test suite under AddressSanitizer/UBSan; a UBSan finding fails its test. The
# build-time generators run without leak checks; the tests with the system libraries' leaks suppressed.
asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON >/dev/null
	@ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan -j $(JOBS)
	@cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp QT_QPA_PLATFORM=offscreen \
		ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) build-bench build-fuzz build-asan
