/*
 * Drives the message dialog without a person at it and checks its layout, wrapping, answers and
 * language. The layout tests call Setup and read the child widgets directly, with the dialog never
 * shown; the answer tests also open it, since they need it to close with a result. The last test
 * goes through the presenter, whose Show waits for an answer, so a queued timer does the clicking.
 */
#include "foundation/TFm_Qz_messagedlg.h"

#include "support/ScopedUiLanguage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Layout {
  const char *name;
  int mask;
  int defaultButton;
  QList<QPoint> yes, no, ok, cancel;  // empty when hidden
  const char *defaultName;
};

// isHidden() tells a button hidden on purpose from one whose dialog is merely not shown;
// isVisible() would be false for all of them here. A list of one point or none compares presence
// and position at once.
QList<QPoint> placeOf(QPushButton *b) {
  if (b->isHidden()) return {};
  return {b->pos()};
}

TEST(MessageDialog, ButtonsFollowTheMask) {
  const Layout rows[] = {
      {"ok alone", kMbOk, kDefNone, {}, {}, {{168, 160}}, {}, "btnOk"},
      {"ok and cancel", kMbOk | kMbCancel, kDefNone, {}, {}, {{72, 160}}, {{272, 160}}, "btnOk"},
      {"yes no cancel, cancel default",
       kMbYes | kMbNo | kMbCancel,
       kDefCancel,
       {{72, 160}},
       {{168, 160}},
       {},
       {{272, 160}},
       "btnCancel"},
      {"no and cancel picks cancel",
       kMbNo | kMbCancel,
       kDefNone,
       {},
       {{168, 160}},
       {},
       {{272, 160}},
       "btnCancel"},
      {"no buttons", 0, kDefNone, {}, {}, {}, {}, ""},
  };
  for (const Layout &row : rows) {
    SCOPED_TRACE(row.name);
    TFm_Qz_messagedlg dlg;
    dlg.Setup("line one\nline two", row.mask, row.defaultButton);
    EXPECT_EQ(placeOf(dlg.btnYes), row.yes);
    EXPECT_EQ(placeOf(dlg.btnNo), row.no);
    EXPECT_EQ(placeOf(dlg.btnOk), row.ok);
    EXPECT_EQ(placeOf(dlg.btnCancel), row.cancel);
    // Stays empty when no button is default, as for mask 0. With kDefNone the dialog picks one
    // itself: OK out of OK and Cancel, Cancel out of No and Cancel.
    QString defaultName;
    for (QPushButton *b : {dlg.btnYes, dlg.btnNo, dlg.btnOk, dlg.btnCancel})
      if (b->isDefault()) defaultName = b->objectName();
    EXPECT_EQ(defaultName, QString(row.defaultName));
    EXPECT_EQ(dlg.LbMsg->text(), "line one\nline two");
  }
}

