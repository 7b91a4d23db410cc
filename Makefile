# make run    installs what is missing, builds, and starts the program
# make test   installs what is missing, builds, and runs every test
# make bench  builds and prints the benchmark figures
BUILD ?= build
BUILD_X86 ?= $(BUILD)-x86
CMAKE_FLAGS ?=

.PHONY: all deps build run test bench clean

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

build: deps $(BUILD)/CMakeCache.txt $(BUILD_X86)/CMakeCache.txt
	cmake --build $(BUILD) -j $$(nproc)
	cmake --build $(BUILD_X86) -j $$(nproc)

run: build
	./scripts/run.sh $(BUILD)

test: build
	./tests/harness/run-tests.sh $(BUILD)

bench: build
	./tests/harness/run-bench.sh $(BUILD) $(BUILD_X86)

clean:
	rm -rf $(BUILD) $(BUILD_X86)
