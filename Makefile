# Quarnello: every set-up step lives here, so that a fresh machine needs nothing else.
BUILD ?= build
JOBS  ?= $(shell nproc)
XVFB  := xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env NO_AT_BRIDGE=1 GDK_BACKEND=x11

.PHONY: deps build test bench run run-display clean

deps:
	@scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# One X server for the whole run; every test case runs in its own process.
test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS)

# Starts the program with its options in ARGS, e.g. make run ARGS="-p project.dip -i -c".
run: run-display build
	@$(BUILD)/quarnello $(ARGS)

run-display:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2; \
	  exit 1; \
	fi

bench: build
	@cmake --build $(BUILD) -j$(JOBS) --target benches
	@scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
