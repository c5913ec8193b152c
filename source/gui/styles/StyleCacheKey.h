#pragma once
// The pixmap-cache key under which the styles keep what they rendered for one option.

#include <QtCore/QString>

class QSize;
class QStyleOption;

/// "<name>-<state flags>-<active sub-controls>-<palette cache key>-<w>x<h>", all in decimal; the
/// sub-controls are 0 for an option that is not a complex-control option. Two options of the same
/// state and size drawn with one palette share their key.
QString StyleCacheKey(const QString &sName, const QStyleOption *pOption, const QSize &cSize);
