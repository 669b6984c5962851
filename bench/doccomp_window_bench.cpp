// The learner's wait in the compare window: from "Compare" to the result shown, for a pasted
// 30,000-character script and a dictation of it with an edit about every N characters.
#include "doccompare/CompareTexts.h"
#include "platform/richedit/RichEditView.h"
#include "tools/doccomp/IDocCompareHost.h"
#include "tools/doccomp/TFmtool_docCompare.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include <benchmark/benchmark.h>

namespace {

struct BenchCompareHost : IDocCompareHost {
  QString MediaFileName() override { return {}; }
  int CompareSourceKind() override { return kSourcePasted; }
  QString CompareSourceFile() override { return {}; }
  void SetCompareSource(int, const QString &) override {}
  QString NoteMarkedBlockText() override { return {}; }
  void SetNoteMarkedBlock(const QString &) override {}
  void CopyToNoteStart(const RichDocument &) override {}
  TDocCompareLook DictationLook() override { return {}; }
  void CompareWindowClosed() override {}
};

// Script lines of about 80 characters, as a pasted text has them.
QString asLines(QString text) {
  for (qsizetype i = 80; i < text.size(); i += 80) {
    const qsizetype blank = text.indexOf(u' ', i);
    if (blank < 0) break;
    text[blank] = u'\n';
    i = blank;
  }
  return text;
}

void BM_CompareWindowRun30000(benchmark::State &state) {
  const QString reference = asLines(RandomWords(30000, 1));
  const QString learner = Dictate(reference, int(state.range(0)), 2);
  BenchCompareHost host;
  TFmtool_docCompare window(host);
  window.resize(900, 700);
  window.show();
  window.rdoStandard_keyIn->setChecked(true);
  window.rdoMyDcta_keyIn->setChecked(true);
  window.InitSources();
  window.rhSrc->setPlainText(reference);
  RichDocument *dictation = window.rhdst->document();
  dictation->clear();
  dictation->replaceSelection(learner);
  for (auto _ : state) {
    window.btnRunClick();
    benchmark::DoNotOptimize(window.Engine().MatchCount());
  }
  state.counters["matches"] = window.Engine().MatchCount();
}
BENCHMARK(BM_CompareWindowRun30000)->Arg(60)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
