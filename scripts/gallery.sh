#!/usr/bin/env bash
# Renders the pictures the README shows into docs/. The photographs come
# from the shared sample folder given as the first argument; without it only
# the test-chart pictures are made.
set -euo pipefail
cd "$(dirname "$0")/.."
photos=${1:-}
render=build/tools/vitrel-render
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target TaviskVitrel vitrel-render >/dev/null
mkdir -p docs

# The 1920x1080 chart at render scale 0.5 keeps the repository small.
half() { "$render" -q --scale 0.5 "$@"; }
half -o docs/demo.jpg
half --set 'optic=Fluted Glass' --set stock=0 --set rotation=0 -o docs/fluted-glass.jpg
half --preset 'Calcite / Iceland Spar' -o docs/iceland-spar.jpg
"$render" -q --contact-sheet --chart-size 224x126 -o docs/presets.jpg

if [ -n "$photos" ]; then
  "$render" -q "$photos/coffee.png" --preset 'Snowflake / Ice Flake' -o docs/coffee-ice-flake.jpg
  "$render" -q "$photos/chelsea.png" --preset 'Kaleidoscope / Six Facets' -o docs/chelsea-kaleidoscope.jpg
  "$render" -q "$photos/hubble_deep_field.jpg" --preset 'Prism / Star of Bethlehem' --scale 0.64 -o docs/hubble-star.jpg
fi
ls -l docs
