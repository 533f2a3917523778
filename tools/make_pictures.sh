#!/usr/bin/env bash
# Rebuilds resources/splash.jpg and resources/about.jpg with tools/make_pictures.cpp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O1 -fPIC "$root/tools/make_pictures.cpp" -o "$out/make_pictures" \
  $(pkg-config --cflags --libs Qt6Gui) -ljpeg
QT_QPA_PLATFORM=offscreen "$out/make_pictures" "$root/resources/splash.jpg" \
  "$root/resources/about.jpg"
