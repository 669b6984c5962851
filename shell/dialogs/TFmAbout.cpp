/*
 * Builds the About box once in the constructor and fills in the name line and the home page link
 * at each showing, so the link follows the UI language of that moment. Until the first showing
 * those two labels are empty.
 */
#include "shell/dialogs/TFmAbout.h"

#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/TGradientPanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kAboutVersion = QStringLiteral("2.89");
const QString kAboutHomeEng = QStringLiteral("https://sonvera.org/");
const QString kAboutHomeChinese = QStringLiteral("https://sonvera.org/zh/");
const QString kAboutContact = QStringLiteral("support@sonvera.org");

// Both parts are escaped, so a quote or & in the target can't end the attribute. The two-argument
// arg() replaces both places in one pass, so a "%2" inside the target would stay as it is.
QString Link(const QString &target, const QString &text) {
  return QStringLiteral("<a style=\"color:#9fd3ff\" href=\"%1\">%2</a>")
      .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

TFmAbout::TFmAbout(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FmAbout"));
  setWindowTitle(QStringLiteral("About Sonvera"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  JvGradient1 = new TGradientPanel(QColor(24, 62, 120), QColor(8, 20, 44), this);
  JvGradient1->setObjectName(QStringLiteral("JvGradient1"));
  outer->addWidget(JvGradient1);
  auto *column = new QVBoxLayout(JvGradient1);
  column->setContentsMargins(28, 24, 28, 24);
  column->setSpacing(12);
  LbProg_name = MakeNamed<QLabel>(JvGradient1, "LbProg_name");
  QFont title = LbProg_name->font();
  title.setPixelSize(28);
  title.setBold(true);
  LbProg_name->setFont(title);
  LbPurpose = MakeNamed<QLabel>(JvGradient1, "LbPurpose",
                                QStringLiteral("A media player for language study."));
  lbUrl = MakeNamed<QLabel>(JvGradient1, "lbUrl");
  URLLb_contact = MakeNamed<QLabel>(JvGradient1, "URLLb_contact",
                                    Link("mailto:" + kAboutContact, kAboutContact));
  for (QLabel *label : {LbProg_name, LbPurpose, lbUrl, URLLb_contact}) {
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    column->addWidget(label);
  }
  for (QLabel *link : {lbUrl, URLLb_contact}) {
    // The format is set outright because these labels hold markup; with external links on, a click
    // goes to the desktop's browser or mail program.
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
  }
  column->addStretch(1);
  ApplyLangToForm(this);
}

// Every language other than English gets the Chinese page.
QString TFmAbout::HomePage(int uiLangId) {
  return uiLangId == kUiLangEng ? kAboutHomeEng : kAboutHomeChinese;
}

void TFmAbout::FormShow() {
  LbProg_name->setText(QStringLiteral("Sonvera  V %1   ").arg(kAboutVersion));
  const QString home = HomePage(CurrentUiLangId());
  lbUrl->setText(Link(home, home));
  // The texts have just changed, so the size is worked out again.
  adjustSize();
}

void TFmAbout::showEvent(QShowEvent *event) {
  // Runs before the base class, so the texts and size are set when the box appears.
  FormShow();
  QDialog::showEvent(event);
}
