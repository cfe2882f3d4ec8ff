#!/usr/bin/env bash
# Instructions executed formatting a generated report, split into libxml2's own share and the
# rest, and by thread (from 1 MiB on, libxml2 runs on a second thread), counted by callgrind:
# repeatable where wall-clock timings on a shared machine are not.
# usage: bench/count-instructions.sh [SIZE|REPORT.xml] [BUILD_DIR]
# A SIZE (2M by default) counts a report from qv-generate-report, written without indentation;
# an existing file is counted as it is, e.g. one from bench/gen_report.py, indented as the
# analyser writes its reports (what the parser's blank-run checks are for).
set -euo pipefail
size=${1:-2M}
build=${2:-build-bench}
if [ -f "$size" ]; then
  report=$size
else
  report=${TMPDIR:-/tmp}/qv-count-report-$size.xml
fi
out=${TMPDIR:-/tmp}/qv-callgrind.out
[ -f "$report" ] || "$build/bench/qv-generate-report" "$size" "$report" > /dev/null
rm -f "$out" "$out"-*
valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out" \
  "$build/qv-report" --no-progress "$report" > /dev/null 2> "$out.log"
for part in "$out"-*; do
  callgrind_annotate "$part" 2>/dev/null | grep -v 'PROGRAM TOTALS' | grep -E '^\s*[0-9,]+ \(' |
    awk -v thread="${part##*-}" '{ gsub(",", "", $1); total += $1; if ($NF ~ /libxml2/) xml += $1 }
         END { printf "thread %s: %d instructions, %d in libxml2\n", thread, total, xml }'
done | tee "$out.threads"
awk '{ total += $3; xml += $5 }
     END { printf "instructions: %d total, %d in libxml2 (%.2f times what libxml2 itself executes)\n",
           total, xml, total / xml }' "$out.threads"
