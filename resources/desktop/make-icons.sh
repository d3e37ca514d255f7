#!/usr/bin/env bash
# Renders the application icon (org.lumeroc.Lumeroc.svg, drawn for Lumeroc) at the usual hicolor sizes
# with rsvg-convert. Run it again after changing the drawing; the PNG files are committed.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" org.lumeroc.Lumeroc.svg -o "icons/${size}x${size}/org.lumeroc.Lumeroc.png"
done
