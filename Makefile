# The README's commands. Each installs what it needs, builds, then acts.
BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake g++ make pkg-config qt6-base-dev libqscintilla2-qt6-dev \
	libxml2-dev libzip-dev libboost-regex-dev zlib1g-dev libgtest-dev \
	libbenchmark-dev fp-compiler

.PHONY: deps build run gui test bench clean

deps:
	@if dpkg -s $(PACKAGES) >/dev/null 2>&1; then echo "dependencies present"; else \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $(PACKAGES); fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/qorparse/cli/qorparse-cli --app-dir $(BUILD)/qorparse/data \
	  --script /dev/stdout --findings /dev/stderr qorparse/data/Samples/infected.xml qorparse/data/Samples/infected.htm

# The analyser's window on the infected sample; only the program is built.
gui: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target qorparse -j $(JOBS)
	$(BUILD)/qorparse/ui/qorparse $(BUILD)/qorparse/data/Samples/infected.xml $(BUILD)/qorparse/data/Samples/infected.htm

# Tests write many small temporary files; a memory-backed folder keeps the
# file system's flush-on-rename out of the timings.
TEST_TMP := $(shell [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo /tmp)

test: build
	cd $(BUILD) && TMPDIR=$(TEST_TMP) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/qorparse-bench

clean:
	rm -rf $(BUILD)
