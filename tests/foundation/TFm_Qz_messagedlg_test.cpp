#include "foundation/TFm_Qz_messagedlg.h"

#include "support/ScopedUiLanguage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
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
    QString defaultName;
    for (QPushButton *b : {dlg.btnYes, dlg.btnNo, dlg.btnOk, dlg.btnCancel})
      if (b->isDefault()) defaultName = b->objectName();
    EXPECT_EQ(defaultName, QString(row.defaultName));
    EXPECT_EQ(dlg.LbMsg->text(), "line one\nline two");
  }
}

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
