#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QToolButton;

// The note window's colour bar: one small button per stored text colour in
// the note window's colour panel; a click colours the selection of the
// active pane. The form itself is never shown; its buttons live in the
// panel. The colours are kept as the colour-list editor writes them: decimal
// numbers whose high byte is a colour-space byte over 0x00BBGGRR.
class TFmNoteFontBar : public QWidget {
 public:
  static const QStringList kDefaultColors;
  // The edited list, or the same list when the editor was cancelled.
  using ColorEditor = std::function<QStringList(QWidget *parent, const QStringList &colors)>;

  // `apply` colours the active pane's selection (0x00BBGGRR).
  TFmNoteFontBar(QWidget *pnlClbtn, std::function<void(quint32)> apply);

  QStringList Colors() const { return m_colors; }
  void SetColors(const QStringList &colors);
  QList<QToolButton *> Buttons() const { return m_buttons; }
  // The colour of a line with the colour-space byte masked off.
  static quint32 ColorOfLine(const QString &line);

  void BuildButtons();
  void btnCl_baseClick(int index);
  void btnAddColorClick();
  // "Molines" of section "FmNoteFontBar" in sets.ini.
  void LoadSettings();
  void FormCloseQuery();

  static void SetColorEditor(ColorEditor editor);

  QToolButton *btnAddColor = nullptr;

 private:
  QPointer<QWidget> m_panel;
  std::function<void(quint32)> m_apply;
  QStringList m_colors;
  QList<QToolButton *> m_buttons;
};
