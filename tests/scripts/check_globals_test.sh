#!/usr/bin/env bash
# scripts/check-globals on a copy of the program's headers: clean as they are, failing with the file
# and line of each mutable global planted into them, and with the name of a listed one that went.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/expect.sh"

mkdir "$work/tree"
(cd "$root" && find . \( -path ./tests -o -path ./bench -o -path './build*' -o -path './.*' \) -prune \
  -o -name '*.h' -print0 | xargs -0 cp --parents -t "$work/tree")

# expect <name> <expected exit status> <pattern the output must hold>
expect() { expect_run "$1" "$2" "$3" "$root/scripts/check-globals" "$work/tree"; }

# plant <file> <lines>: appends lines (\n between them) to a copied header, keeping the original
# beside it; prints the number of the first line planted.
plant() {
  cp "$work/tree/$1" "$work/original"
  echo $(($(wc -l <"$work/tree/$1") + 1))
  printf '%b\n' "$2" >>"$work/tree/$1"
}

expect "the headers as they are" 0 "mutable globals, none new"

# A header, the lines planted into it, the global the report must name ("" for none: still clean).
rows=(
  'foundation/TextUtils.h|extern int PlantedCount;|PlantedCount'
  'subtitles/TsrtH_Pool.h|extern TsrtH_Pool *SecondPool;|SecondPool'
  'shell/study/IStudyRun.h|extern bool PlantedFirst, *PlantedSecond;|PlantedSecond'
  'foundation/ProgramPaths.h|extern const char *PlantedText;|PlantedText'
  'foundation/ProgramPaths.h|extern QString\n    PlantedSplit;|PlantedSplit'
  'playback/engines/BassLoader.h|extern void (*PlantedHook)(int);|PlantedHook'
  'foundation/TextUtils.h|extern QString PlantedTable[4];|PlantedTable'
  'foundation/TextUtils.h|extern const QString PlantedName;|'
  'foundation/TextUtils.h|extern QString *const PlantedFixed;|'
  'foundation/TextUtils.h|extern int PlantedFunction(int a, int b);|'
  'foundation/TextUtils.h|extern "C" int planted_call(void);|'
  'foundation/TextUtils.h|extern template class QList<int>;|'
  'foundation/TextUtils.h|// extern int PlantedInAComment;|'
)
for row in "${rows[@]}"; do
  IFS='|' read -r file lines name <<<"$row"
  at=$(plant "$file" "$lines")
  if [ -n "$name" ]; then
    expect "$file: $lines" 1 "^$file:$at: $name is a new mutable global"
  else
    expect "$file: $lines" 0 "none new"
  fi
  mv "$work/original" "$work/tree/$file"
done

# A listed global that went must leave the list too.
sed -i '/extern TsrtH_Pool \*SubtitlePool;/d' "$work/tree/subtitles/TsrtH_Pool.h"
expect "a listed global gone" 1 "^subtitles/TsrtH_Pool.h: SubtitlePool is no longer a mutable global there"

finish check-globals
