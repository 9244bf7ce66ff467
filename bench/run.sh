#!/usr/bin/env bash
# The benchmark: builds the fixtures (tiny fonts under private fontconfig configurations),
# caches them, prints in-process figures of the font path, then measures the real binary
# against the bare Qt baseline under its own Xvfb. Run it with `./dev.sh bench`; with
# `--large` (or BENCH_LARGE=1) it measures 100 000 families too. BENCH_COUNTS chooses the
# shapes: "N" is N fonts in folders of 1 000, "one-N" the same N fonts in one folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=bench/out
default_counts="1000 10000 50000 one-50000"
if [ "${1:-}" = "--large" ] || [ "${BENCH_LARGE:-0}" = 1 ]; then default_counts+=" 100000"; fi
counts=(${BENCH_COUNTS:-$default_counts})

/usr/bin/python3 -c "import fontTools" 2>/dev/null || {
  echo "bench: /usr/bin/python3 cannot import fontTools (Debian package python3-fonttools)" >&2
  exit 1
}
mkdir -p "$out"
echo "Fixtures: ${counts[*]} fonts"
conf=""
for conf in $(/usr/bin/python3 bench/make_fonts.py "$out" "${counts[@]}"); do
  FONTCONFIG_FILE="$conf" fc-cache >/dev/null  # Quillory starts from caches, as on a real machine
done
[ -f "$conf" ] || { echo "bench: no configuration written" >&2; exit 1; }

echo "In-process figures (Google Benchmark):"
for n in "${counts[@]}"; do
  echo "-- ${n/one-/one folder of } fixture families (plus the system's)"
  FONTCONFIG_FILE="$PWD/$out/fonts-$n.conf" "$build/bench/quillory_font_bench" --benchmark_min_time=0.2 2>/dev/null |
    grep -E '^(LoadCatalog|InstalledFamilies|ReadKeptStart|PickAndLayOut|FilterFamilies)'
done

echo "-- the font list filled as the window loads, then shown and painted (made-up names)"
"$build/bench/quillory_list_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E '^FillListAndShow'

echo "-- the preview with pasted text (installed fonts)"
"$build/bench/quillory_preview_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E '^PreviewPaste'

echo "Whole process under Xvfb (this takes a few minutes):"
/usr/bin/python3 bench/measure.py "$build/quillory" "$build/bench/quillory_baseline" "$out" "${counts[@]}"
echo "Table written to $out/results.md"
/usr/bin/python3 bench/paste.py "$build/quillory" "$out"  # pasted 1 MB and 10 MB: table in $out/paste.md
