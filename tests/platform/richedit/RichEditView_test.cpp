/*
 * Checks what RichEditView draws and how it maps between characters and pixels, with a
 * RichDocument as the model. fill() loads formatted runs into a document, and the tests then
 * either grab the widget as an image and look at its pixels, or ask posFromChar() and
 * charFromPos(). Hidden runs stay in the text and count in its positions but take no room on
 * screen, so many expected numbers skip over them. Key presses are sent to the view directly, and
 * their effect is read from the document.
 */
#include "platform/richedit/RichEditView.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

struct TextRun {
  QString text;
  bool hidden = false;
  quint32 color = 0;  // 0: automatic
};

// Builds one fragment from the runs and makes it the document's whole content. A CR inside a run
// starts a new paragraph with the same character format.
void fill(RichDocument &doc, const QList<TextRun> &runs) {
  RichFragment fragment;
  for (const TextRun &run : runs) {
    RichCharFormat format;
    format.face = "DejaVu Sans";
    format.hidden = run.hidden;
    // Colour 0 stands for the automatic colour, so a run cannot ask for explicit black here.
    format.autoColor = run.color == 0;
    format.color = run.color;
    QStringList paragraphs = run.text.split(u'\r');
    for (int i = 0; i < paragraphs.size(); ++i) {
      // The break goes before each piece except the first, so a run without a CR joins the line of
      // the run before it.
      if (i > 0) fragment.appendParagraphBreak(format, RichParaFormat{});
      fragment.append(paragraphs[i], format);
    }
  }
  doc.setContent(fragment);
}

QImage shot(RichEditView &view) {
  // A fixed pixel format lets images from different grabs be compared with each other.
  return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage render(const QList<TextRun> &runs) {
  RichDocument doc;
  fill(doc, runs);
  // Declared after the document, so the view is destroyed first and never outlives its model.
  RichEditView view(&doc);
  view.resize(320, 120);
  view.show();
  return shot(view);
}

TEST(RichEditView, HiddenRunsTakeNoSpaceOnScreen) {
  const QImage withHidden = render({{"AB"}, {"[01:02.50]", true}, {"CD\rnext"}});
  const QImage plain = render({{"ABCD\rnext"}});
  const QImage shown = render({{"AB[01:02.50]CD\rnext"}});
  EXPECT_EQ(withHidden, plain);
  // Guards the equality above: two blank pictures would be equal as well.
  EXPECT_NE(withHidden, shown);
}

TEST(RichEditView, ColouredRunsAreDrawnInTheirColour) {
  const QImage image = render({{"plain "}, {"REDREDRED", false, 0xff0000}});
  bool red = false;
  for (int y = 0; y < image.height() && !red; ++y) {
    for (int x = 0; x < image.width() && !red; ++x) {
      const QColor c = image.pixelColor(x, y);
      // The thresholds leave room for smoothed glyph edges, and one clearly red pixel is enough to
      // end the search.
      red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  }
  EXPECT_TRUE(red);
}

TEST(RichEditView, SpellMarksAreUnderlinedInRed) {
  RichDocument doc;
  fill(doc, {{"good"}, {"hidden", true}, {" badd word"}});
  RichEditView view(&doc);
  view.resize(320, 60);
  view.show();
  // Takes a new picture at each call and returns the columns that contain a reddish pixel, in
  // rising order. The inner break lists a column once, so first() and last() are the ends of the
  // underline.
  const auto redColumns = [&view] {
    const QImage image = shot(view);
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.red() - c.green() > 60 && c.red() - c.blue() > 60) {
          columns.append(x);
          break;
        }
      }
    }
    return columns;
  };
  // The picture has no red before the marks are set, so whatever is found later comes from the
  // underline.
  EXPECT_TRUE(redColumns().isEmpty());
  // A mark is a start and a length in document positions: "good" takes 0 to 3, "hidden" 4 to 9,
  // the space 10 and "badd" 11 to 14.
  view.setSpellMarks({{11, 4}});  // "badd", after the hidden run
  const QList<int> columns = redColumns();
  ASSERT_FALSE(columns.isEmpty());
  EXPECT_GE(columns.first(), view.posFromChar(11).x() - 1);
  // Position 15 is just behind the marked word; one pixel of slack on each side allows for
  // rounding.
  EXPECT_LE(columns.last(), view.posFromChar(15).x() + 1);
}

TEST(RichEditView, PositionQueriesMatchTheModel) {
  RichDocument doc;
  fill(doc, {{"AB"}, {"xxxx", true}, {"CD\rsecond line"}});
  RichEditView view(&doc);
  view.resize(320, 120);
  view.show();
  EXPECT_EQ(doc.view(), &view);
  // Hidden characters share the place of the next visible one.
  EXPECT_EQ(view.posFromChar(2), view.posFromChar(6));
  EXPECT_LT(view.posFromChar(1).x(), view.posFromChar(6).x());
  EXPECT_GT(view.posFromChar(9).y(), view.posFromChar(0).y());
  struct Row {
    const char *name;
    int pos;
  };
  for (const Row row : {Row{"first", 0}, Row{"after hidden", 6}, Row{"last of line", 7},
                        Row{"second line", 9}, Row{"inside second", 13}}) {
    SCOPED_TRACE(row.name);
    // Steps slightly into the character, since a point right on its edge could count for the
    // neighbour.
    const QPoint at = view.posFromChar(row.pos) + QPoint(1, 2);
    EXPECT_EQ(view.charFromPos(at), row.pos);
  }
}

