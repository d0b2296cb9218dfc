#!/usr/bin/env bash
# Formats the C++ files of src/, tests/, bench/ and fuzz/ with clang-format 14 and the
# repository's .clang-format.
#   scripts/format.sh           formats every file in place
#   scripts/format.sh --check   lists the files that are not formatted; exits 1 if there are any
#   CLANG_FORMAT                the clang-format to use (default clang-format-14, else clang-format)
# Another major version of clang-format formats differently, so only 14 is taken.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

cf=${CLANG_FORMAT:-}
if [ -z "$cf" ]; then
  if command -v clang-format-14 >/dev/null 2>&1; then cf=clang-format-14; else cf=clang-format; fi
fi
if ! command -v "$cf" >/dev/null 2>&1; then
  echo "format: $cf not found (Debian: apt-get install clang-format; scripts/bootstrap.sh does)" >&2
  exit 2
fi
if ! "$cf" --version | grep -q 'version 14\.'; then
  echo "format: $("$cf" --version) is not clang-format 14; set CLANG_FORMAT" >&2
  exit 2
fi

cd "$top"
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -not -path '*/node_modules/*' -print0 | sort -z)

if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$cf" -i --style=file
  exit 0
fi

# One file per line for each file whose formatted text differs from what is there.
unformatted=$(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" sh -c \
  '"$0" --style=file "$1" | cmp -s - "$1" || printf "%s\n" "$1"' "$cf" | sort)
if [ -n "$unformatted" ]; then
  printf '%s\n' "$unformatted"
  echo "format: $(printf '%s\n' "$unformatted" | wc -l) of ${#files[@]} files are not formatted (scripts/format.sh formats them)" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"
