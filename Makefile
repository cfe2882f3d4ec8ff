# Quick start: `make report` formats the bundled example, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all build report test test-sanitize asan test-thread bench bench-micro memory fuzz \
	early-listings format clean

all: build

$(BUILD)/CMakeCache.txt:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >&2

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# Builds only the library and the program, its messages on standard error, so that standard
# output holds the report alone.
report: $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j$(JOBS) --target qv-report >&2
	@./$(BUILD)/qv-report examples/demo-report.xml

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=address,undefined"
asan: test-sanitize

# Under ThreadSanitizer: formatters on four threads at once, and the parser's own two threads
# (every parser test runs on one thread and on two); builds only what those tests need.
test-thread:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread
	cmake --build build-tsan -j$(JOBS) --target thread_tests platform_tests
	TSAN_OPTIONS=halt_on_error=1 ./build-tsan/tests/threads/thread_tests
	TSAN_OPTIONS=halt_on_error=1 ./build-tsan/tests/platform/platform_tests

# Throughput and peak memory of qv-report on generated 100 MiB and 1 GiB reports, against the
# libxml2 floor (BENCH_FLAGS, e.g. "--sizes 100M --single-section", passed to bench/run).
BENCH_FLAGS ?=
bench:
	JOBS=$(JOBS) bench/run $(BENCH_FLAGS)

# Google Benchmark micro-benchmarks of the layers and hot paths.
bench-micro:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON
	cmake --build build-bench -j$(JOBS)
	./build-bench/bench/qv_bench

# Peak resident size formatting a generated 1 GiB report (MEMORY_SIZE to change it).
MEMORY_SIZE ?= 1G
memory:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON
	cmake --build build-bench -j$(JOBS)
	bench/measure-memory.sh $(MEMORY_SIZE) build-bench

# Coverage-guided fuzzing of the whole transform with libFuzzer (clang) for FUZZ_SECONDS; new
# inputs that reach new code are merged into fuzz/corpus.
FUZZ_SECONDS ?= 300
fuzz: early-listings
	fuzz/run $(FUZZ_SECONDS)

# Path listings formatted as they complete against whole sections formatted at their end, over
# EARLY_LISTINGS_SEEDS generated reports (a test run formats three).
EARLY_LISTINGS_SEEDS ?= 200
early-listings: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target early_listings_tests
	QV_EARLY_LISTINGS_SEEDS=$(EARLY_LISTINGS_SEEDS) ./$(BUILD)/tests/transform/early_listings_tests \
	  --gtest_filter='*Generated*'

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
