#pragma once

#include "platform/panels/TSizeConstraints.h"

class QWidget;

// The edge a control sticks to inside its parent panel. Aligned controls are
// placed by the parent: top, then bottom, left, right, and client last, which
// fills what remains.
enum class TAlign { None, Top, Bottom, Left, Right, Client };

// Alignment and size limits are kept on the control itself, so any widget
// (a pane's content panel, a video window) can sit in an aligned panel.
// Every setter below realigns the parent panel at once, like setting the
// property of a form control, whether or not the window is showing yet.
void SetAlign(QWidget *control, TAlign align);
TAlign AlignOf(const QWidget *control);

// Setting limits also brings the control's current size within them.
void SetConstraints(QWidget *control, const TSizeConstraints &constraints);
TSizeConstraints ConstraintsOf(const QWidget *control);

// The control's own visibility flag: true while it would show with its
// parent, regardless of whether the parent is showing.
bool ControlVisible(const QWidget *control);
void SetControlVisible(QWidget *control, bool visible);

// Sizes go through the control's limits and never below 0.
void SetControlWidth(QWidget *control, int width);
void SetControlHeight(QWidget *control, int height);
void SetControlLeft(QWidget *control, int left);
void SetControlTop(QWidget *control, int top);

// Lets the parent panel (if it is one) place its aligned controls again.
void RequestParentAlign(QWidget *control);
