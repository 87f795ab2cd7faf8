#!/usr/bin/env bash
# Regenerates docs/screenshots/: one 540 x 960 offscreen picture per scene and panel, drawn by the real
# renderer on Mesa's llvmpipe (no display needed). Builds the looks tests first (configuring build/ with
# scripts/build.sh when there is none yet); the pictures come from those tests, which build every scene
# through its registered builder and check it as they draw it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -f "$root/build/build.ninja" ] || "$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target tests_screens >/dev/null
out="$root/docs/screenshots"
mkdir -p "$out"
COILIX_SCREENSHOT_DIR="$out" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$root/build/tests/tests_screens" --gtest_filter='Shots/Looks.DrawsAtPhoneSizesWithNoControlClipped/*' --gtest_brief=1
ls "$out"
