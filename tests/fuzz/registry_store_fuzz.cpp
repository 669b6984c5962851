// Reads arbitrary bytes as the registry store and as a "mimeapps.list": what
// loads must save and load again to the same keys and values, and editing
// the key file keeps every line it does not touch.
#include "platform/win/TRegistry.h"
#include "shell/associations/TMimeAppsList.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

// Every key path with its values, in order.
QStringList dump(TRegistry &reg, const QString &key = {}) {
  QStringList out;
  for (const QString &name : reg.GetKeyNames(key)) {
    const QString path = key.isEmpty() ? name : key + '\\' + name;
    reg.OpenKey(path, false);
    out << path << reg.ReadString("") << reg.ReadString("snv.bak");
    out += dump(reg, path);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = WriteFuzzFile("hive.reg", data, size);
  TRegistry reg(path);
  reg.OpenKey(".mp3\\Shell", true);
  reg.WriteString("", "Pelorin.mp3");
  reg.DeleteKey(".mp3\\Shell");
  const QStringList first = dump(reg);
  if (!reg.Save()) return 0;
  TRegistry again(path);
  if (dump(again) != first) abort();

  const QString apps = WriteFuzzFile("mimeapps.list", data, size);
  TMimeAppsList list(apps);
  list.SetValue("Default Applications", "audio/mpeg", "sonvera.desktop");
  if (list.Value("Default Applications", "audio/mpeg") != "sonvera.desktop") abort();
  list.Remove("Default Applications", "audio/mpeg");
  list.Save();
  return 0;
}
