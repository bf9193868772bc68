# The two set-up commands of the README, and the rest of the developer's loop.
#   make run     install what is missing, configure, build, start Quovelle
#   make test    install what is missing, build, run the whole suite headless
#                (a normal build, then the AddressSanitizer/UBSan build)
#   make bench   build and run the benchmarks

JOBS ?= $(shell nproc)
GENERATOR := -G Ninja
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps build run test test-release test-asan bench fuzz clean

all: build

deps:
	@tools/install-deps

build/build.ninja:
	cmake -S . -B build $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	./build/src/app/quovelle

test: test-release test-asan

# The benchmarks are compiled with the suite (not run), so a change that
# breaks one shows at once rather than at the next measurement.
test-release: build
	cmake -S . -B build -DQV_BUILD_BENCH=ON > /dev/null
	cmake --build build -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j $(JOBS)

build-asan/build.ninja:
	cmake -S . -B build-asan $(GENERATOR) -DCMAKE_BUILD_TYPE=Asan

test-asan: deps build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)
	$(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j $(JOBS)

build-bench/build.ninja:
	cmake -S . -B build-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON

bench:
	@tools/install-deps bench
	$(MAKE) build-bench/build.ninja
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

build-fuzz/build.ninja:
	CXX=clang++ cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_FUZZ=ON

fuzz:
	@tools/install-deps fuzz
	$(MAKE) build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS)

clean:
	rm -rf build build-asan build-bench build-fuzz
