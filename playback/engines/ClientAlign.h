#pragma once

class QWidget;

// Puts child into parent filling its client area, and keeps it filling it when
// the parent is resized (without a layout, so a parent's own layout is left
// alone). Main thread.
void AlignClient(QWidget *child, QWidget *parent);

// Puts child into parent at its current size, without alignment: it no longer
// follows any parent's size.
void PlaceUnaligned(QWidget *child, QWidget *parent);
