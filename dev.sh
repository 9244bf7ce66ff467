#!/usr/bin/env bash
# Quillory's one entry point: installs what is missing, builds, then runs the tool
# (`./dev.sh run`) or every test (`./dev.sh test`), the unit tests under AddressSanitizer
# and UndefinedBehaviorSanitizer (`./dev.sh sanitize`), the kept file's reader under
# libFuzzer (`./dev.sh fuzz [seconds]`), or the benchmark (`./dev.sh bench`), or makes the
# .deb and holds it to lintian (`./dev.sh deb`), or brings the translation catalogue up to
# the marked texts (`./dev.sh translations`). QUILLORY_WERROR=ON turns warnings into errors
# (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libfontconfig-dev libfreetype-dev
          libgtest-dev fonts-arphic-uming fonts-dejavu-core librsvg2-bin qt6-translations-l10n
          qt6-wayland qt6-l10n-tools libicu-dev)
test_packages=(xvfb xdotool x11-utils imagemagick fontconfig python3 python3-fonttools
               weston desktop-file-utils appstream groff-base dpkg-dev python3-pyatspi at-spi2-core
               dbus-daemon xclip fonts-noto-cjk fonts-wqy-zenhei lintian libbenchmark-dev
               libglib2.0-bin xdg-utils openbox fonts-inter-variable)
bench_packages=(libbenchmark-dev python3 python3-fonttools fontconfig xvfb xdotool xclip)
fuzz_packages=(clang-14 libclang-rt-14-dev python3)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # apt's own progress shows: a first install takes minutes.
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_WERROR="${QUILLORY_WERROR:-OFF}" "$@" >/dev/null
  cmake --build build -j"$(nproc)"
}

# Every sanitizer report ends the test that made it, leaks included. The suppressions
# name only what the libraries keep for the whole process on purpose; they match on frames
# inside fontconfig, built without frame pointers, so allocations are unwound the slow way.
sanitizer_environment() {
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
}

case "${1:-}" in
  run)
    install_missing "${packages[@]}"
    build
    exec ./build/quillory
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    # The benchmark's programs are built too, so a change that breaks them fails here
    # rather than on the day someone measures.
    build -DQUILLORY_BENCH=ON
    cd build && ctest --output-on-failure -j"$(nproc)"
    ;;
  sanitize)
    install_missing "${packages[@]}"
    # Debug, made -O1 by the sanitizer flags: quick to build, and the unit tests only
    # (the end-to-end test looks at the plain binary from outside).
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLORY_SANITIZE=ON \
      -DQUILLORY_WERROR="${QUILLORY_WERROR:-OFF}" >/dev/null
    cmake --build build-asan -j"$(nproc)" --target unit_tests
    sanitizer_environment
    cd build-asan && ctest --output-on-failure -j"$(nproc)" -L unit
    ;;
  fuzz)
    install_missing "${packages[@]}" "${fuzz_packages[@]}"
    # Only the fuzz target, with clang, in a folder of its own; a bounded run (five
    # minutes unless told), from a small kept file and whatever earlier runs found.
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DQUILLORY_TESTS=OFF -DQUILLORY_FUZZ=ON -DQUILLORY_WERROR="${QUILLORY_WERROR:-OFF}" >/dev/null
    cmake --build build-fuzz -j"$(nproc)" --target kept_file_fuzz
    python3 tests/fuzz/seed.py build-fuzz/seeds
    mkdir -p build-fuzz/corpus
    sanitizer_environment
    ./build-fuzz/kept_file_fuzz -max_total_time="${2:-300}" -timeout=10 -rss_limit_mb=2048 \
      build-fuzz/corpus build-fuzz/seeds
    ;;
  bench)
    install_missing "${packages[@]}" "${bench_packages[@]}"
    build -DQUILLORY_BENCH=ON
    exec bash bench/run.sh "${@:2}"
    ;;
  deb)
    install_missing "${packages[@]}" dpkg-dev lintian
    build
    cd build && cpack -G DEB
    # Any error or warning fails; the informational tags are shown, not held against it.
    lintian --fail-on error,warning --display-info quillory_*.deb
    ;;
  translations)
    install_missing "${packages[@]}"
    cmake -S . -B build >/dev/null
    cmake --build build --target translations
    ;;
  *)
    echo "usage: ./dev.sh run | test | sanitize | fuzz [seconds] | bench [--large] | deb | translations" >&2
    exit 2
    ;;
esac
