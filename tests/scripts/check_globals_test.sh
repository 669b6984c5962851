#!/usr/bin/env bash
# scripts/check-globals on a copy of the program's sources: clean as they are, failing with the file
# and line of each mutable global planted into them, and with the name of a listed one that went.
# The planted cases read only the few files they plant into, with the list's lines of those files
# (a copy of the script beside them): the whole program read once per case took minutes on a busy
# machine.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/expect.sh"

mkdir "$work/whole"
(cd "$root" && find . \( -path ./tests -o -path ./bench -o -path './build*' -o -path './.*' \) -prune \
  -o \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 | xargs -0 cp --parents -t "$work/whole")
expect_run "the program as it is" 0 "mutable globals, none new" "$root/scripts/check-globals" "$work/whole"

planted=(foundation/TextUtils.h foundation/TextUtils.cpp foundation/ProgramPaths.h subtitles/TsrtH_Pool.h
  subtitles/TFmSvMFPrj.cpp shell/study/IStudyRun.h playback/engines/BassLoader.h)
mkdir "$work/tree" "$work/check"
(cd "$work/whole" && cp --parents -t "$work/tree" "${planted[@]}")
cp "$root/scripts/check-globals" "$work/check/"
grep -E "^($(IFS='|'; echo "${planted[*]}")) " "$root/scripts/mutable-globals.txt" >"$work/check/mutable-globals.txt"

# expect <name> <expected exit status> <pattern the output must hold>
expect() { expect_run "$1" "$2" "$3" "$work/check/check-globals" "$work/tree"; }

# plant <file> <lines>: appends lines (\n between them) to a copied header, keeping the original
# beside it; prints the number of the first line planted.
plant() {
  cp "$work/tree/$1" "$work/original"
  echo $(($(wc -l <"$work/tree/$1") + 1))
  printf '%b\n' "$2" >>"$work/tree/$1"
}

expect "the headers as they are" 0 "mutable globals, none new"

# A file, the lines planted into it, the global the report must name ("" for none: still clean),
# and how many lines below the first planted one the report puts it (0 when left out).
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
  # File-scope variables of a source, in a namespace, an anonymous one or none.
  'foundation/TextUtils.cpp|int g_planted = 0;|g_planted'
  'foundation/TextUtils.cpp|namespace {\nQString plantedName;\n}|plantedName|1'
  'foundation/TextUtils.cpp|namespace planted::inner {\nstatic bool plantedFlag{true};\n}|plantedFlag|1'
  'foundation/TextUtils.cpp|thread_local int plantedCount;|plantedCount'
  'foundation/TextUtils.cpp|const char *plantedText = "";|plantedText'
  'foundation/TextUtils.cpp|struct {\n  int a;\n} plantedRows[] = {{1}};|plantedRows'
  'foundation/TextUtils.cpp|std::map<QString, int> plantedA, *plantedB;|plantedB'
  'foundation/TextUtils.cpp|const QString kPlanted = "x";\nconstexpr int kPlantedSize = 1;|'
  'foundation/TextUtils.cpp|const char *const kPlanted = "";\nconst std::pair<const char *, int *> kPlantedPairs[] = {};|'
  'foundation/TextUtils.cpp|const struct {\n  int a;\n} kPlantedRows[] = {{1}};|'
  'foundation/TextUtils.cpp|int PlantedCounter() {\n  static int count = 0;\n  return ++count;\n}|'
  'foundation/TextUtils.cpp|const auto kPlantedCall = [] {\n  static int n = 0;\n  return ++n;\n};|'
  'foundation/TextUtils.cpp|static void plantedHelper(int a);\nstruct PlantedRow {\n  int a = 0;\n};|'
  # What the reading must step over: a constructor's initialiser list, a raw string, a macro.
  'foundation/TextUtils.cpp|struct Planted {\n  Planted();\n  int a, b;\n};\nPlanted::Planted() : a{1}, b(2) {\n  static int calls = 0;\n}\nint plantedAfter = 0;|plantedAfter|7'
  'foundation/TextUtils.cpp|const char *const kPlantedRaw = R"({ "a" )";\nint plantedAfterRaw;|plantedAfterRaw|1'
  'foundation/TextUtils.cpp|#define PLANTED_OPEN {\nint plantedAfterMacro;|plantedAfterMacro|1'
  # Inline variables, and static data members wherever their class is.
  'foundation/TextUtils.h|inline int PlantedInline = 0;|PlantedInline'
  'foundation/TextUtils.h|inline const QString kPlantedInline = "";\ninline constexpr int kPlantedSize = 1;|'
  'foundation/TextUtils.h|struct PlantedHolder {\n  static int count;\n  static const int kMax = 3;\n  static constexpr int kMin = 1;\n  int member = 0;\n  static int Count();\n};|PlantedHolder::count|1'
  'foundation/TextUtils.h|class PlantedHolder {\n  Q_OBJECT\n public:\n  static inline QString name;\n};|PlantedHolder::name|1'
  'foundation/TextUtils.cpp|namespace {\nstruct PlantedOuter {\n  struct Inner {\n    static QString *last;\n  };\n};\n}|PlantedOuter::Inner::last|3'
  'foundation/TextUtils.cpp|template <class T = int>\nstruct PlantedTemplate {\n  static T made;\n};|PlantedTemplate::made|2'
)
for row in "${rows[@]}"; do
  IFS='|' read -r file lines name below <<<"$row"
  at=$(plant "$file" "$lines")
  if [ -n "$name" ]; then
    expect "$file: $lines" 1 "^$file:$((at + ${below:-0})): $name is a new mutable global"
  else
    expect "$file: $lines" 0 "none new"
  fi
  mv "$work/original" "$work/tree/$file"
done

# A listed global that went must leave the list too.
sed -i '/extern TsrtH_Pool \*SubtitlePool;/d' "$work/tree/subtitles/TsrtH_Pool.h"
expect "a listed global gone" 1 "^subtitles/TsrtH_Pool.h: SubtitlePool is no longer a mutable global there"
sed -i '/^bool g_placedBefore/d' "$work/tree/subtitles/TFmSvMFPrj.cpp"
expect "a listed file-scope variable gone" 1 "^subtitles/TFmSvMFPrj.cpp: g_placedBefore is no longer"

finish check-globals
