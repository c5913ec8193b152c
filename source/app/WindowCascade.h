#pragma once
// Where a new window of a kind goes so that it does not cover one of its kind already open.
// Thread-safety: any thread (plain geometry).

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>

namespace kalvex::detail {

/// The step between two windows of a cascade.
inline constexpr int s_iCascadeStep = 30;

/// The first place of the cascade from the start that none of the open windows' corners
/// takes: the start, then one step right and down at a time. A window that would leave the
/// room (its size counted) starts a new cascade one step right of the previous one's start.
QPoint CascadePlace(const QPoint &cStart, const QSize &cSize, const QRect &cRoom, const QList<QPoint> &aTaken);

} // namespace kalvex::detail
