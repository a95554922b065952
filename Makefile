# Front door: `make run` and `make test` work on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?=
# More ctest options for make test, e.g. CTEST_FLAGS="-R ^e2e_ime" to run some tests alone.
CTEST_FLAGS ?=

.PHONY: all deps configure build run check test test-install format bench bench-peers package test-asan memcheck fuzz storm soak screenshot clean web web-page web-modules

all: build

# The Debian packages a target needs, by purpose: "build" is debian/control's Build-Depends,
# the others are sections of tools/debian-packages.txt. Building and running by default; each
# target below that needs more adds its own, which holds for its prerequisites too (deps among
# them). deps runs once a make, for the first goal named:
# `make test run` installs what both need, `make run test` only what run needs.
PURPOSES = build run
test test-install test-asan: PURPOSES += test package
test: PURPOSES += web
# The page's tests: three browsers and their drivers, and npm where node brought none (web-npm).
test: PURPOSES += web-test $(if $(shell command -v npm),,web-npm)
memcheck: PURPOSES += test memcheck
package: PURPOSES += package
format: PURPOSES = format
fuzz: PURPOSES += fuzz
# The benchmarks start the program with every Japanese font and input method the tests use.
bench bench-peers: PURPOSES += test bench
bench: PURPOSES += web web-test
screenshot: PURPOSES += test
test-debian13 test-debian-unstable: PURPOSES = debian
web: PURPOSES = web

deps:
	@tools/install-deps $(PURPOSES)

# make build (or plain make) only builds: it installs nothing, and CMake says what is missing.
# Every other target installs what it needs first.
INSTALL_DEPS = deps
ifeq ($(filter-out all build configure,$(or $(MAKECMDGOALS),all)),)
INSTALL_DEPS =
endif

# CMake's warnings show; its progress does not.
configure: $(INSTALL_DEPS)
	@cmake -S . -B $(BUILD) --log-level=WARNING $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/tessalu

# The quick loop: the mixer's unit tests and the window's tests on the offscreen platform, in
# seconds. make test runs them too, with everything else.
check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^(unit|window)$$'

# Every test that leaves the machine as it was: the program's, then the page's in its own build.
# Tests labelled "host" change the machine (they install the package with apt-get) and run only
# through test-install. The page's tests take the page and the npm packages they use (web-modules)
# from the page's build. `make test test-install` runs both in one go, so that the package they
# share is built once.
TEST_AND_INSTALL = $(and $(filter test,$(MAKECMDGOALS)),$(filter test-install,$(MAKECMDGOALS)))
test: build web-page web-modules
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(if $(TEST_AND_INSTALL),,-LE host) \
		$(CTEST_FLAGS); status=$$?; \
		cd web && ctest --output-on-failure -j $(JOBS) $(CTEST_FLAGS) && exit $$status

# Installs the built package on this machine, starts the installed program, and removes the
# package again (leaving an already installed tessalu alone); needs root. CI runs it.
test-install: build $(if $(TEST_AND_INSTALL),test)
	@$(if $(TEST_AND_INSTALL),true,cd $(BUILD) && ctest --output-on-failure -L host)

# The house layout (.clang-format); CI checks it.
format: deps
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Benchmarks: medians and their ratios to floors and baselines built in the same run. They are
# built only here, so that a plain build needs none of their libraries.
bench: deps web-page
	@cmake -S . -B $(BUILD) --log-level=WARNING -DTESSALU_BENCH=ON $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS)
	@tools/bench $(BUILD)
	@echo && echo "== The page's first frame against a blank page, and its size (Chromium)"
	@node bench/web_first_frame.mjs $(WEB_PAGE)

# Start-up and memory of Debian's colour pickers beside tessalu and the bare window, measured as
# bench measures them. Installs the pickers (tools/debian-packages.txt, bench-peers); not part of
# test or CI.
bench-peers: deps
	@cmake -S . -B $(BUILD) --log-level=WARNING -DTESSALU_BENCH=ON $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS)
	@tools/bench-peers $(BUILD)

# The Debian source package and, built from it with dpkg-buildpackage, the binary package of the
# program, its desktop entry, icons, metadata and manual pages, in build/package/.
package: deps
	@DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" tools/build-deb $(BUILD)/package

# Everything built with AddressSanitizer and UndefinedBehaviorSanitizer, no recovery, and the
# whole suite run on it but the page's and the package's tests, which drive browsers and the page,
# or a package built from the sources, not this build.
ASAN_BUILD ?= build-asan
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) \
		-DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" --log-level=WARNING
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -LE '^(host|web|package)$$'