TEST(RichEditView, TypingStaysVisibleAndKeepsHiddenText) {
  RichDocument doc;
  // The text is "[1link]", with "link" hidden at 2 to 5 and "]" at 6.
  fill(doc, {{"[1"}, {"link", true}, {"]"}});
  RichEditView view(&doc);
  view.resize(320, 120);
  view.show();
  doc.setSelection(doc.length(), doc.length());
  // From the end at 7 the caret crosses "]" to 6, which looks the same as 2 on screen. It must
  // settle at 2, in front of the hidden run, so that typed text is not formatted as hidden.
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(&view, &left);
  EXPECT_EQ(doc.caret(), 2) << "the caret skips the hidden run";
  // The key code and the text differ on purpose: the character inserted is the event's text, "x".
  QKeyEvent type(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "x");
  QApplication::sendEvent(&view, &type);
  EXPECT_EQ(doc.text(), "[1xlink]");
  EXPECT_FALSE(doc.charFormatAt(2).hidden);
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(&view, &backspace);
  // The second press deletes the "1", and the hidden run behind the caret must survive both.
  QApplication::sendEvent(&view, &backspace);
  EXPECT_EQ(doc.text(), "[link]");
  EXPECT_TRUE(doc.charFormatAt(1).hidden);
}

// A recolouring runs frozen; the text on screen must not move, also when the
// paragraphs above it wrap over several lines.
TEST(RichEditView, FreezingKeepsTheViewInPlace) {
  RichDocument doc;
  QString lines;
  for (int i = 0; i < 200; ++i) {
    // Repeats the words one to nine times, so paragraphs differ in length and the longer ones
    // wrap. The closing CR leaves an empty last paragraph.
    lines += QStringLiteral("MWMW %1 ").arg(i).repeated(1 + (i * 7) % 9) + u'\r';
  }
  fill(doc, {{lines}});
  RichEditView view(&doc);
  view.resize(320, 120);
  view.show();
  for (int p = 0; p < doc.paragraphCount(); ++p) view.posFromChar(doc.paragraphStart(p));
  view.setScrollPos(1500);
  view.grab();
  // Remembers which character is drawn near the top. The number stays comparable because the edits
  // below keep the text length unchanged.
  const int atTop = view.charFromPos(QPoint(20, 5));
  ASSERT_GT(atTop, 0);
  RichCharFormat red;
  red.autoColor = false;
  red.color = 0xff0000;
  doc.freeze();
  // Every third paragraph is edited, above and below the visible part. The empty one, number 200,
  // is not a multiple of three, so each has four characters to replace.
  for (int p = 0; p < doc.paragraphCount(); p += 3) {
    const int start = doc.paragraphStart(p);
    doc.setSelection(start, start + 4);
    doc.replaceSelection("LINE");
    doc.setCharFormat(start, start + 4, red, kPartColor);
  }
  // Moves the caret to the very start while frozen, which must not pull the view up there.
  doc.setSelection(0, 0);
  EXPECT_EQ(view.scrollPos(), 1500);
  doc.unfreeze();
  // Painting could still shift the view after the thaw, so the position is checked after a grab.
  view.grab();
  EXPECT_EQ(view.scrollPos(), 1500);
  EXPECT_EQ(view.charFromPos(QPoint(20, 5)), atTop);
}

TEST(RichEditView, WithoutWordWrapLongLinesScrollSideways) {
  RichDocument doc;
  fill(doc, {{QStringLiteral("word ").repeated(60) + "END\rshort"}});
  RichEditView view(&doc);
  view.resize(320, 120);
  view.show();
  // The paragraph has 60 * 5 + 3 = 303 characters, so this is the "D" of "END" at 302.
  const int endPos = doc.paragraphLength(0) - 1;
  EXPECT_GT(view.posFromChar(endPos).y(), view.posFromChar(0).y()) << "wrapped";
  view.setWordWrap(false);
  EXPECT_EQ(view.posFromChar(endPos).y(), view.posFromChar(0).y());
  EXPECT_GT(view.posFromChar(endPos).x(), 320);
  doc.setSelection(endPos, endPos);
  view.scrollCaretIntoView();
  // Positions are relative to the visible area: the same character that was beyond 320 is now
  // inside it, and charFromPos() has to take the sideways scroll into account as well.
  const QPoint end = view.posFromChar(endPos);
  EXPECT_GT(end.x(), 0);
  EXPECT_LT(end.x(), 320);
  EXPECT_EQ(view.charFromPos(end + QPoint(1, 2)), endPos);
}

TEST(RichEditView, WithoutAViewTheDocumentHasNone) {
  RichDocument doc;
  {
    // The view registers itself with the document when built and must take itself out when
    // destroyed, or the document would keep a dangling pointer.
    RichEditView view(&doc);
    EXPECT_EQ(doc.view(), &view);
  }
  EXPECT_EQ(doc.view(), nullptr);
}

}  // namespace
