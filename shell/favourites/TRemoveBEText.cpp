/*
 * Matches lower-case copies of two neighbouring names from both ends and replaces the shared runs;
 * the first name, compared with an empty one, stays whole.
 */
#include "shell/favourites/TRemoveBEText.h"

#include <algorithm>

QString TRemoveBEText::Shorten(const QString &previous, const QString &current) {
  Previous = previous;
  Current = current;
  PreviousLower = previous.toLower();
  CurrentLower = current.toLower();
  const QString &a = PreviousLower;
  const QString &b = CurrentLower;
  const int shorter = int(std::min(a.size(), b.size()));

  int head = 0;
  while (head < shorter && a[head] == b[head]) ++head;
  if (head == shorter && shorter > 0) --head;  // one name begins with the whole other
  // At most two digits go back: for "lesson02" and "lesson01" head drops from 7 to 6, leaving
  // "01".
  for (int step = 0; step < 2 && head > 1 && b[head - 1].isDigit(); ++step) --head;

  int tail = 0;
  const int tailLimit = std::max(0, int(a.size()) - 1);
  while (tail < shorter && tail < tailLimit && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  HeadLength = head;
  TailLength = tail;

  QString front;
  if (head > HeadShown) {
    front = Ellipsis;
  } else if (head > 0) {
    front = b.left(head);
  }
  const QString end = tail > TailShown ? Ellipsis : b.right(tail);
  // Head and tail overlap for equal names; without the clamp a length of -1 would make mid()
  // return the rest.
  const int middle = std::max(0, int(b.size()) - head - tail);
  Result = front + b.mid(head, middle) + end;
  return Result;
}
