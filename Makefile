# The front door: `make play` runs the game, `make test` runs the suite,
# `make bench` runs the benchmarks. Each installs missing Debian packages first:
# `make play` only the game's, the others everything (tools/deps.sh).
BUILD ?= build
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Emscripten's JavaScript optimiser finds Debian's acorn here.
WEB_ENV = NODE_PATH=/usr/share/nodejs
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# The build's own progress lines only: no "Entering directory" chatter from the
# nested makes that CMake's generator runs.
MAKEFLAGS += --no-print-directory

.PHONY: pot all deps deps-play configure configure-game build game play test bench master-train format clean install package web web-serve web-test web-bench web-npm web-master-timing web-master-program web-emscripten

all: build

# The catalogue template po/velantra.pot afresh from the sources, and every
# language's po/<lang>.po merged with it (after adding a text a player reads).
pot:
	@bash tools/update_pot.sh

# Everything: the suite, the tools, the browser build, the package and its checks.
deps:
	@bash tools/deps.sh test

# Only what building and running the game needs.
deps-play:
	@bash tools/deps.sh play

configure: deps
	@cmake -S . -B $(BUILD) -DVELANTRA_GAME_ONLY=OFF $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone: the program, its pictures, sounds and font, its manual. A new
# build folder is configured for the game only (the tools' and the suite's
# packages need not be there); one already configured stays as it is, so a
# `make test` folder keeps its tests.
configure-game: deps-play
	@cmake -S . -B $(BUILD) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DVELANTRA_GAME_ONLY=ON) \
		$(CMAKE_FLAGS) >/dev/null

game: configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target velantra

play: game
	@$(BUILD)/app/velantra

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELANTRA_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# The Master's learned evaluation fitted again from its seed, into
# ai/master_weights.h (about 12 minutes on 8 cores). The threads change how
# fast it runs, never the table it writes.
MASTER_TRAIN ?= --matches 2000 --rounds 3 --seed 1
MASTER_TRAIN_JOBS ?= $(JOBS)
master-train: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velantra-master-train
	@$(BUILD)/tools/velantra-master-train $(MASTER_TRAIN) --jobs $(MASTER_TRAIN_JOBS) \
		--out ai/master_weights.h

# make install PREFIX=/opt/velantra: the program in games/, its files in share/.
PREFIX ?= /usr/local
install: game
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the game, in the build folder.
package: build
	@cd $(BUILD) && cpack -G DEB

# The browser build: the native asset generator and packer first, then emscripten.
web: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velantra_assets velantra-web-pack velantra-web-compare velantra-web-plan
	@$(MAKE) web-emscripten

# The emscripten half alone, on a native build that holds the page's tools
# already: CI runs it beside the suite, which must not see build/ configured
# twice at once.
web-emscripten:
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DVELANTRA_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	@node tests/web/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

web-npm:
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null

web-test: web web-npm
	@cd tests/web && node run.mjs --site $(abspath $(WEB_BUILD))/site --tools $(abspath $(BUILD))/tools \
		--out $(abspath $(WEB_BUILD))/browser-tests

# The Master's timing program is built for the benchmarks only.
web-master-program: web
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target velantra-master-timing

web-bench: web-master-program web-npm
	@cd tests/web && node bench.mjs --site $(abspath $(WEB_BUILD))/site --tools $(abspath $(BUILD))/tools

# The Master opponent's decision time alone, in the page and under node.
web-master-timing: web-master-program web-npm
	@cd tests/web && node master_timing.mjs --site $(abspath $(WEB_BUILD))/site

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(BENCH_BUILD) $(WEB_BUILD)
