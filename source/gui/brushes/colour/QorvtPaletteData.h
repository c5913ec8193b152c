#pragma once
// One palette of the colour picker: its file path ("Default" for the built-in one, empty for a
// new one) and 256 colours in the colour well's order, row by row. A fresh palette is white.
// Thread-safety: a value.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QString>

#include <array>

struct QorvtPaletteData
{
    QorvtPaletteData() { colours.fill(QorvtColor(1.f, 1.f, 1.f, 1.f)); }

    QString name;
    std::array<QorvtColor, 256> colours;
};
