# Quick start: `make report` formats the bundled example, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=

.PHONY: all build report test asan bench bench-micro memory fuzz format clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

report: build
	./$(BUILD)/qv-report examples/demo-report.xml

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=address,undefined"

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

# Coverage-guided fuzzing of the whole transform with libFuzzer (clang); FUZZ_SECONDS per run.
FUZZ_SECONDS ?= 300
fuzz:
	CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQV_BUILD_TESTS=OFF -DQV_BUILD_FUZZ=ON
	cmake --build build-fuzz -j$(JOBS)
	mkdir -p fuzz/corpus-work
	./build-fuzz/fuzz/qv_fuzz_report -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	    -dict=fuzz/report.dict fuzz/corpus-work fuzz/corpus examples

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-bench build-fuzz
