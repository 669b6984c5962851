#!/usr/bin/env bash
# scripts/check-standalone with the flags of the build being tested: files as they are compile on
# their own, and a header or a source that leans on an include it does not make is named.
set -uo pipefail
root=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/expect.sh"

# expect <name> <expected exit status> <pattern the output must hold> <file...>
expect() {
  local name=$1 status=$2 pattern=$3
  shift 3
  expect_run "$name" "$status" "$pattern" "$root/scripts/check-standalone" -b "$build" -r "$work" -j 2 "$@"
}

# plant <relative path> <text>: a file of the planted tree; the repository's file at that path,
# or its folder, gives the flags.
plant() {
  mkdir -p "$work/$(dirname "$1")"
  printf '%s\n' "$2" >"$work/$1"
}

for file in foundation/BusyGuard.h shell/study/TFollowReadLink.h shell/main_window/TOpenFlow.h \
  shell/main_window/TFmSvPlayer_Main_actions.cpp; do
  plant "$file" "$(cat "$root/$file")"
done
expect "repository files as they are" 0 "4 files compile on their own" foundation/BusyGuard.h \
  shell/study/TFollowReadLink.h shell/main_window/TOpenFlow.h shell/main_window/TFmSvPlayer_Main_actions.cpp

# A header that uses QString without including it: the precompiled header or an earlier source of
# a unity batch would hide it.
plant foundation/PlantedProbe.h $'#pragma once\nstruct PlantedProbe {\n  QString name;\n};'
expect "a header missing an include" 1 "^foundation/PlantedProbe.h: does not compile on its own" \
  foundation/PlantedProbe.h

# A source missing a project include that another source of its batch makes.
sed '/#include "shell\/main_window\/TOpenFlow.h"/d' "$root/shell/main_window/TFmSvPlayer_Main_actions.cpp" \
  >"$work/shell/main_window/TFmSvPlayer_Main_actions.cpp"
expect "a source missing an include" 1 "^shell/main_window/TFmSvPlayer_Main_actions.cpp: does not compile on its own" \
  shell/main_window/TFmSvPlayer_Main_actions.cpp

finish check-standalone
