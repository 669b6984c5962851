/*
 * Returns the first machine-id file line of exactly 32 characters, else the CPUID leaf 1 words in
 * hex, else an empty array.
 */
#include "platform/win/MachineId.h"

#include <QFile>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

QByteArray readMachineIdFile(const char *path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray id = f.readLine().trimmed();
  return id.size() == 32 ? id : QByteArray();
}

QByteArray processorWords() {
  QByteArray words;
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    // The thread may run on another core next time, so keeping these bits would let the identity
    // change between calls on one machine.
    ebx &= 0x00FFFFFFu;  // bits 24-31 are the APIC id of the core we run on
    for (unsigned w : {eax, ebx, ecx, edx}) words += QByteArray::number(w, 16) + '-';
  }
#endif
  return words;
}

}  // namespace

QByteArray MachineIdentity() {
  for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    const QByteArray id = readMachineIdFile(path);
    if (!id.isEmpty()) return id;
  }
  return processorWords();
}
