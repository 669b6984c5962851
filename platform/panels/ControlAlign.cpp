/*
 * Stores a widget's alignment and size limits as dynamic Qt properties and applies changes to its
 * geometry and visibility. After a change the setters call RequestParentAlign, which makes a
 * TAlignPanel parent lay out its children again and does nothing under any other parent. Setting
 * the same alignment, limits or visibility again returns early, while the size and position
 * setters ask for a new layout each time.
 */
#include "platform/panels/ControlAlign.h"

#include "platform/panels/TAlignPanel.h"

#include <QVariant>
#include <QWidget>

Q_DECLARE_METATYPE(TSizeConstraints)

namespace {

constexpr const char *kAlignProperty = "sonveraAlign";
constexpr const char *kConstraintsProperty = "sonveraConstraints";

void resizeWithin(QWidget *control, int width, int height) {
  const TSizeConstraints limits = ConstraintsOf(control);
  const QSize size(limits.ConstrainWidth(width), limits.ConstrainHeight(height));
  if (size != control->size()) control->resize(size);
}

}  // namespace

void SetAlign(QWidget *control, TAlign align) {
  if (AlignOf(control) == align) return;
  control->setProperty(kAlignProperty, static_cast<int>(align));
  RequestParentAlign(control);
}

TAlign AlignOf(const QWidget *control) {
  const QVariant value = control->property(kAlignProperty);
  // A control that was never given an alignment has no such property and counts as None.
  return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::None;
}

void SetConstraints(QWidget *control, const TSizeConstraints &constraints) {
  if (ConstraintsOf(control) == constraints) return;
  control->setProperty(kConstraintsProperty, QVariant::fromValue(constraints));
  // The size is clamped before the parent is asked to align, because the panel's layout starts
  // from the control's current size.
  resizeWithin(control, control->width(), control->height());
  RequestParentAlign(control);
}

TSizeConstraints ConstraintsOf(const QWidget *control) {
  // An unset property converts to a default-constructed TSizeConstraints.
  return control->property(kConstraintsProperty).value<TSizeConstraints>();
}

// isVisible() would also be false while an ancestor is hidden, and the layout would then skip the
// control.
bool ControlVisible(const QWidget *control) { return !control->isHidden(); }

void SetControlVisible(QWidget *control, bool visible) {
  if (ControlVisible(control) == visible) return;
  control->setVisible(visible);
  RequestParentAlign(control);
}

void SetControlWidth(QWidget *control, int width) {
  resizeWithin(control, width, control->height());
  RequestParentAlign(control);
}

void SetControlHeight(QWidget *control, int height) {
  resizeWithin(control, control->width(), height);
  RequestParentAlign(control);
}

void SetControlLeft(QWidget *control, int left) {
  // An aligned control is put back against its edge, but the new position decides its turn among
  // the controls sharing that edge.
  control->move(left, control->y());
  RequestParentAlign(control);
}

void SetControlTop(QWidget *control, int top) {
  control->move(control->x(), top);
  RequestParentAlign(control);
}

void RequestParentAlign(QWidget *control) {
  if (auto *panel = qobject_cast<TAlignPanel *>(control->parentWidget())) panel->AlignControls();
}
