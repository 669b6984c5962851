/*
 * Forwards the note panes' player calls to a Tmp_base that is held by reference and not owned, so
 * it must outlive this object.
 */
#include "notes/TNotePlayer.h"

#include "playback/player/Tmp_base.h"

qint32 TNotePlayer::GetPosition() { return m_player.GetPosition(); }

qint64 TNotePlayer::GetDuration() { return m_player.GetDuration(); }

void TNotePlayer::GotoTime(qint32 ms) { m_player.GotoTime(true, nullptr, ms); }

void TNotePlayer::PauseByUser() { m_player.PauseByUser(nullptr); }

void TNotePlayer::ResumeWithRewind() { m_player.ResumeWithRewind(nullptr); }

bool TNotePlayer::IsPlaying() { return m_player.IsPlaying(); }
