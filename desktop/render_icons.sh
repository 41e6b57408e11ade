#!/usr/bin/env bash
# Renders the theme icon's PNG sizes from its SVG. Run after changing the SVG and commit the
# results; the build installs the committed files. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons/hicolor"
id=io.github.dovrek.Dovrek
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "scalable/apps/$id.svg" -o "${size}x${size}/apps/$id.png"
done
