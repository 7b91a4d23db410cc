# make run        installs what is missing, builds, and starts the program
# make run-linux  the same for the native Linux program
# make test       installs what is missing, builds, and runs every test (of both
#                 Windows builds in one ctest run, then of the Linux build)
# make bench      builds and prints the benchmark figures
# make dist       builds both programs and packs what a publisher ships into dist/;
#                 SIGN_PKCS12=FILE.p12 [SIGN_PASSWORD_FILE=FILE] [SIGN_TIMESTAMP_URL=URL]
#                 signs the Windows programs and installers
BUILD ?= build
BUILD_X86 ?= $(BUILD)-x86
BUILD_LINUX ?= $(BUILD)-linux
DIST ?= dist
CMAKE_FLAGS ?=
SIGN_PKCS12 ?=
SIGN_PASSWORD_FILE ?=
SIGN_TIMESTAMP_URL ?=

.PHONY: all deps build run run-linux test bench dist clean

all: build

deps:
	./scripts/install-deps.sh
	./scripts/fetch-sources.sh $(BUILD)/third_party

# The 64-bit tree's tests also run the 32-bit tree's programs, and pack the
# release from all three trees.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DTERVALEN_X86_BUILD_DIR=$(abspath $(BUILD_X86)) -DTERVALEN_LINUX_BUILD_DIR=$(abspath $(BUILD_LINUX)) $(CMAKE_FLAGS)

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

# Both suites run whatever the first one's outcome, so one run shows both.
test: build
	@status=0; \
	./tests/harness/run-tests.sh $(BUILD) $(BUILD_X86) || status=1; \
	./tests/linux/run-tests.sh $(BUILD_LINUX) || status=1; \
	[ $$status -eq 0 ] || echo "make test: the Windows suite, the Linux suite or both failed (see their summaries above)"; \
	exit $$status

bench: build
	./tests/harness/run-bench.sh $(BUILD) $(BUILD_X86)
	./tests/linux/run-bench.sh $(BUILD_LINUX)

# Only the programs are built; scripts/pack-release.sh packs them.
dist: deps $(BUILD)/CMakeCache.txt $(BUILD_X86)/CMakeCache.txt $(BUILD_LINUX)/CMakeCache.txt
	cmake --build $(BUILD) -j $$(nproc) --target Tervalen
	cmake --build $(BUILD_X86) -j $$(nproc) --target Tervalen
	cmake --build $(BUILD_LINUX) -j $$(nproc) --target Tervalen tervalen_package_documents
	SIGN_PKCS12='$(SIGN_PKCS12)' SIGN_PASSWORD_FILE='$(SIGN_PASSWORD_FILE)' SIGN_TIMESTAMP_URL='$(SIGN_TIMESTAMP_URL)' \
	  ./scripts/pack-release.sh $(DIST) $(BUILD)/app/Tervalen.exe $(BUILD_X86)/app/Tervalen.exe $(BUILD_LINUX)

clean:
	rm -rf $(BUILD) $(BUILD_X86) $(BUILD_LINUX)
