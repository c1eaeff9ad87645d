#!/bin/sh
# The main window after analysing the infected sample, as a PNG, taken under
# a virtual X server.  Usage: qorparse/ui/tests/screenshot.sh BUILD_DIR [OUT.png]
set -e
build=${1:?usage: screenshot.sh BUILD_DIR [OUT.png]}
out=${2:-qorparse-window.png}
case $out in /*) ;; *) out=$PWD/$out ;; esac
cmake --build "$build" --target TForm1Test qorparse-cli qorparse_data
QORPARSE_SCREENSHOT=$out xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/qorparse/ui/tests/TForm1Test" droppedReportAnalysedAsTheCommandLineDoes
echo "$out"
