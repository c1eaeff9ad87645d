#!/usr/bin/env bash
# Fails when a C++ source differs from what .clang-format makes of it, and
# names each such file. Run from anywhere; checks the tracked sources.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
if [ -z "$FORMAT" ]; then
    echo "check-format: clang-format not found (Debian package clang-format)" >&2
    exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
# --dry-run names every line that would change as FILE:LINE:COL: warning ...
mapfile -t differ < <(printf '%s\0' "${files[@]}" \
    | xargs -0 -P "$(nproc)" -n 16 "$FORMAT" --dry-run 2>&1 \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
    printf '%s\n' "${differ[@]}" >&2
    echo "check-format: ${#differ[@]} of ${#files[@]} sources differ from .clang-format; run: $FORMAT -i FILE" >&2
    exit 1
fi
echo "check-format: ${#files[@]} sources follow .clang-format"
