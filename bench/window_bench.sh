#!/usr/bin/env bash
# The game in a real window, played in real time by the same automation scripts as headless runs,
# at 1280x800 on a display of its own (Xvfb; Mesa's llvmpipe draws): the median frame's rate and
# the peak memory of
#   - the builder on the largest board (29 x 29 pegs), empty and with a bead on every peg,
#   - the gallery with a page of ten 1,000-bead pieces.
# A benchmark, not a test: it prints, never fails.
#   bench/window_bench.sh BUILD [BUILD...]
# BUILD is a build folder (its kivo/kivo, bench/write_bench_pieces and content/). Several are
# measured in turn, scene by scene, so that their figures are taken side by side.
set -euo pipefail
seconds="${KIVO_BENCH_SECONDS:-8}"
[ $# -ge 1 ] || { echo "usage: bench/window_bench.sh BUILD [BUILD...]" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
first="$(realpath "$1")"

# Opening the board from the menu's ring; the recent-board snapshot brings the beads back.
open_board='until scene MainMenu 60
wait 4
tap @stor_firkant
until scene Builder 60
wait 3'
{
  echo "$open_board"
  for peg in $(seq 0 840); do echo "tap peg:$peg"; done
  echo "wait 1"
  echo "tap @BackButton"
  echo "until scene MainMenu 60"
} >"$work/fill.txt"
printf '%s\nwait %s\n' "$open_board" "$seconds" >"$work/builder.txt"
printf 'until scene MainMenu 60\nwait 4\ntap @OpenGalleryButton\nwait 4\nwait %s\n' "$seconds" >"$work/gallery.txt"

mkdir -p "$work/empty" "$work/full" "$work/gallery"
"$first/kivo/kivo" --headless --script "$work/fill.txt" --data-dir "$work/full" --content "$first/content" \
  --size 1280x800 >/dev/null 2>&1
"$first/bench/write_bench_pieces" "$work/gallery"

# The median frame of the last $seconds as frames per second, from a frame-stats file.
median_fps() {
  awk -v span="$seconds" '!/^#/ { t[n++] = $2 }
    END { for (i = 1; i < n; i++) if (t[i] >= t[n-1] - span) print t[i] - t[i-1] }' "$1" |
    sort -g | awk '{ d[m++] = $1 } END { printf "%.1f", m ? 1 / d[int(m / 2)] : 0 }'
}

run() {  # build scene data-folder script
  local build data
  build="$(realpath "$1")"
  data="$work/run-data"
  rm -rf "$data" && cp -r "$work/$3" "$data"
  xvfb-run -a -s '-screen 0 1280x800x24' /usr/bin/time -f '%M' -o "$work/memory" \
    "$build/kivo/kivo" --script "$work/$4" --data-dir "$data" --content "$build/content" --size 1280x800 \
    --frame-stats "$work/stats.txt" >/dev/null 2>"$work/err" || { echo "$2 ($1): failed"; tail -3 "$work/err"; return; }
  printf '%-26s %-40s %6s fps %5d MB peak\n' "$2" "$1" "$(median_fps "$work/stats.txt")" \
    "$(( $(tail -1 "$work/memory") / 1024 ))"
}

for scene in "builder, empty board:empty:builder.txt" "builder, full board:full:builder.txt" \
             "gallery, ten pieces:gallery:gallery.txt"; do
  IFS=: read -r name data script <<<"$scene"
  for build in "$@"; do run "$build" "$name" "$data" "$script"; done
done
