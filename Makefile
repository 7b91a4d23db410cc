# make run        installs what is missing, builds, and starts the program
# make run-linux  the same for the native Linux program
# make test       installs what is missing, builds, and runs every test
# make bench      builds and prints the benchmark figures
BUILD ?= build
BUILD_X86 ?= $(BUILD)-x86
BUILD_LINUX ?= $(BUILD)-linux
CMAKE_FLAGS ?=

.PHONY: all deps build run run-linux test bench clean

all: build

deps:
	./scripts/install-deps.sh
	./scripts/fetch-sources.sh $(BUILD)/third_party

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(CMAKE_FLAGS)

# The 32-bit program comes from the same sources in a second tree; it uses the
# Debian sources that the first tree's folder holds.
$(BUILD_X86)/CMakeCache.txt:
	cmake -S . -B $(BUILD_X86) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
	  -DTERVALEN_THIRD_PARTY_DIR=$(abspath $(BUILD))/third_party $(CMAKE_FLAGS)

# The native Linux program, from the same sources, with Debian's Qt 6.
$(BUILD_LINUX)/CMakeCache.txt:
	cmake -S . -B $(BUILD_LINUX) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt $(BUILD_X86)/CMakeCache.txt $(BUILD_LINUX)/CMakeCache.txt
	cmake --build $(BUILD) -j $$(nproc)
	cmake --build $(BUILD_X86) -j $$(nproc)
	cmake --build $(BUILD_LINUX) -j $$(nproc)

run: build
	./scripts/run.sh $(BUILD)

run-linux: build
	./scripts/run-linux.sh $(BUILD_LINUX)

test: build
	./tests/harness/run-tests.sh $(BUILD)
	./tests/linux/run-tests.sh $(BUILD_LINUX)

bench: build
	./tests/harness/run-bench.sh $(BUILD)
	./tests/linux/run-bench.sh $(BUILD_LINUX)

clean:
	rm -rf $(BUILD) $(BUILD_X86) $(BUILD_LINUX)
