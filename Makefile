# Front door to the CMake build. `make run` and `make test` install what a fresh
# Debian machine lacks (scripts/install-deps), then build.
BUILD    ?= build
SANBUILD ?= build-sanitize
TSANBUILD ?= build-tsan
FUZZBUILD ?= build-fuzz
DEBBUILD ?= build-deb
FUZZ_SECONDS ?= 120
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure run test golden sanitize tsan install uninstall clean bench fuzz deb deb-test

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

# Builds the program alone (not the tests) and runs it on a scratch copy of demo/,
# so the committed sample files never change. The sample posts are moved to the
# days before today, so the door never prunes them as old and none is dated in the
# future. The scratch directory is named again
# once the console has ended (its screen hid the first line) and is left for a look,
# after Ctrl-C too (the recipe's shell outlives the interrupt; the program does not).
run: configure
	cmake --build $(BUILD) --target bvconfig -j $(JOBS)
	@scratch=$$(mktemp -d /tmp/bvconfig-demo.XXXXXX) && cp -R demo/. "$$scratch"/ && \
	  scripts/redate-posts "$$scratch/BRIVELLE.DAT" && \
	  echo "bvconfig runs in $$scratch" && trap : INT && \
	  { (cd "$$scratch" && exec $(CURDIR)/$(BUILD)/bvconfig); status=$$?; \
	    echo "bvconfig ran in $$scratch"; \
	    echo "The scratch directory is left there for another look; rm -r it when done."; \
	    exit $$status; }

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e_slow

# Writes the golden screens of the unit tests afresh (all, or those of the tests
# matching TESTS, a ctest regex); review the change with git diff before committing.
golden: all
	cd $(BUILD) && BV_UPDATE_GOLDEN=1 ctest -j $(JOBS) -L unit $(if $(TESTS),-R '$(TESTS)')

sanitize: deps
	@test -f $(SANBUILD)/CMakeCache.txt || cmake -S . -B $(SANBUILD) -DBV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE e2e_slow

# The unit tests under ThreadSanitizer, each program as one process too.
tsan: deps
	@test -f $(TSANBUILD)/CMakeCache.txt || cmake -S . -B $(TSANBUILD) -DBV_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(TSANBUILD) -j $(JOBS)
	cd $(TSANBUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -L unit
	TSAN_OPTIONS=halt_on_error=1 tests/run_gtest_binaries.sh $(TSANBUILD)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# The manifest lists paths without DESTDIR and has no line end after its last path.
uninstall:
	@if [ -f $(BUILD)/install_manifest.txt ]; then \
	  while read -r f || [ -n "$$f" ]; do rm -fv "$(DESTDIR)$$f"; done < $(BUILD)/install_manifest.txt; \
	else echo "nothing installed from $(BUILD)"; fi

bench: all
	@scripts/install-deps bench
	bench/run

# libFuzzer targets of the readers, built with clang under ASan and UBSan, each
# run for FUZZ_SECONDS on a copy of its seed corpus (tests/fuzz/corpus/).
fuzz:
	@scripts/install-deps fuzz
	@test -f $(FUZZBUILD)/CMakeCache.txt || cmake -S . -B $(FUZZBUILD) -DBV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
	cmake --build $(FUZZBUILD) --target fuzz_targets -j $(JOBS)
	tests/fuzz/run_fuzz.sh $(FUZZBUILD) $(FUZZ_SECONDS)

# The Debian package, from a build of its own with Debian's flags alone (build
# type None, as Debian builds CMake packages: -O2 and the hardening flags); it
# lands at the top of the tree, replacing any package built before.
# Its timestamps are the last commit's, so the same commit gives the same package.
deb:
	@scripts/install-deps deb
	@test -f $(DEBBUILD)/CMakeCache.txt || { export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	  CXXFLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B $(DEBBUILD) -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr; }
	cmake --build $(DEBBUILD) -j $(JOBS)
	rm -f $(DEBBUILD)/*.deb
	cd $(DEBBUILD) && SOURCE_DATE_EPOCH=$$(git log -1 --format=%ct 2>/dev/null || date +%s) cpack -G DEB
	rm -f bvconfig_*.deb && mv $(DEBBUILD)/*.deb .

deb-test: deb
	tests/package/package_test.sh bvconfig_*.deb

clean:
	rm -rf $(BUILD) $(SANBUILD) $(TSANBUILD) $(FUZZBUILD) $(DEBBUILD)
