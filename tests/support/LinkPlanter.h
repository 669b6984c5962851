#pragma once

#include <QString>

#include <functional>

// Plays another local user who may write a folder the learner saves into (a shared class
// folder): a link to a canary file is put at a temporary name a save uses there, once per arming.
// Linked only into the programs that use it: it stands in for open, fsync and fdatasync.
namespace LinkPlanter {

enum class When {
  // At the name a save is about to create, just before it does.
  BeforeCreate,
  // In place of the file a save wrote, as that file is synced before its rename: the file is
  // unlinked and the link put at its name.
  WhileSyncing,
};

// Watches `folder` (with a trailing '/'): names in it that `isTemporary` accepts are the
// temporary names of saves.
void Arm(When when, const QString &folder, std::function<bool(const QString &name)> isTemporary,
         const QString &canary);
void Disarm();
// The name a link was put at since Arm; empty while none was.
QString Planted();

}  // namespace LinkPlanter
