// A learner's large note: 10,000 lines, each with a time link (coloured tag,
// hidden range) and some Chinese text. Reading, writing, showing and typing.
#include "platform/richedit/RichEditView.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 10000;

RichFragment makeNote() {
  RichCharFormat text;
  RichCharFormat tag;
  tag.face = "Courier New";
  tag.autoColor = false;
  tag.color = 0x0000ff;
  RichCharFormat range = tag;
  range.hidden = true;
  RichFragment note;
  for (int i = 0; i < kLines; ++i) {
    const QString time =
        QStringLiteral("%1:%2").arg(i / 60 % 100, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
    note.append("[" + time, tag);
    note.append("][<" + time + ".00-" + time + ".90>", range);
    note.append("]", tag);
    note.append(QString::fromUtf16(u" The learner wrote this sentence \u4f60\u597d, line ") +
                    QString::number(i),
                text);
    if (i + 1 < kLines) note.appendParagraphBreak(text, RichParaFormat{});
  }
  return note;
}

const RichFragment &note() {
  static const RichFragment fragment = makeNote();
  return fragment;
}

const QByteArray &noteRtf() {
  static const QByteArray rtf = RtfWriter::write(note(), true, 1252);
  return rtf;
}

void BM_ReadRtf(benchmark::State &state) {
  for (auto _ : state) {
    RichFragment fragment;
    RtfReader::read(noteRtf(), RichCharFormat{}, &fragment, true, 1252);
    benchmark::DoNotOptimize(fragment.text.size());
  }
  state.SetBytesProcessed(state.iterations() * noteRtf().size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State &state) {
  RichDocument doc;
  doc.setContent(note());
  for (auto _ : state) benchmark::DoNotOptimize(RtfWriter::write(doc.content(), true, 1252).size());
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

// Load the file's RTF into a document with a view and lay it out for display.
void BM_LoadAndShow(benchmark::State &state) {
  for (auto _ : state) {
    RichDocument doc;
    RichEditView view(&doc);
    view.resize(600, 800);
    RichFragment fragment;
    RtfReader::read(noteRtf(), RichCharFormat{}, &fragment, true, 1252);
    doc.setContent(fragment);
    benchmark::DoNotOptimize(view.grab().size());
  }
}
BENCHMARK(BM_LoadAndShow)->Unit(benchmark::kMillisecond);

// One keystroke in the middle of the shown note, up to the caret's new place.
void BM_TypeInLargeNote(benchmark::State &state) {
  RichDocument doc;
  RichEditView view(&doc);
  view.resize(600, 800);
  doc.setContent(note());
  const int middle = doc.paragraphStart(kLines / 2) + 30;
  doc.setSelection(middle, middle);
  view.scrollCaretIntoView();
  for (auto _ : state) {
    doc.replaceSelection("x");
    view.scrollCaretIntoView();
    benchmark::DoNotOptimize(view.posFromChar(doc.caret()));
  }
}
BENCHMARK(BM_TypeInLargeNote)->Unit(benchmark::kMicrosecond);

}  // namespace
