#!/usr/bin/env bash
# Start-up time of the app to its first drawn frame (the login screen), and the resident
# memory at that point, over several runs. The app runs offscreen with the software renderer.
#   bench/startup.sh [RUNS]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
app=${QM_BUILD_DIR:-$top/build}/src/app/quillmark
runs=${1:-10}
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
times=(); rss=()
for _ in $(seq "$runs"); do
  shot=$(mktemp --suffix=.png)
  out=$( { /usr/bin/time -f 'rss %M' "$app" --report-startup --screenshot "$shot" --screenshot-delay 0 \
           --server http://127.0.0.1:9; } 2>&1 )
  times+=("$(sed -n 's/^first frame after \([0-9]*\) ms$/\1/p' <<<"$out")")
  rss+=("$(sed -n 's/^rss \([0-9]*\)$/\1/p' <<<"$out")")
  rm -f "$shot"
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" '{a[NR]=$1} END {printf "start to first frame: median %d ms, max %d ms (%d runs)\n", a[int((n+1)/2)], a[n], n}'
printf '%s\n' "${rss[@]}" | sort -n | awk '{a[NR]=$1} END {printf "resident memory at exit: max %.1f MB\n", a[NR]/1024}'
