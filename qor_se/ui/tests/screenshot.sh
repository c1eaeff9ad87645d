#!/bin/sh
# A picture of the editor under a virtual X server: the bundled example
# script with one command misspelt, the check run (the error line marked, the
# caret on it, the quiet check's underline), then the caret on a command so
# that the help pane describes it. Usage:
#   screenshot.sh <build folder> [output.png] [EN|RU]
# The picture is for looking at; it is not committed.
set -eu
build=${1:?usage: screenshot.sh <build folder> [output.png] [EN|RU]}
out=${2:-$build/qor_se-window.png}
lang=${3:-EN}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target qorse_window_shot qorse_data -j2
script=$(mktemp --suffix=.qor)
trap 'rm -f "$script"' EXIT
# Line 13 "DeleteFile(" becomes "DeleteFil(", an undeclared identifier.
sed '13s/DeleteFile(/DeleteFil(/' "$here/../../data/examples/cleanup-example.qor" > "$script"
xvfb-run -a -s "-screen 0 800x700x24" \
  "$build/qor_se/ui/qorse_window_shot" "$out" "$script" 10:3 "LANG=$lang"
