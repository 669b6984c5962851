/*
 * Stores the current DirectX folder path on registering and unregistering alike.
 */
#include "playback/graph/TFilterRegManager.h"

#include "playback/graph/FilterFolders.h"

bool TFilterRegManager::Register() {
  m_folder = DirectxFolder();
  return true;
}

void TFilterRegManager::Unregister() { m_folder = DirectxFolder(); }
