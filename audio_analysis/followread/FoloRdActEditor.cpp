/*
 * Works on a private copy of one action record: the constructor normalises it, ReadBack overwrites
 * its time fields, and Rec gives the result to the caller.
 */
#include "audio_analysis/followread/FoloRdActEditor.h"

#include "audio_analysis/followread/FoloRdPlanTexts.h"

#include <cmath>

FoloRdActEditor::FoloRdActEditor(const TRec_foloRdAct &rec) : m_rec(rec) {
  if (IsCount() && m_rec.IsRelative) {
    m_rec.IsRelative = false;
    m_rec.ActValue = 1;
  }
}

bool FoloRdActEditor::IsCount() const { return FoloRdActIsCount(m_rec.ActType); }

QString FoloRdActEditor::Caption() const {
  return IsCount() ? QStringLiteral("set count") : QStringLiteral("set time");
}

QString FoloRdActEditor::FactorText() const {
  return QString::asprintf("%0.1f", m_rec.Percent / 100.0);
}

void FoloRdActEditor::ReadBack(bool bySentence, double factor, int offsetSec, int seconds) {
  m_rec.IsRelative = bySentence && !IsCount();
  // Truncating would lose a hundredth: 1.15 * 100 comes out just under 115 in binary, which a
  // plain int cast turns into 114.
  m_rec.Percent = int(std::lround(factor * 100));
  m_rec.OffsetSec = offsetSec;
  m_rec.ActValue = seconds;
  ClampFoloRdTimeSpec(m_rec);
}

QString FoloRdActEditor::ResultText() const { return FoloRdTimeToText(m_rec); }
