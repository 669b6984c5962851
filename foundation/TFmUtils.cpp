/*
 * Creates the scratch rich edit along with the form, changing the charset in a copy of its default
 * format before setting it back.
 */
#include "foundation/TFmUtils.h"

#include "platform/richedit/RichDocument.h"

namespace {
constexpr int kBig5Charset = 136;
}

TFmUtils::TFmUtils(QWidget *parent) : QWidget(parent), rhTmp(new RichDocument(this)) {
  setObjectName("TFmUtils");
  rhTmp->setObjectName("rhTmp");
  RichCharFormat format = rhTmp->defaultFormat();
  format.charset = kBig5Charset;
  rhTmp->setDefaultFormat(format, kPartCharset);
}

#include "moc_TFmUtils.cpp"
