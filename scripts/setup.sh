#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Kivo needs.
# Packages already present are skipped, so a prepared machine runs no apt-get at all.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # libraries the engine wraps
  nlohmann-json3-dev libpugixml-dev libglm-dev libpng-dev libsndfile1-dev
  # the window, its OpenGL context and the sound device
  libsdl2-dev libepoxy-dev libopenal-dev
  # the pattern creator's mail client
  libcurl4-openssl-dev
  # the UI art, drawn from its SVG sources at build time
  librsvg2-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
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
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_prefix=(sudo)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_prefix[@]}" apt-get update -qq
  "${sudo_prefix[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  "${sudo_prefix[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_prefix[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_prefix[@]}" locale-gen
fi
