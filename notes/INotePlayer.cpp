/*
 * Keeps the one registered note player, null until SetNotePlayer stores one.
 */
#include "notes/INotePlayer.h"

namespace {
INotePlayer *g_player = nullptr;
}

INotePlayer *SetNotePlayer(INotePlayer *player) {
  INotePlayer *previous = g_player;
  g_player = player;
  return previous;
}

INotePlayer *NotePlayer() { return g_player; }
