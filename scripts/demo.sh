#!/usr/bin/env bash
# Builds the plug-in and the command-line renderer, then renders the
# built-in test chart through the default glass to vitrel-demo.png
# (or to the file named as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

out=${1:-vitrel-demo.png}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target TaviskVitrel vitrel-render
build/tools/vitrel-render --bundle build/TaviskVitrel.ofx.bundle -o "$out"
