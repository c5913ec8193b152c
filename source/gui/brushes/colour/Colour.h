#pragma once
// The colour value of the classic colour chooser: an 8-bit QColor, a palette name, the
// precision it is shown in (0 = 8, 1 = 16, 2 = 32 bits per channel), the channels on the three
// picker axes (square horizontal, square vertical, strip) and the colour as doubles (RGB 0..1,
// hue in degrees, saturation and value 0..1). In format 0 the QColor leads and the doubles
// follow it; in formats 1 and 2 the doubles lead. Passed by value between the chooser's widgets.

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtGui/QColor>

class Colour
{
public:
    /// Channel kinds of a picker axis; `NoChannel` answers for an axis index outside 0..2.
    enum Kind { Hue = 0, Saturation = 1, Value = 2, Red = 3, Green = 4, Blue = 5, NoChannel = 6 };

    QColor color;
    QString name;
    int format = 0;
    int axisMaxima[3] = {0, 0, 0};
    int axisKinds[3] = {0, 0, 0};
    double r = 0, g = 0, b = 0;
    double h = 0, s = 0, v = 0;

    /// Kind and maximum of axis 0, axis 1 and axis 2.
    void setAxes(int iKind0, int iMax0, int iKind1, int iMax1, int iKind2, int iMax2);
    /// Kind and maximum of the strip's axis (2).
    void setSliderAxis(int iKind, int iMax);
    int axisKind(int i) const;
    int axisMax(int i) const;
    /// Axis i's channel of the 8-bit colour (hue −1 for a grey); 0 for no channel.
    int channel(int i) const;
    /// Sets axis i's channel of the 8-bit colour to the value clamped to 0..the axis maximum.
    void setChannel(int iValue, int i);
    /// The strip's colour at a value of axis 2: the pure hue, the colour with that saturation or
    /// value, or the primary alone on black.
    QColor stripColour(int iValue) const;

    void hsvToRgb();
    void rgbToHsv();
    /// The doubles from the QColor: HSV first (a grey's hue is −360), then RGB from it.
    void syncFromHsv();
    /// The doubles from the QColor: RGB first, then HSV from it.
    void syncFromRgb();
    /// The QColor from r, g, b with full alpha.
    void applyRgb();
    void setHsv(double dH, double dS, double dV);
    void setRgb(double dR, double dG, double dB);
};

Q_DECLARE_METATYPE(Colour)
