#!/usr/bin/env bash
# Start-up time of the app to its first drawn frame, to the first frame with the login form
# drawn in full and to the table screen made in the background, and the resident memory at exit
# (a second after the first frame, the table screen made), over several runs (the server is
# unreachable, so only the login screen is drawn).
#   bench/startup.sh [RUNS]          offscreen, the software renderer (QT_QUICK_BACKEND=software)
#   bench/startup.sh --x [RUNS]      in a real X window: an Xvfb started here, the xcb platform,
#                                    once with the renderer the app chooses itself (it asks the
#                                    GL driver and takes the software renderer on llvmpipe) and
#                                    once with OpenGL forced (QSG_RHI_BACKEND=opengl)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
app=${QM_BUILD_DIR:-$top/build}/src/app/quillmark
x=0
if [[ ${1:-} == --x ]]; then
  x=1
  shift
fi
runs=${1:-10}

median() { sort -n | awk '{a[NR]=$1} END {if (NR) printf "median %d ms, max %d ms", a[int((NR+1)/2)], a[NR]}'; }

# measure LABEL [VAR=VALUE ...]: the runs with the environment given
measure() {
  local label=$1
  shift
  local first=() form=() table=() rss=() renderer=''
  for _ in $(seq "$runs"); do
    local shot out
    shot=$(mktemp --suffix=.png)
    out=$( { env "$@" /usr/bin/time -f 'rss %M' "$app" --report-startup --screenshot "$shot" --screenshot-delay 1000 \
             --server http://127.0.0.1:9; } 2>&1 )
    first+=("$(sed -n 's/^first frame after \([0-9]*\) ms$/\1/p' <<<"$out")")
    form+=("$(sed -n 's/^login form drawn after \([0-9]*\) ms$/\1/p' <<<"$out")")
    table+=("$(sed -n 's/^table screen made after \([0-9]*\) ms$/\1/p' <<<"$out")")
    rss+=("$(sed -n 's/^rss \([0-9]*\)$/\1/p' <<<"$out")")
    renderer=$(sed -n 's/^renderer: //p' <<<"$out" | head -1)
    rm -f "$shot"
  done
  echo "$label ($runs runs; renderer: $renderer)"
  echo "  start to first frame:       $(printf '%s\n' "${first[@]}" | median)"
  echo "  start to login form drawn:  $(printf '%s\n' "${form[@]}" | grep . | median) (budget 250 ms median)"
  echo "  start to table screen made: $(printf '%s\n' "${table[@]}" | grep . | median)"
  printf '%s\n' "${rss[@]}" | sort -n | awk '{a[NR]=$1} END {printf "  resident memory at exit:    max %.1f MB\n", a[NR]/1024}'
}

if [[ $x == 0 ]]; then
  measure "offscreen, software renderer" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
  exit 0
fi

# A private X server on a free display, stopped when this script ends.
dfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dfile" 2>/dev/null &
xpid=$!
trap 'kill "$xpid" 2>/dev/null || true; rm -f "$dfile"' EXIT
for _ in $(seq 100); do [[ -s $dfile ]] && break; sleep 0.05; done
display=$(head -1 "$dfile")
measure "xcb (Xvfb), renderer chosen by the app" -u QT_QUICK_BACKEND -u QSG_RHI_BACKEND \
  QT_QPA_PLATFORM=xcb DISPLAY=":$display"
measure "xcb (Xvfb), OpenGL forced" -u QT_QUICK_BACKEND QT_QPA_PLATFORM=xcb DISPLAY=":$display" QSG_RHI_BACKEND=opengl
