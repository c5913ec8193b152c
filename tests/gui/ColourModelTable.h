#pragma once
// The colour model reference table made with Python's colorsys (data/ColourModels.csv): RGB
// with HSV (hue in degrees) and HSL (hue as a fraction of the circle).

#include <QtCore/QFile>
#include <QtCore/QList>

#include <vector>

namespace kalvex::test {

struct ModelRow
{
    float r, g, b;
    /// The same RGB at full precision.
    double rgb[3];
    double hsv[3];
    double hsl[3];
};

inline std::vector<ModelRow> ReferenceTable()
{
    std::vector<ModelRow> aRows;
    QFile cFile(qEnvironmentVariable("KALVEX_COLOUR_MODELS"));
    if (!cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return aRows;
    cFile.readLine();
    while (!cFile.atEnd())
    {
        const QList<QByteArray> aFields = cFile.readLine().trimmed().split(',');
        if (aFields.size() != 9)
            continue;
        ModelRow cRow{aFields[0].toFloat(), aFields[1].toFloat(), aFields[2].toFloat(), {}, {}, {}};
        for (int i = 0; i < 3; ++i)
        {
            cRow.rgb[i] = aFields[i].toDouble();
            cRow.hsv[i] = aFields[3 + i].toDouble();
            cRow.hsl[i] = aFields[6 + i].toDouble();
        }
        aRows.push_back(cRow);
    }
    return aRows;
}

} // namespace kalvex::test
