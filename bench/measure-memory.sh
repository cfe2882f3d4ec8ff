#!/usr/bin/env bash
# Peak resident size and wall time of qv-report on a generated report of SIZE (default 1G).
# usage: bench/measure-memory.sh [SIZE] [BUILD_DIR]
set -euo pipefail
size=${1:-1G}
build=${2:-build-bench}
report=${TMPDIR:-/tmp}/qv-bench-report-$size.xml
[ -f "$report" ] || "$build/bench/qv-generate-report" "$size" "$report"
ls -l "$report"
/usr/bin/time -v "$build/qv-report" --no-progress "$report" > /dev/null 2> "$report.time" || {
  cat "$report.time"; exit 1; }
grep -E 'Elapsed|Maximum resident|User time|System time' "$report.time"
