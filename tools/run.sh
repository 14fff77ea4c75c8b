#!/usr/bin/env bash
# Sets the machine up, builds the program and starts it on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target viderur
exec build/release/app/viderur "$@"
