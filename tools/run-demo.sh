#!/usr/bin/env bash
# Installs what is needed, builds, makes the demo address book (once) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
book=${1:-demo-book}
if [ ! -e "$book/ZUK.mdb" ]; then
  build/quorvane --demo-book "$book"
fi
exec build/quorvane "$book"
