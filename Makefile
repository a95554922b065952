# Front door: `make run` and `make test` work on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test screenshot clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/tessalu

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Writes docs/screenshot.png of the running window under Xvfb.
screenshot: build
	@tools/screenshot

clean:
	rm -rf $(BUILD)
