# Quarnello: every set-up step lives here, so that a fresh machine needs nothing else.
BUILD ?= build
JOBS  ?= $(shell nproc)
XVFB  := xvfb-run -a -s "-screen 0 1280x1024x24" env NO_AT_BRIDGE=1 GDK_BACKEND=x11

.PHONY: deps build test bench run clean

deps:
	@scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# One X server for the whole run; every test case runs in its own process.
test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS)

bench: build
	@cmake --build $(BUILD) -j$(JOBS) --target benches
	@scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
