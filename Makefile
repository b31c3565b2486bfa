# Front door of the build. The real work is CMake's; these targets are the
# ones a sysop remembers.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: all release test install demo clean

all: release

release:
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DVORELIN_TESTS=OFF \
	      -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DVORELIN_SANITIZE=ON -DVORELIN_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

install: release
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# Runs the tracker on the example node, laid out afresh under build/demo.
demo: release
	sh examples/demo.sh $(RELEASE_DIR)/bin build/demo

clean:
	rm -rf build
