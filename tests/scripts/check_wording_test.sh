#!/usr/bin/env bash
# scripts/check-wording: clean on the repository, and failing with the file and line of each
# reference planted into a small tree.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/expect.sh"

# expect <name> <tree> <expected exit status> <pattern the output must hold>
wording_in() { cd "$1" && "$root/scripts/check-wording" "$1"; }
expect() { expect_run "$1" "$3" "$4" wording_in "$2"; }

expect "the repository" "$root" 0 "no source refers"

# The words are put together so that this test does not trip the check itself.
sec='Pa''rt'
doc='sp''ec'
pie='pie''ce'
mkdir -p "$work/tree/src"
printf '// Plays the sentence again.\nint repeat();\n' >"$work/tree/src/clean.h"
expect "a clean tree" "$work/tree" 0 "no source refers"

# One row per planted reference: the file, the line planted as its second line, what the
# report must name.
rows=(
  "src/a.cpp|// See ${sec} 4.106 for the steps.|src/a.cpp:2:"
  "src/b.h|// As the ${doc} says, the bar hides.|src/b.h:2:"
  "tests/c_test.cpp|// The ${sec}s hide this command.|tests/c_test.cpp:2:"
  "scripts/run|# read ${doc^^}/${pie}-02.md first|scripts/run:2:"
  "src/d.cpp|  return x;  // per ${doc}|src/d.cpp:2:"
  "README.md|The ${doc}ification asks for it.|README.md:2:"
  "src/f.h|// the word lists of the dictionary ${sec}s|src/f.h:2:"
)
for row in "${rows[@]}"; do
  IFS='|' read -r file line report <<<"$row"
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  printf 'first line\n%s\n' "$line" >"$work/tree/$file"
  expect "$file: $line" "$work/tree" 1 "^$report"
done

# File names.
for name in "docs/${doc}-notes.txt" "tests/${sec,,}_4_test.cpp" "src/${sec,,}2.cpp"; do
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$name")"
  echo "int x;" >"$work/tree/$name"
  expect "file name $name" "$work/tree" 1 "^$name: file name"
done

# Words that only look alike pass.
rm -rf "$work/tree" && mkdir -p "$work/tree/src"
printf 'Parts[0] = 1;\n// the spectrum of the sound\n// special partial parts\nstruct Part {\n  const Part &part = x;\n' >"$work/tree/src/e.cpp"
expect "look-alike words" "$work/tree" 0 "no source refers"

finish check-wording
