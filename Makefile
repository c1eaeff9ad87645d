# The README's commands. Each installs what it needs, builds, then acts.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake g++ make pkg-config qt6-base-dev libqscintilla2-qt6-dev \
	libxml2-dev libzip-dev libboost-regex-dev zlib1g-dev libgtest-dev \
	libbenchmark-dev fp-compiler clang-format

.PHONY: deps configure build run gui editor test sanitize format-check bench clean

deps:
	@if dpkg -s $(PACKAGES) >/dev/null 2>&1; then echo "dependencies present"; else \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $(PACKAGES); fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the command line and its data folder are built, no tests.
run: configure
	cmake --build $(BUILD) --target qorparse-cli -j $(JOBS)
	$(BUILD)/qorparse/cli/qorparse-cli --app-dir $(BUILD)/qorparse/data \
	  --script /dev/stdout --findings /dev/stderr qorparse/data/Samples/infected.xml qorparse/data/Samples/infected.htm

# The analyser's window on the infected sample; only the program is built.
gui: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target qorparse -j $(JOBS)
	$(BUILD)/qorparse/ui/qorparse $(BUILD)/qorparse/data/Samples/infected.xml $(BUILD)/qorparse/data/Samples/infected.htm

# The script editor's window on the bundled example script; only the program
# and its data folder are built.
editor: configure
	cmake --build $(BUILD) --target qor_se -j $(JOBS)
	$(BUILD)/qor_se/ui/qor_se qor_se/data/examples/cleanup-example.qor

# Tests write many small temporary files; a memory-backed folder keeps the
# file system's flush-on-rename out of the timings.
TEST_TMP := $(shell [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo /tmp)

# The suite, then the suite again under the sanitizers, then the layout
# check last, so that a formatting slip never hides a test result.
test: build
	cd $(BUILD) && TMPDIR=$(TEST_TMP) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) sanitize
	$(MAKE) format-check

# AddressSanitizer and UBSan over the engines, the command lines, their tests
# and the fuzz targets; the windows and the benchmarks stay out, and -O1 with
# line tables only, to keep CI short.
ASAN_BUILD ?= $(BUILD)-asan
sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQOR_SANITIZE=ON \
	  -DQOR_BUILD_GUI=OFF -DQOR_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && TMPDIR=$(TEST_TMP) QT_QPA_PLATFORM=offscreen \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

format-check:
	tools/check-format.sh

bench: build
	$(BUILD)/bench/qorparse-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
