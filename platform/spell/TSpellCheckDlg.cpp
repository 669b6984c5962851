/*
 * Steps the user through the misspelt words of one rich edit, one question at a time. The search
 * itself lives in m_run; the dialog shows its current word and hands the chosen answer back.
 * Start() asks the first question, and each answer button passes its answer on, if there is one to
 * pass, and then calls showNext(), which moves the run on and refills the controls. The answer
 * must reach the run before that step, because Next() clears the word the answer is about.
 */
#include "platform/spell/TSpellCheckDlg.h"

#include "platform/richedit/RichEditView.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace {

template <class W, class... Args>
W *namedSpellCheckControl(const char *name, Args &&...args) {
  // Made without a parent: the dialog becomes the owner when the layouts holding the control are
  // joined to its top layout in buildControls().
  auto *w = new W(std::forward<Args>(args)...);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

TSpellCheckDlg::TSpellCheckDlg(TchiAddictSpell &checker, RichEditView &view, QWidget *parent)
    : QDialog(parent), m_view(view), m_run(checker, *view.document()) {
  setObjectName("FmSpellCheck");
  setWindowTitle(QStringLiteral("Spelling"));
  buildControls();
}

void TSpellCheckDlg::buildControls() {
  lbNotFound = namedSpellCheckControl<QLabel>("lbNotFound", QStringLiteral("Not in dictionary:"));
  edWord = namedSpellCheckControl<QLineEdit>("edWord");
  edWord->setReadOnly(true);
  lbChangeTo = namedSpellCheckControl<QLabel>("lbChangeTo", QStringLiteral("Change to:"));
  edChangeTo = namedSpellCheckControl<QLineEdit>("edChangeTo");
  lbSuggestions = namedSpellCheckControl<QLabel>("lbSuggestions", QStringLiteral("Suggestions:"));
  lbxSuggestions = namedSpellCheckControl<QListWidget>("lbxSuggestions");
  lbComplete = namedSpellCheckControl<QLabel>("lbComplete",
                                              QStringLiteral("The spelling check is complete."));
  lbComplete->hide();
  btnIgnore = namedSpellCheckControl<QPushButton>("btnIgnore", QStringLiteral("&Ignore"));
  btnIgnoreAll = namedSpellCheckControl<QPushButton>("btnIgnoreAll", QStringLiteral("I&gnore all"));
  btnChange = namedSpellCheckControl<QPushButton>("btnChange", QStringLiteral("&Change"));
  btnChangeAll = namedSpellCheckControl<QPushButton>("btnChangeAll", QStringLiteral("Change a&ll"));
  btnAdd = namedSpellCheckControl<QPushButton>("btnAdd", QStringLiteral("&Add"));
  btnCancel = namedSpellCheckControl<QPushButton>("btnCancel", QStringLiteral("Close"));

  auto *words = new QFormLayout;
  words->addRow(lbNotFound, edWord);
  words->addRow(lbChangeTo, edChangeTo);
  words->addRow(lbSuggestions, lbxSuggestions);
  auto *left = new QVBoxLayout;
  left->addLayout(words);
  left->addWidget(lbComplete);
  auto *buttons = new QVBoxLayout;
  // Buttons in a dialog are auto-default unless told otherwise, so without this Enter in the edit
  // could press one of these answers.
  for (QPushButton *b : {btnIgnore, btnIgnoreAll, btnChange, btnChangeAll, btnAdd}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  buttons->addWidget(btnCancel);
  auto *all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);

  connect(lbxSuggestions, &QListWidget::currentTextChanged, edChangeTo, &QLineEdit::setText);
  // The press of a double click on another row first makes that row current, which copies its text
  // to edChangeTo, where btnChangeClick() reads it.
  connect(lbxSuggestions, &QListWidget::itemDoubleClicked, this, &TSpellCheckDlg::btnChangeClick);
  connect(btnIgnore, &QPushButton::clicked, this, &TSpellCheckDlg::btnIgnoreClick);
  connect(btnIgnoreAll, &QPushButton::clicked, this, &TSpellCheckDlg::btnIgnoreAllClick);
  connect(btnChange, &QPushButton::clicked, this, &TSpellCheckDlg::btnChangeClick);
  connect(btnChangeAll, &QPushButton::clicked, this, &TSpellCheckDlg::btnChangeAllClick);
  connect(btnAdd, &QPushButton::clicked, this, &TSpellCheckDlg::btnAddClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSpellCheckDlg::Start() { showNext(); }

void TSpellCheckDlg::showNext() {
  m_done = !m_run.Next();
  const QStringList suggestions = m_run.Suggestions();
  edWord->setText(m_run.Word());
  lbxSuggestions->clear();
  lbxSuggestions->addItems(suggestions);
  // Filled after the list is cleared, since clearing can send an empty text here through
  // currentTextChanged. With the suggestions "the" and "tea" it gets "the"; with none, the word
  // itself; at the end of the check, nothing.
  edChangeTo->setText(suggestions.value(0, m_run.Word()));
  if (!suggestions.isEmpty()) lbxSuggestions->setCurrentRow(0);
  for (QWidget *w : std::initializer_list<QWidget *>{edChangeTo, lbxSuggestions, btnIgnore,
                                                     btnIgnoreAll, btnChange, btnChangeAll, btnAdd})
    w->setEnabled(!m_done);
  lbComplete->setVisible(m_done);
  // The button just pressed is now disabled, so the focus goes to the one that still works.
  if (m_done)
    btnCancel->setFocus();
  else
    m_view.scrollCaretIntoView();
}

// There is no answer to record: the run's position is already past the word.
void TSpellCheckDlg::btnIgnoreClick() { showNext(); }

void TSpellCheckDlg::btnIgnoreAllClick() {
  m_run.IgnoreAll();
  showNext();
}

void TSpellCheckDlg::btnChangeClick() {
  m_run.Change(edChangeTo->text());
  showNext();
}

void TSpellCheckDlg::btnChangeAllClick() {
  m_run.ChangeAll(edChangeTo->text());
  showNext();
}

void TSpellCheckDlg::btnAddClick() {
  QString reason;
  // A failed save is reported but the check goes on, as the checker has already put the word into
  // its dictionary in memory.
  if (!m_run.Add(&reason))
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Can't save the learned words: ") + reason);
  showNext();
}
