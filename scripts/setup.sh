#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Kivo needs.
# Packages already present are skipped, so a prepared machine runs no apt-get at all.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # libraries the engine wraps
  nlohmann-json3-dev libpugixml-dev libglm-dev libpng-dev libstb-dev
  # the sound tool writes its Ogg files, and tests their samples, with libsndfile
  libsndfile1-dev
  # the window, its OpenGL context and the sound device
  libsdl2-dev libepoxy-dev libopenal-dev
  # the pattern creator's mail client
  libcurl4-openssl-dev
  # the UI art, drawn from its SVG sources at build time
  librsvg2-dev
  # the printable bead sheets, drawn as PDF
  libcairo2-dev libfontconfig-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the sheet tests read the printed PDF back as text and pictures
  poppler-utils
  # a display server of its own for the window tests, its software OpenGL, and a mouse to click it with
  xvfb xdotool libgl1-mesa-dri
  # OpenGL without a display server for headless runs and screenshot tests: EGL on Mesa's surfaceless platform
  libegl1 libegl-mesa0
  # the standard MS-NRBF formatter our piece files are checked against
  mono-mcs mono-runtime
  # a mail server with STARTTLS and AUTH for the mail tests, and the tool that makes its certificate
  python3-aiosmtpd openssl
  # a decimal-comma language, to show that stored numbers do not depend on it
  locales
  # the web version: its compiler, apt-get source for the libraries it compiles itself, and the
  # font its printable sheets carry, cut to its Latin letters by fontTools
  emscripten dpkg-dev fonts-dejavu-core python3-fonttools
  # the web version's icons, drawn from their SVG at build time
  librsvg2-bin
  # the browser tests of the web version, in a headless browser driven from Node
  chromium nodejs
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# Some Node.js packages bring npm along; Debian's does not.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_prefix=(sudo)
fi

# The web build compiles zlib, libpng and pugixml from their Debian sources (apt-get source).
update_needed=false
if [ -f /etc/apt/sources.list.d/debian.sources ] && ! grep -q '^Types:.*deb-src' /etc/apt/sources.list.d/debian.sources; then
  echo "Adding Debian's source packages to the apt sources"
  "${sudo_prefix[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  update_needed=true
elif [ -f /etc/apt/sources.list ] && ! grep -q '^deb-src' /etc/apt/sources.list && grep -q '^deb ' /etc/apt/sources.list; then
  echo "Adding Debian's source packages to the apt sources"
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo_prefix[@]}" tee -a /etc/apt/sources.list >/dev/null
  update_needed=true
fi

if [ ${#missing[@]} -gt 0 ] || [ "$update_needed" = true ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_prefix[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_prefix[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  "${sudo_prefix[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_prefix[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_prefix[@]}" locale-gen
fi
