// What a learner waits for when converting a folder of lyrics and SAMI subtitles: the batch
// converter's search and run over 1,000 files (half LRC, half two-class SAMI) in ten folders.
#include "tools/convert/TSubtitleBatch.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kFiles = 1000;
constexpr int kRows = 60;

QByteArray lrcText() {
  QByteArray text = "[ti:Lesson]\r\n";
  for (int i = 0; i < kRows; ++i)
    text += QStringLiteral("[%1:%2.00]Sentence number %3 of the lesson.\r\n")
                .arg(i * 3 / 60, 2, 10, QChar('0'))
                .arg(i * 3 % 60, 2, 10, QChar('0'))
                .arg(i)
                .toUtf8();
  return text;
}

QByteArray samiText() {
  QByteArray text =
      "<SAMI><HEAD><STYLE TYPE=\"text/css\"><!--\r\n.ENCC { lang: en-US; }\r\n"
      ".ZHCC { lang: zh-TW; }\r\n--></STYLE></HEAD><BODY>\r\n";
  // Both languages of a row share one SYNC, and %2 is filled in both places: i = 59 gives
  // Start=177000 with the number 59 in each class.
  for (int i = 0; i < kRows; ++i)
    text +=
        QStringLiteral("<SYNC Start=%1><P Class=ENCC>Sentence %2.\r\n<P Class=ZHCC>第%2句。\r\n")
            .arg(i * 3000)
            .arg(i)
            .toUtf8();
  return text + "</BODY></SAMI>\r\n";
}

const QString &sourceFolder() {
  static QTemporaryDir dir;
  // The initialiser of a static local runs once, so the files are written on the first call and
  // later calls only return the path.
  static const bool made = [] {
    const QByteArray lrc = lrcText(), sami = samiText();
    for (int i = 0; i < kFiles; ++i) {
      // 10 is even, so i and i % 10 are both odd or both even: units 0, 2, 4, 6 and 8 get 100 .lrc
      // files each, the odd ones 100 .smi files each.
      const QString folder = dir.filePath(QStringLiteral("src/unit%1").arg(i % 10));
      QDir().mkpath(folder);
      QFile file(folder + QStringLiteral("/lesson%1.%2").arg(i).arg(i % 2 ? "smi" : "lrc"));
      if (file.open(QIODevice::WriteOnly)) file.write(i % 2 ? sami : lrc);
    }
    return true;
  }();
  (void)made;
  static const QString path = dir.filePath("src");
  return path;
}

void BM_BatchConvert1000(benchmark::State &state) {
  const QString src = sourceFolder();
  for (auto _ : state) {
    // A new folder for each pass, so that no result of the pass before is there to overwrite;
    // making and deleting it is timed as well.
    QTemporaryDir out;
    TSubtitleBatch batch(out.filePath("tmp.srt"));
    batch.Search(src, out.filePath("result"), true, TSubtitleBatch::TypeList(true, true));
    batch.Run(out.filePath("result"), TSubtitleBatch::kOverwrite);
    int ok = 0;
    // The comparison adds 1 for a row that reads "ok!". The counter is set anew at each pass, so
    // the report shows the last pass's count, not a sum.
    for (const auto &row : batch.Rows()) ok += row.result == "ok!";
    state.counters["files_ok"] = ok;
  }
}
BENCHMARK(BM_BatchConvert1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
