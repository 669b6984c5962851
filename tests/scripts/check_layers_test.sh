#!/usr/bin/env bash
# scripts/check-layers on a copy of the source tree: clean as it is, and failing with the file and
# line of each planted fault.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/expect.sh"

copy_tree() {
  mkdir -p "$work/tree"
  cp "$root/CMakeLists.txt" "$work/tree/"
  for dir in "$root"/*/; do
    name=$(basename "$dir")
    case $name in build*|tests|bench|resources|scripts) continue ;; esac
    cp -r "$dir" "$work/tree/$name"
  done
}

# expect <name> <expected exit status> <pattern the output must hold>
expect() { expect_run "$1" "$2" "$3" "$root/scripts/check-layers" "$work/tree"; }

# plant <file> <line>: appends a line to a copied file, keeping the original beside it;
# prints the line number the include landed on.
plant() {
  cp "$work/tree/$1" "$work/original"
  echo "$2" >>"$work/tree/$1"
  wc -l <"$work/tree/$1"
}

copy_tree
expect "the tree as it is" 0 "run downward"

# One row per fault: a file, the line planted into it, the reason the report must give.
rows=(
  'playback/player/Tmp_base.cpp|#include "playback/study_bar/TFmSrtBar.h"|of playback/study_bar, which is listed after playback/player'
  'playback/graph/GraphRoutines.h|#include "playback/engines/TFmMPlayer_Dx.h"|of playback/engines, which is listed after playback/graph'
  'foundation/TextUtils.cpp|#include "subtitles/TSrtHandle.h"|of subtitles, which is listed after foundation'
  'aatext/TAATextW.cpp|#include "subtitle_views/TFmLbSubt_Setup.h"|of subtitle_views, which is listed after aatext'
  'doccompare/Tdoccompare.cpp|#include "subtitles/TSrtHandle.h"|of subtitles, which is listed after doccompare'
  'subtitle_views/TColorButton.cpp|#include "notes/TRhNoteMgr.h"|of notes, which is listed after subtitle_views'
  'audio_analysis/wave/EnergyCutter.cpp|#include "dictionary/engine/TStarDicLib.h"|of dictionary/engine, which is listed after audio_analysis/wave'
  'playback/graph/CMakeLists.txt|target_link_libraries(sonvera_playback_graph PUBLIC sonvera_playback_player_core)|links sonvera_playback_player_core of playback/player, which is listed after playback/graph'
  'platform/dshow/FilterGraph.cpp|#include "platform/filters/VideoWidget.h"|of platform/filters, which is listed after platform/dshow'
  'subtitles/SubtitleTime.cpp|#include <QWidget>|<QWidget> \(Qt Widgets header\) in Core-only target sonvera_subtitles_core'
  'foundation/TextUtils.h|#include <QtGui/QColor>|<QtGui/QColor> \(Qt Gui header\) in Core-only target sonvera_foundation_core'
  'shell/study/TSrtEditorLink.cpp|#include "shell/study/TSubtitleToolLink.h"|"shell/study/TSubtitleToolLink.h" of the study link TSubtitleToolLink;'
  'shell/study/TExportLink.h|#include "shell/study/TGeneratorLink.h"|"shell/study/TGeneratorLink.h" of the study link TGeneratorLink;'
  'shell/study/TSrtViewerLink.cpp|#include "shell/study/TSubtitleToolWindows.h"|"shell/study/TSubtitleToolWindows.h" of the study link TSubtitleToolLink;'
  'shell/study/TSubtitleToolWindows.cpp|#include "shell/study/TNoteWindowLink.h"|"shell/study/TNoteWindowLink.h" of the study link TNoteWindowLink;'
  'shell/study/IExportServices.h|#include "shell/study/TVobSubExtractorAdapter.h"|"shell/study/TVobSubExtractorAdapter.h" of the study link TVobSubExtractorAdapter;'
)
for row in "${rows[@]}"; do
  IFS='|' read -r file line reason <<<"$row"
  at=$(plant "$file" "$line")
  expect "$file: $line" 1 "^$file:$at: .*$reason"
  mv "$work/original" "$work/tree/$file"
done

finish check-layers
