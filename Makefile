# Quarnello: every set-up step lives here, so that a fresh machine needs nothing else.
BUILD ?= build
JOBS  ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
XVFB  := xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env NO_AT_BRIDGE=1 GDK_BACKEND=x11

.PHONY: deps configure build test test-sanitize bench run clean

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Everything: the program, the test programs, the benchmarks, the picture taker.
build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# One X server for the whole run; every test case runs in its own process. ctest
# shows a skipped test's output nowhere, so the reason why this run skipped the
# server tests (tests/server/fbserver.sh) is printed after it.
test: build
	@cd $(BUILD) && stamp=$$(mktemp) && \
	  { $(XVFB) ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS); status=$$?; } ; \
	  if [ fbserver/skip -nt "$$stamp" ]; then \
	    echo "make test: the server tests were skipped: $$(cat fbserver/skip)" >&2; \
	  fi; \
	  rm -f "$$stamp"; exit $$status

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build folder of its own. Any report from our code fails the run: ASan stops at its
# first error, UBSan is made to (halt_on_error) after its suppressions, which may name
# only the toolkit's and the client library's own reports (tests/sanitizers/). Then a
# check: ASan writes its reports to files, so that one from a program a test starts
# (whose exit status the test may expect to be non-zero) is not lost; UBSan writes to
# stderr, which the test log keeps. Any report found fails the run, and is shown.
# Leak detection stays off: the toolkit and the client library keep memory to the end
# by design.
SANITIZE_BUILD   ?= build-sanitize
SANITIZE_FLAGS   := -fsanitize=address,undefined -fno-omit-frame-pointer
SANITIZE_REPORTS  = $(abspath $(SANITIZE_BUILD))/sanitizer-reports
SANITIZE_ENV      = \
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:log_path=$(SANITIZE_REPORTS)/asan \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$(CURDIR)/tests/sanitizers/ubsan.supp

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS) --target test_programs
	@rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	@cd $(SANITIZE_BUILD) && $(XVFB) $(SANITIZE_ENV) ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS); \
	  status=$$?; \
	  if [ -n "$$(ls -A $(SANITIZE_REPORTS))" ]; then \
	    echo "test-sanitize: AddressSanitizer reports:" >&2; cat $(SANITIZE_REPORTS)/* >&2; exit 1; \
	  fi; \
	  if grep -n "runtime error:" Testing/Temporary/LastTest.log >&2; then \
	    echo "test-sanitize: UndefinedBehaviorSanitizer reports (above)" >&2; exit 1; \
	  fi; \
	  exit $$status

# Starts the program with its options in ARGS, e.g. make run ARGS="-p project.dip -i -c".
# Builds the program alone, not the tests and benchmarks that make build adds.
# The program itself says when there is no display for its window (-h needs none).
# The usage ends with status 255, as the program's -h always has; make need not call
# that a failure.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target quarnello
	@$(BUILD)/quarnello $(ARGS); status=$$?; \
	  case " $(ARGS) " in *" -h "*|*" --help "*) [ $$status -eq 255 ] && exit 0;; esac; \
	  exit $$status

# The benchmarks and the program that one of them runs.
bench: configure
	@cmake --build $(BUILD) -j$(JOBS) --target benches
	@scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
