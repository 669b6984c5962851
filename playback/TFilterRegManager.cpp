/*
 * Register and Unregister both set the folder anew from DirectxFolder().
 */
#include "playback/TFilterRegManager.h"

#include "playback/FilterFolders.h"

bool TFilterRegManager::Register() {
  m_folder = DirectxFolder();
  return true;
}

void TFilterRegManager::Unregister() { m_folder = DirectxFolder(); }
