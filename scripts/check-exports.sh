#!/usr/bin/env bash
# The module must export exactly the two OpenFX entry points.
set -euo pipefail
syms=$(nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRVW]$/ {print $3}' | sort)
expected=$'OfxGetNumberOfPlugins\nOfxGetPlugin'
if [ "$syms" != "$expected" ]; then
  echo "unexpected exports:" >&2; echo "$syms" >&2; exit 1
fi
