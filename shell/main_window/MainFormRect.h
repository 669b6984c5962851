#pragma once

#include <QList>
#include <QRect>

// A stored window rectangle that lies on none of the current screens (a
// monitor removed since) is moved into the primary screen's work area, shrunk
// to it when larger; any other rectangle, and the all-0 one, stays.
QRect MendOffScreenRect(const QRect &rect, const QList<QRect> &screens,
                        const QRect &primaryWorkArea);
