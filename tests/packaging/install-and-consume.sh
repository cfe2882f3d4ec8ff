#!/usr/bin/env bash
# install-and-consume.sh BUILD_DIR SOURCE_DIR CXX VERSION [COMPILER_FLAGS]
# Installs BUILD_DIR into a temporary prefix, moves the prefix elsewhere (everything installed
# must find its parts relative to itself), then checks the installed library, headers and
# program, and builds and runs the example consumer (CMake package) and a one-file program
# (pkg-config) against it.
set -euo pipefail
build=$1 source=$2 cxx=$3 version=$4 flags=${5:-}
demo=$source/examples/demo-report.xml
golden=$source/examples/demo-report.txt

work=$(mktemp -d /tmp/qv_install_XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
unset LD_LIBRARY_PATH

pc=$(find "$prefix" -name QvReport.pc)
[ -n "$pc" ] || fail "no QvReport.pc installed"
libdir=$(dirname "$(dirname "$pc")")
[ -f "$prefix/lib/cmake/QvReport/QvReportConfigVersion.cmake" ] ||
  [ -f "$libdir/cmake/QvReport/QvReportConfigVersion.cmake" ] || fail "no CMake package version file"

# The library: versioned name, development link, and nothing exported but the Qv_ classes.
[ -L "$libdir/libQv_Report.so" ] || fail "no development link libQv_Report.so"
soname=$(readelf -d "$libdir/libQv_Report.so.1" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libQv_Report.so.1 ] || fail "soname is '$soname'"
foreign=$(nm -D -C --defined-only "$libdir/libQv_Report.so.1" | cut -d' ' -f3- |
  grep -Ev '^((typeinfo|typeinfo name|vtable) for )?Qv_|^QV_REPORT_1$' || true)
[ -z "$foreign" ] || fail "exported beyond the Qv_ classes: $foreign"

# Every public header, in their own directory, and nothing else there.
(cd "$source/include" && ls *.h) >"$work/headers.expected"
(cd "$prefix/include/QvReport" && ls) >"$work/headers.installed"
cmp -s "$work/headers.expected" "$work/headers.installed" ||
  fail "installed headers differ: $(diff "$work/headers.expected" "$work/headers.installed")"

# The installed program runs from this prefix, with the library installed beside it.
"$prefix/bin/qv-report" "$demo" | cmp -s - "$golden" || fail "installed qv-report output differs"
"$prefix/bin/qv-report" --format events "$demo" >"$work/events"
count() { grep -c "$1" "$work/events" || true; }

# The example consumer, configured through find_package(QvReport).
cmake -S "$source/examples/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$flags" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the consumer does not configure"; }
cmake --build "$work/consumer" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the consumer does not build"; }
"$work/consumer/report-outline" "$demo" >"$work/outline"
expect_line() {
  grep -qxF -- "$1" "$work/outline" || { cat "$work/outline"; fail "consumer output lacks '$1'"; }
}
expect_line "outline ($(count '"call":"BeginSubtopic"') subtopics, $(count '"call":"BeginSubtopic".*"flag":true}') failing):"
expect_line "index entries: $(count '"call":"AddIndex"'), with timing errors: $(count '"call":"AddIndex".*"flag":true}')"
expect_line "paths to improve: $(count '"call":"AddImprovementWizard"')"
expect_line "report text: $(wc -c <"$golden") bytes, $(wc -l <"$golden") lines"
expect_line "  ! Timing summary"
# The record interface: the demo's worst path, from its path records.
"$work/consumer/worst-paths" "$demo" 3 >"$work/worst"
grep -qxF "6 paths listed, 3 failing, worst slack -0.318ns" "$work/worst" ||
  { cat "$work/worst"; fail "worst-paths names the wrong totals"; }
[ "$(sed -n 2p "$work/worst" | awk '{print $1, $2, $4}')" = "-0.318ns lantern/phase_acc_7 lantern/glow_q" ] ||
  { cat "$work/worst"; fail "worst-paths names the wrong worst path"; }
[ "$(wc -l <"$work/worst")" -eq 4 ] || { cat "$work/worst"; fail "worst-paths lists more than asked"; }
if "$work/consumer/report-outline" "$work/missing.xml" >/dev/null 2>"$work/error"; then
  fail "the consumer succeeded on a missing file"
fi
grep -q "No such file or directory" "$work/error" || fail "no message for a missing file"

# A one-file program built with nothing but pkg-config's flags.
if command -v pkg-config >/dev/null; then
  export PKG_CONFIG_PATH=$libdir/pkgconfig
  [ "$(pkg-config --modversion QvReport)" = "$version" ] || fail "pkg-config version"
  cat >"$work/print.cpp" <<'PROGRAM'
#include <Qv_FormatXmlReport.h>
#include <cstdio>
class PrintSink : public Qv_DisplayXml {
  void AddText(const StringBase &text) override { std::fwrite(text.c_str(), 1, text.Length(), stdout); }
};
int main(int, char **argv) {
  PrintSink sink;
  Qv_FormatOptions options;
  return Qv_FormatXmlReport(argv[1], &sink, options).Format() ? 0 : 1;
}
PROGRAM
  # shellcheck disable=SC2046,SC2086
  "$cxx" -std=c++17 $flags -o "$work/print" "$work/print.cpp" $(pkg-config --cflags --libs QvReport) \
    -Wl,-rpath,"$(pkg-config --variable=libdir QvReport)"
  "$work/print" "$demo" | cmp -s - "$golden" || fail "the pkg-config program's output differs"
else
  echo "pkg-config not found: its check was skipped"
fi
echo "installed, consumed and run from $prefix"
