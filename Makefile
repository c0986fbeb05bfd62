# Two commands on a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEB_PACKAGES = build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev \
               libgtest-dev libgmock-dev libbenchmark-dev console-setup-linux hershey-fonts-data \
               xvfb xdotool imagemagick \
               fonts-dejavu-core poppler-utils libreoffice-calc-nogui \
               clang-16 libclang-rt-16-dev
SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build run demo screenshots test sanitize fuzz bench monkey clean FORCE

# Options given to every CMake configuration: WERROR=ON makes every warning an
# error (CI), CMAKE_FLAGS adds any other (-DTALMEDOR_SDL=OFF ...).
WERROR ?= OFF
CMAKE_FLAGS ?=
CONFIGURE_FLAGS = -DTALMEDOR_WERROR=$(WERROR) $(CMAKE_FLAGS)

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

# Rewritten only when the options change, so that changing them configures again.
$(BUILD)/configure-flags: FORCE
	@mkdir -p $(BUILD) && echo '$(CONFIGURE_FLAGS)' | cmp -s - $@ || echo '$(CONFIGURE_FLAGS)' > $@

$(BUILD)/Makefile: CMakeLists.txt $(BUILD)/configure-flags
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CONFIGURE_FLAGS)

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/talmedor

# The program on a copy of the sample co-ownership, in a scratch folder.
DEMO_DIR ?= $(BUILD)/demo
demo: build
	rm -rf $(DEMO_DIR) && mkdir -p $(DEMO_DIR) && cp samples/* $(DEMO_DIR)/
	$(BUILD)/talmedor --dir $(DEMO_DIR)

# The README's pictures, played from docs/tour.script on a copy of the samples.
# The folder and the files' dates are fixed, since the screens show them.
TOUR_DIR = /tmp/copropriete
screenshots: build
	rm -rf $(TOUR_DIR) && mkdir -p $(TOUR_DIR) && cp samples/* $(TOUR_DIR)/ && touch -d '2027-03-01 09:30' $(TOUR_DIR)/*
	cd $(TOUR_DIR) && TALMEDOR_PDF=0 $(CURDIR)/$(BUILD)/talmedor --headless --script $(CURDIR)/docs/tour.script --screens $(CURDIR)/docs/screens
	rm -rf $(TOUR_DIR)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again with the address and undefined-behaviour sanitizers.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALMEDOR_SANITIZE=ON -DTALMEDOR_BENCH=OFF $(CONFIGURE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# Every reader under libFuzzer (clang-16, ASan, UBSan), all side by side,
# FUZZ_SECONDS each; a finding fails the run and is kept in $(FUZZ_BUILD)/findings/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-16
FUZZ_TARGETS ?= fic lis dft text acc nda script escp lines tmp printout csv ttf
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DTALMEDOR_FUZZ=ON \
	  -DTALMEDOR_SDL=OFF -DTALMEDOR_TESTS=OFF -DTALMEDOR_BENCH=OFF $(CONFIGURE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build
	$(BUILD)/talmedor_bench

# A long seeded stream of random clicks and keys on the sample co-ownership.
monkey: build
	cd $(BUILD) && TALMEDOR_MONKEY_EVENTS=$${TALMEDOR_MONKEY_EVENTS:-100000} ./talmedor_tests --gtest_filter='Monkey.*'

clean:
	rm -rf $(BUILD)