# The end-to-end run under valgrind memcheck: no error and no leak outside the toolkit's noise.
memcheck: build
	@TESSALU_E2E_PATIENCE=20 TESSALU_E2E_WRAPPER="valgrind --tool=memcheck --leak-check=full \
		--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 --num-callers=40 \
		--suppressions=tests/e2e/memcheck.supp --log-file=$(BUILD)/memcheck.log" \
		sh tests/e2e/e2e_test.sh $(BUILD)/tessalu $(BUILD)/tests/e2e/xclose \
		|| { cat $(BUILD)/memcheck.log; exit 1; }
	@grep -E 'ERROR SUMMARY|definitely|indirectly|possibly' $(BUILD)/memcheck.log

# The number parser under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DTESSALU_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
		--log-level=WARNING
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/tests/fuzz/level_from_text_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=64 \
		-print_final_stats=1 -dict=tests/fuzz/level_from_text.dict \
		$(FUZZ_BUILD)/corpus tests/fuzz/corpus

# A longer event storm on the window than the suite runs, with a new seed each time.
STORM_EVENTS ?= 2000000
STORM_SEED ?= $(shell date +%s)
storm: build
	@QT_QPA_PLATFORM=offscreen TESSALU_STORM_SEED=$(STORM_SEED) TESSALU_STORM_EVENTS=$(STORM_EVENTS) \
		$(BUILD)/tests/window/tst_storm

# A soak: a million picks and drags and a hundred thousand entries on the window, about a minute
# and a half; fails when resident or heap memory has grown since the first thousand events by more
# than 64 KiB and the entries' undo history (84 bytes an entry).
SOAK_POINTER_EVENTS ?= 1000000
soak: build
	@QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QTEST_FUNCTION_TIMEOUT=3600000 \
		TESSALU_SOAK_POINTER_EVENTS=$(SOAK_POINTER_EVENTS) \
		$(BUILD)/tests/window/tst_storm longRunHoldsNoMoreMemory

# The whole suite with warnings as errors on Debian 13 (Qt 6.8, GCC 14) and on Debian unstable
# (the newest Qt and GCC), each in a root of its own that build-debian13/ and
# build-debian-unstable/ keep for the next run; needs root.
.PHONY: test-debian13 test-debian-unstable
test-debian13: deps
	@tools/test-debian 13
test-debian-unstable: deps
	@tools/test-debian unstable

# The page: a CMake build of its own, configured with emcmake in $(BUILD)/web, which makes one file,
# $(BUILD)/web/tessalu.html, that opens offline from disk or from any static host (web/), and
# registers the page's tests. Debian's emcc finds its JavaScript modules through NODE_PATH under a
# node that is not Debian's. Not -flto: 2.5 KB smaller, but Emscripten then builds its libraries a
# second time, for link-time optimisation, minutes on a fresh machine.
WEB_BUILD = $(BUILD)/web
WEB_PAGE = $(WEB_BUILD)/tessalu.html
web: deps web-page
web-page:
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) --log-level=WARNING \
		$(CMAKE_FLAGS) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@ls -l $(WEB_PAGE)

# The npm packages the page's tests use, pinned, into the build tree: puppeteer-core drives Firefox
# (24.x is the last line that runs on Debian 12's node 18), axe-core audits the page in the
# browsers, html-validate checks the sealed file (9.x is its last line for node 18). One install
# of all three: the folder has no package.json to keep what an earlier install brought.
PUPPETEER_CORE = 24.43.1
AXE_CORE = 4.14.1
HTML_VALIDATE = 9.7.1
WEB_MODULES = $(WEB_BUILD)/web-test/node_modules
web-modules:
	@grep -qs '"version": "$(PUPPETEER_CORE)"' $(WEB_MODULES)/puppeteer-core/package.json \
		&& grep -qs '"version": "$(AXE_CORE)"' $(WEB_MODULES)/axe-core/package.json \
		&& grep -qs '"version": "$(HTML_VALIDATE)"' $(WEB_MODULES)/html-validate/package.json \
		|| npm install --prefix $(WEB_BUILD)/web-test --no-save --no-audit --no-fund --loglevel=error \
			puppeteer-core@$(PUPPETEER_CORE) axe-core@$(AXE_CORE) html-validate@$(HTML_VALIDATE)

# Writes docs/screenshot.png of the running window under Xvfb.
screenshot: build
	@BUILD=$(BUILD) tools/screenshot

clean:
	rm -rf $(BUILD)