// A long one-line message (a path and a reason) is broken into lines that fit the window instead
// of being cut at both ends; nothing of it is lost, the window grows to hold every line, and the
// buttons stay below the text. A short text keeps its lines and the window its size.
TEST(MessageDialog, LongLinesWrapToTheWindowAndTheWindowHoldsThem) {
  const QString path =
      "/home/learner/Documents/lessons/a-very-long-folder-name-without-any-blank/"
      "another-deep-folder/the-lesson-with-a-long-name.srt";
  struct Row {
    const char *name;
    QString text;
    bool grows;
  } rows[] = {
      {"short lines", "line one\nline two", false},
      {"a path and a reason", "Can't record into " + path + ": the device cannot be opened", false},
      {"a long sentence", QString("The waveform of this lesson is made again. ").repeated(6),
       false},
      {"many lines", QString("the same line\r\n").repeated(8) + path, true},
      {"a question with a list",
       "Already there:\n\n" + QString("a name\n").repeated(7) + "\nReplace?", true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TFm_Qz_messagedlg dlg;
    dlg.Setup(row.text, kMbYes | kMbNo, kDefNone);
    const QStringList lines = dlg.LbMsg->text().split('\n');
    const QFontMetrics metrics = dlg.LbMsg->fontMetrics();
    for (const QString &line : lines)
      EXPECT_LE(metrics.horizontalAdvance(line), dlg.LbMsg->width()) << line.toStdString();
    // Wrapping may trade blanks for line breaks, and one row sends \r\n, so the texts are compared
    // without whitespace; a lost or doubled letter still shows.
    QString sent = row.text, shown = dlg.LbMsg->text();
    sent.remove(QRegularExpression("\\s"));
    shown.remove(QRegularExpression("\\s"));
    EXPECT_EQ(shown, sent);
    EXPECT_GE(dlg.LbMsg->height(), int(lines.size()) * metrics.lineSpacing());
    // As the label draws it: its last line is not cut.
    const QRect drawn = metrics.boundingRect(QRect(0, 0, dlg.LbMsg->width(), 10000),
                                             int(dlg.LbMsg->alignment()), dlg.LbMsg->text());
    EXPECT_LE(drawn.height() + 2 * dlg.LbMsg->margin(), dlg.LbMsg->height());
    EXPECT_GE(dlg.btnYes->y(), dlg.LbMsg->geometry().bottom());
    EXPECT_LE(dlg.btnYes->geometry().bottom(), dlg.height());
    // A short text leaves the window 436 by 206. The height passes 206 just in the rows marked as
    // growing, such as the question with a list, which has 11 lines before any wrapping.
    EXPECT_EQ(dlg.height() > 206, row.grows);
    EXPECT_EQ(dlg.width(), 436);
  }
}

// Returns the dialog's answer to one key, or -1 if it is still open. open() doesn't block and
// sendEvent delivers the key before it returns, so no event loop is needed. The result is read
// before close(), because closing sets kIdCancel and an ignored key would then look like a Cancel.
int answerWithKey(int mask, int defaultButton, int key) {
  TFm_Qz_messagedlg dlg;
  dlg.Setup("question", mask, defaultButton);
  dlg.open();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&dlg, &press);
  const int result = dlg.isVisible() ? -1 : dlg.result();
  dlg.close();
  return result;
}

TEST(MessageDialog, EnterPressesTheDefaultAndEscapeDoesNothing) {
  EXPECT_EQ(answerWithKey(kMbYes | kMbCancel, kDefCancel, Qt::Key_Return), kIdCancel);
  EXPECT_EQ(answerWithKey(kMbYes | kMbNo, kDefNone, Qt::Key_Enter), kIdYes);
  EXPECT_EQ(answerWithKey(kMbYes | kMbNo, kDefNone, Qt::Key_Escape), -1);
}

// Mask 0 leaves no button to press, so the kIdCancel here comes from close() alone.
TEST(MessageDialog, CloseBoxAnswersCancel) {
  TFm_Qz_messagedlg dlg;
  dlg.Setup("notice", 0, kDefNone);
  dlg.open();
  dlg.close();
  EXPECT_EQ(dlg.result(), kIdCancel);
}

// The program's message box speaks the UI language: its buttons and title
// too, not only the question it asks.
TEST(MessageDialog, ButtonsAndTitleReadInTheUiLanguage) {
  ScopedUiLanguage chinese(kUiLangChs);
  TQzMessageDialogPresenter presenter;
  QString yes, no, title;
  // Queued before Show because Show returns only once answered: the timer fires in its event loop,
  // while the dialog is the active modal widget. No is clicked though Yes is the default, so kIdNo
  // proves the click was what answered.
  QTimer::singleShot(0, [&] {
    if (auto *dialog = qobject_cast<TFm_Qz_messagedlg *>(QApplication::activeModalWidget())) {
      yes = dialog->btnYes->text();
      no = dialog->btnNo->text();
      title = dialog->windowTitle();
      dialog->btnNo->click();
    }
  });
  EXPECT_EQ(presenter.Show(QStringLiteral("?"), kMbYes | kMbNo, kDefYes), kIdNo);
  EXPECT_EQ(yes, QString::fromUtf8("是(&Y)"));
  EXPECT_EQ(no, QString::fromUtf8("否(&N)"));
  EXPECT_EQ(title, QString::fromUtf8("消息"));
}

}  // namespace
