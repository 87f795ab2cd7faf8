#!/usr/bin/env bash
# Regenerates docs/screenshots/: 540 x 960 offscreen pictures of the scenes and panels, and screens.png, the
# contact sheet of every state the screen tour reaches, all drawn by the real renderer on Mesa's llvmpipe (no
# display needed). Builds the tests first (configuring build/ with scripts/build.sh when there is none yet):
# the pictures come from the looks tests, which build every scene through its registered builder, and from
# the screen tour, which plays the shipped game to each state and audits it (its summary line is printed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -f "$root/build/build.ninja" ] || "$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target tests_screens tests_app >/dev/null
out="$root/docs/screenshots"
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
COILIX_SCREENSHOT_DIR="$out" \
  "$root/build/tests/tests_screens" --gtest_filter='Shots/Looks.DrawsAtPhoneSizesWithNoControlClipped/*' --gtest_brief=1
# The sheet is written whatever the audit finds; the tour's verdict is its summary line and exit status.
status=0
COILIX_CONTACT_SHEET="$out/screens.png" "$root/build/tests/tests_app" --gtest_filter='ScreenTour.*' --gtest_brief=1 \
  | grep -E '^screen audit:' || status=$?
ls "$out"
exit "$status"
