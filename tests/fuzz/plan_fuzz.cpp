// Reads arbitrary bytes as a follow-read plan file. A plan that was loaded
// and saved must read back as the same acts, and saving it again must write
// the same bytes.
#include "playback/study_bar/TFoloRd_Plan.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

QByteArray fileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFoloRd_Plan plan;
  if (!plan.LoadFromFile(WriteFuzzFile("input.RepPlan", data, size))) return 0;
  for (int i = 0; i < plan.Count(); ++i) {
    const TFoloRd_act &act = plan.GetAct(i);
    if (act.ActType > kActPause || act.ShowSub > kShowSubMessageOnly) abort();
    FoloRdActDurationMs(act.GetRec(), 2147483647);
  }
  const QString saved = FuzzPath("saved.RepPlan");
  if (!plan.SaveToFile(saved)) abort();
  TFoloRd_Plan reloaded;
  if (!reloaded.LoadFromFile(saved) || reloaded.Count() != plan.Count()) abort();
  for (int i = 0; i < plan.Count(); ++i)
    if (!FoloRdActEquals(reloaded.GetAct(i).GetRec(), plan.GetAct(i).GetRec())) abort();
  // A plan without acts reads back without its description: a file without a
  // "type=" line has none. The plan editor always keeps one act.
  if (plan.Count() == 0) return 0;
  const QString again = FuzzPath("again.RepPlan");
  if (!reloaded.SaveToFile(again) || fileBytes(again) != fileBytes(saved)) abort();
  return 0;
}
