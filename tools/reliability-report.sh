#!/usr/bin/env bash
# Builds, runs the whole test suite with ZUK_RELIABILITY_DIR set, and writes
# docs/reliability.md from every *.reliability file the tests wrote there.
#
# A test that counts faults writes <name>.reliability into $ZUK_RELIABILITY_DIR, one line per
# row, six tab-separated fields:
#   fault <TAB> where injected <TAB> runs <TAB> rows lost <TAB> integrity failures <TAB> test
# Usage: tools/reliability-report.sh [BUILD_DIR]   (default build-reliability)
#        tools/reliability-report.sh --from DIR    (the records of a whole, green ctest run
#                                                   made with ZUK_RELIABILITY_DIR=DIR)
# ZUK_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/reliability.md
jobs=${ZUK_JOBS:-$(nproc 2>/dev/null || echo 2)}
export QT_QPA_PLATFORM=offscreen

if [ "${1:-}" = "--from" ]; then
  records=${2:?--from needs the folder of the records}
else
  build=${1:-build-reliability}
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  records=$(mktemp -d)
  trap 'rm -rf "$records"' EXIT
  status=0
  ZUK_RELIABILITY_DIR="$records" ctest --test-dir "$build" --output-on-failure -j "$jobs" \
    >"$records/ctest.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -40 "$records/ctest.log" >&2
    echo "reliability-report: the tests failed; $out is left as it was" >&2
    exit "$status"
  fi
fi
shopt -s nullglob
files=("$records"/*.reliability)
if [ ${#files[@]} -eq 0 ]; then
  echo "reliability-report: no test wrote a .reliability file" >&2
  exit 1
fi

mkdir -p docs
{
  echo "# Reliability: faults injected and what they cost"
  echo
  echo "Written by \`tools/reliability-report.sh\` from the test runs of commit"
  echo "\`$(git rev-parse --short HEAD 2>/dev/null || echo unknown)\`, not by hand. Each row is"
  echo "one fault at one place; *runs* counts the runs in which that fault was injected (for a"
  echo "write point, one run per point of the command); *lost* counts runs after which the"
  echo "affected rows were neither wholly old nor wholly new, or were not stored without the"
  echo "user being told and the screen keeping them; *integrity* counts runs after which"
  echo "\`PRAGMA integrity_check\` on a fresh connection was not \"ok\". Every test that writes a"
  echo "\`.reliability\` file adds its rows here."
  echo
  echo "| Fault | Where injected | Runs | Lost | Integrity failures | Test |"
  echo "|---|---|---:|---:|---:|---|"
  cat "${files[@]}" | awk -F'\t' 'NF >= 6 {
      gsub(/\|/, "\\|", $2)
      printf "| %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6
      runs += $3; lost += $4; bad += $5
    }
    END { printf "| **all** | | **%d** | **%d** | **%d** | |\n", runs, lost, bad }'
} >"$out"
echo "reliability-report: wrote $out from ${#files[@]} file(s)"
