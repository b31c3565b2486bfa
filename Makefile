# Front door of the build. The real work is CMake's; these targets are the
# ones a sysop remembers.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := stored_message packet script template nodelist binary_config vorelin_conf

.PHONY: all release test install demo screenshot clean fuzz fuzz-build

all: release

release:
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DVORELIN_TESTS=OFF \
	      -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVORELIN_SANITIZE=ON -DVORELIN_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz-build
	cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets, built by clang in their own directory (-O1: the
# fuzzer wants speed more than a debugger does).
fuzz-build:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug \
	      -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 -DVORELIN_TESTS=OFF -DVORELIN_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each target for FUZZ_SECONDS, one after the other, going on from what
# earlier runs found (build/fuzz/fuzz-work/<target>/corpus); a crash stops
# it and leaves its input in build/fuzz/fuzz-work/<target>/crashes/.
fuzz: fuzz-build
	for t in $(FUZZ_TARGETS); do \
	  sh fuzz/run_fuzzer.sh $(FUZZ_DIR)/bin/fuzz_$$t fuzz/corpus/$$t \
	     $(FUZZ_DIR)/fuzz-work/$$t $(FUZZ_SECONDS) || exit 1; \
	done

install: release
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# Runs the tracker on the example node, laid out afresh under build/demo.
demo: release
	sh examples/demo.sh $(RELEASE_DIR)/bin build/demo

# Rewrites doc/status-page.png, the README's picture of the example node's
# status page, as headless Chromium draws it 1280 pixels wide.
CHROMIUM ?= chromium
screenshot: demo
	profile=$$(mktemp -d) && \
	timeout 120 $(CHROMIUM) --headless --disable-gpu --no-sandbox --hide-scrollbars \
	    --no-first-run --user-data-dir=$$profile --window-size=1280,1650 \
	    --screenshot=$(CURDIR)/doc/status-page.png file://$(CURDIR)/build/demo/status.html; \
	status=$$?; rm -rf $$profile; exit $$status

clean:
	rm -rf build
