/*
 * Passes the player's transport calls to a BASS player object that the adapter owns, converting
 * units on the way. Opening, pausing and position queries go straight through. A move with a stop
 * first has the owner record that stop, then arms the hold in the player, and only then seeks
 * through the base class.
 */
#include "playback/engines/Tmp_base_fun_Bass.h"

#include "playback/player/Tmp_base.h"

Tmp_base_fun_Bass::Tmp_base_fun_Bass(Tmp_base &owner) : Tmp_base_fun(owner) {
  BassPlayer.OnEnd = [](TBassPlayer_Snv *, qint32) {};
}

qint64 Tmp_base_fun_Bass::GetDurationMs() { return BassPlayer.GetDurationMs(); }

qint32 Tmp_base_fun_Bass::GetPositionMs() { return BassPlayer.GetPositionMs(); }

void Tmp_base_fun_Bass::SeekMs(qint64 ms) { BassPlayer.SetPositionMs(qint32(ms)); }

// One millisecond is 10,000 units of 100 ns. The cast comes before the product because 32 bits
// would overflow from 214,749 ms, under four minutes.
qint64 Tmp_base_fun_Bass::GetPosition100ns() { return qint64(GetPositionMs()) * 10000; }

// The stream holds back the sound past the stop until the end step has
// decided; it is set before the seek so the new stream starts with it.
qint32 Tmp_base_fun_Bass::SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                                       qint64 stop) {
  if (stopFlags != 0) {
    m_owner.RecordStop(stopFlags, stop);
    // Read back from the owner's marks, so RecordStop has to run first. With stopFlags 0 the
    // earlier hold is left alone.
    BassPlayer.SetStopHoldMs(m_owner.Marks().StopMs);
  }
  return SetPositionsBySeek(currentFlags, stopFlags, current, stop);
}

void Tmp_base_fun_Bass::ReleaseStopHold() { BassPlayer.Play(); }

void Tmp_base_fun_Bass::Pause() { BassPlayer.Pause(); }

void Tmp_base_fun_Bass::Play() { BassPlayer.Play(); }

void Tmp_base_fun_Bass::Stop() {
  BassPlayer.Stop();
  BassPlayer.Close();
}

qint32 Tmp_base_fun_Bass::OpenFile(const QString &path) { return BassPlayer.Open(path); }

bool Tmp_base_fun_Bass::IsPlaying() { return BassPlayer.IsPlaying(); }

bool Tmp_base_fun_Bass::IsPaused() { return !IsPlaying(); }

void Tmp_base_fun_Bass::SetSpeed(qint32 thousandths) {
  // Integer division drops the last digit, so tempo changes in whole percents: 1255 gives 125 -
  // 100 = 25.
  BassPlayer.SetTempo(float(thousandths / 10 - 100));
}
