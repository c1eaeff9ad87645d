#!/bin/sh
# Pictures of the script wizard, the about dialog, the reboot prompt, the
# text wizard and the template choice in
# English and Russian under a virtual X server, for looking at clipped or
# untranslated texts. Usage: dialog-shots.sh <build folder> [output folder]
set -eu
build=${1:?usage: dialog-shots.sh <build folder> [output folder]}
out=${2:-$build/dialog-shots}
cmake --build "$build" --target qorse_dialog_shots qorse_data -j2
for lang in EN RU; do
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/qor_se/ui/qorse_dialog_shots" "$build/qor_se/data" "$lang" "$out"
done
