#!/usr/bin/env bash
# Quillory's one entry point: installs what is missing, builds, then runs the tool
# (`./dev.sh run`) or every test (`./dev.sh test`), or the benchmark (`./dev.sh bench`),
# or makes the .deb (`./dev.sh deb`).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libfontconfig-dev
          libgtest-dev fonts-arphic-uming fonts-dejavu-core librsvg2-bin qt6-translations-l10n
          qt6-wayland)
test_packages=(xvfb xdotool x11-utils imagemagick fontconfig python3 python3-fonttools
               weston desktop-file-utils appstream groff-base dpkg-dev python3-pyatspi at-spi2-core
               dbus-daemon)
bench_packages=(libbenchmark-dev python3 python3-fonttools fontconfig xvfb xdotool xclip)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build build -j"$(nproc)"
}

case "${1:-}" in
  run)
    install_missing "${packages[@]}"
    build
    exec ./build/quillory
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    build
    cd build && ctest --output-on-failure -j"$(nproc)"
    ;;
  bench)
    install_missing "${packages[@]}" "${bench_packages[@]}"
    build -DQUILLORY_BENCH=ON
    exec bash bench/run.sh "${@:2}"
    ;;
  deb)
    install_missing "${packages[@]}" dpkg-dev
    build
    cd build && cpack -G DEB
    ;;
  *)
    echo "usage: ./dev.sh run | test | bench [--large] | deb" >&2
    exit 2
    ;;
esac
