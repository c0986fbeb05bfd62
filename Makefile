# Two commands on a fresh Debian machine: `make run` and `make test`.
# Each target installs the Debian packages it needs (apt-get, sudo when not
# root), builds what it runs in a build folder of its own, and writes nothing
# into the checkout but its build folders (and `make screenshots` its
# pictures); `make run` works in the user's documents folder.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# --- what each target installs --------------------------------------------------------
# The program's build: compiler, CMake, the console and stroked fonts it
# converts, libpng for screenshots, zlib and DejaVu Sans Mono for the PDFs.
PROGRAM_PACKAGES = build-essential cmake pkg-config zlib1g-dev libpng-dev \
                   console-setup-linux hershey-fonts-data fonts-dejavu-core
# make run, demo, screenshots: the program with its window.
RUN_PACKAGES = $(PROGRAM_PACKAGES) libsdl2-dev librsvg2-bin
# make test, sanitize, monkey: GoogleTest, and the tools the tests drive: a
# virtual X server and xdotool for the window, ImageMagick to read its
# pixels, poppler to read the PDFs, LibreOffice Calc to open the ".CSV".
TEST_PACKAGES = $(RUN_PACKAGES) libgtest-dev xvfb xdotool x11-utils imagemagick poppler-utils libreoffice-calc-nogui
# make bench: Google Benchmark, and the virtual X server the window is measured under.
BENCH_PACKAGES = $(RUN_PACKAGES) libbenchmark-dev xvfb xdotool
# make fuzz: clang with libFuzzer and the sanitizers' run-time (no window).
FUZZ_PACKAGES = $(PROGRAM_PACKAGES) clang-16 libclang-rt-16-dev

# Installs what is missing of a list.
define install
@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

# Options given to every CMake configuration: WERROR=ON makes every warning an
# error (CI), CMAKE_FLAGS adds any other (-DTALMEDOR_SDL=OFF ...).
WERROR ?= OFF
CMAKE_FLAGS ?=
CONFIGURE_FLAGS = -DTALMEDOR_WERROR=$(WERROR) $(CMAKE_FLAGS)

.PHONY: all deps-run deps-test deps-bench deps-fuzz program run demo deb screenshots test-build test sanitize fuzz \
        bench monkey clean

all: program

deps-run:
	$(call install,$(RUN_PACKAGES))
deps-test:
	$(call install,$(TEST_PACKAGES))
deps-bench:
	$(call install,$(BENCH_PACKAGES))
deps-fuzz:
	$(call install,$(FUZZ_PACKAGES))

# --- the program ----------------------------------------------------------------------
# Only the program and prn2pdf, without tests and benchmarks.
RUN_BUILD ?= build-run
program: deps-run
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=Release -DTALMEDOR_TESTS=OFF -DTALMEDOR_BENCH=OFF $(CONFIGURE_FLAGS)
	cmake --build $(RUN_BUILD) -j $(JOBS) --target talmedor prn2pdf

# The window in the user's documents folder, ~/TALMEDOR, made at the first
# start with the sample co-ownership and the templates (DIR=FOLDER: another).
run: program
	$(RUN_BUILD)/talmedor --documents $(if $(DIR),--dir '$(DIR)')

# The window on a fresh copy of the sample, as a first start makes it, each
# time in a new numbered folder of build/ (demo-1, demo-2...): nothing is deleted.
demo: program
	@mkdir -p $(BUILD); n=1; while [ -e $(BUILD)/demo-$$n ]; do n=$$((n + 1)); done; \
	  mkdir $(BUILD)/demo-$$n && echo "make demo: working in $(CURDIR)/$(BUILD)/demo-$$n" && \
	  $(RUN_BUILD)/talmedor --documents --dir $(BUILD)/demo-$$n

# The Debian package, built from the program's build, and lintian's verdict
# on it when lintian is installed (apt-get install lintian).
deb: program
	cmake --build $(RUN_BUILD) -j $(JOBS)
	cd $(RUN_BUILD) && rm -f talmedor_*.deb && cpack -G DEB
	tools/check_package.sh $$(ls $(RUN_BUILD)/talmedor_*.deb)

# The manual's pictures, played from docs/tour.script on a copy of the samples.
# The folder and the files' dates are fixed, since the screens show them; a
# lock keeps two runs (from two checkouts) out of each other's folder.
TOUR_DIR = /tmp/copropriete
screenshots: program
	flock $(TOUR_DIR).lock sh -c '\
	  rm -rf $(TOUR_DIR) && mkdir -p $(TOUR_DIR) && cp samples/* $(TOUR_DIR)/ && touch -d "2027-03-01 09:30" $(TOUR_DIR)/* && \
	  (cd $(TOUR_DIR) && TALMEDOR_PDF=0 $(CURDIR)/$(RUN_BUILD)/talmedor --headless --script $(CURDIR)/docs/tour.script \
	    --screens $(CURDIR)/docs/screens); status=$$?; rm -rf $(TOUR_DIR); exit $$status'

# --- tests ----------------------------------------------------------------------------
BUILD ?= build
test-build: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTALMEDOR_TESTS=ON -DTALMEDOR_BENCH=OFF $(CONFIGURE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: test-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again with the address and undefined-behaviour sanitizers.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALMEDOR_SANITIZE=ON -DTALMEDOR_BENCH=OFF $(CONFIGURE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# A long seeded stream of random clicks and keys on the sample co-ownership.
monkey: test-build
	cd $(BUILD) && TALMEDOR_MONKEY_EVENTS=$${TALMEDOR_MONKEY_EVENTS:-100000} ./talmedor_tests --gtest_filter='Monkey.*'

# Every reader under libFuzzer (clang-16, ASan, UBSan), all side by side,
# FUZZ_SECONDS each; a finding fails the run and is kept in $(FUZZ_BUILD)/findings/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-16
FUZZ_TARGETS ?= fic lis dft text acc nda script escp lines tmp printout csv res vpc dec lck mdt sheet ttf
fuzz: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DTALMEDOR_FUZZ=ON \
	  -DTALMEDOR_SDL=OFF -DTALMEDOR_TESTS=OFF -DTALMEDOR_BENCH=OFF $(CONFIGURE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# --- speed ----------------------------------------------------------------------------
# The benchmarks, then the window measured under a virtual X server, each
# beside its target; both run in the build folder.
BENCH_BUILD ?= build-bench
bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTALMEDOR_TESTS=OFF -DTALMEDOR_BENCH=ON $(CONFIGURE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target talmedor_bench talmedor
	cd $(BENCH_BUILD) && ./talmedor_bench $(BENCH_ARGS)
	cd $(BENCH_BUILD) && $(CURDIR)/tools/window_bench.sh ./talmedor

clean:
	rm -rf $(RUN_BUILD) $(BUILD) $(BENCH_BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
