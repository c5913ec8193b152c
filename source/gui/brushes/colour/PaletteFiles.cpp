#include "gui/brushes/colour/PaletteFiles.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QTextStream>

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvex::colour {
namespace {

constexpr int s_iEntries = 256;

float Clamped(double f)
{
    return float(std::clamp(f, 0.0, 1.0));
}

/// sRGB from CIE L*a*b* (D65 white), components clamped.
QorvtColor FromLab(double L, double a, double b)
{
    const double fy = (L + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
    auto Inverse = [](double t) { return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0); };
    const double X = 0.95047 * Inverse(fx), Y = Inverse(fy), Z = 1.08883 * Inverse(fz);
    const double aLinear[3] = {3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z, -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z,
                               0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z};
    float aRGB[3];
    for (int i = 0; i < 3; ++i)
    {
        const double c = std::clamp(aLinear[i], 0.0, 1.0);
        aRGB[i] = Clamped(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
    }
    return QorvtColor(aRGB[0], aRGB[1], aRGB[2], 1.f);
}

/// One record's colour: the colour space and its four 16-bit values.
QorvtColor DecodeAco(quint16 iSpace, const quint16 w[4])
{
    const double f[4] = {w[0] / 65535.0, w[1] / 65535.0, w[2] / 65535.0, w[3] / 65535.0};
    switch (iSpace)
    {
    case 0: // RGB
        return QorvtColor(Clamped(f[0]), Clamped(f[1]), Clamped(f[2]), 1.f);
    case 1: { // HSB: the hue over the whole word range is one turn
        QorvtColor c;
        c.set(QorvtColor::HSV, float(w[0] / 65536.0 * 360.0), Clamped(f[1]), Clamped(f[2]), 1.f);
        return c;
    }
    case 2: // CMYK, 0 meaning full ink
        return QorvtColor(Clamped(f[0] * f[3]), Clamped(f[1] * f[3]), Clamped(f[2] * f[3]), 1.f);
    case 7: // Lab: L in hundredths, a and b signed hundredths
        return FromLab(w[0] / 100.0, qint16(w[1]) / 100.0, qint16(w[2]) / 100.0);
    case 8: { // grey as ink in hundredths of a percent
        const float g = Clamped(1.0 - w[0] / 10000.0);
        return QorvtColor(g, g, g, 1.f);
    }
    default:
        return QorvtColor(1.f, 1.f, 1.f, 1.f);
    }
}

} // namespace

bool ReadTextPalette(QIODevice &cDevice, QorvtPaletteData &outPalette)
{
    QTextStream cStream(&cDevice);
    if (cStream.readLine() != QLatin1String(s_aTextPaletteHeader))
        return false;
    cStream.readLine().toInt();
    bool bCounted = false;
    const int iCounted = cStream.readLine().trimmed().toInt(&bCounted);
    if (!bCounted || iCounted < 1)
        return false;
    const int iCount = std::min(iCounted, s_iEntries);
    // The entries: five numbers each, separated by any white space, read in one pass over the
    // rest of the text (a text stream's number extraction costs far more per value).
    const QString sRest = cStream.readAll();
    const QStringView sText(sRest);
    qsizetype iAt = 0;
    auto NextToken = [&]() {
        while (iAt < sText.size() && sText[iAt].isSpace())
            ++iAt;
        const qsizetype iStart = iAt;
        while (iAt < sText.size() && !sText[iAt].isSpace())
            ++iAt;
        return sText.mid(iStart, iAt - iStart);
    };
    // Filled apart, so that a damaged file leaves the palette as it was.
    std::array<QorvtColor, s_iEntries> aColours = outPalette.colours;
    for (int i = 0; i < iCount; ++i)
    {
        bool bOk = false;
        [[maybe_unused]] const int iModel = NextToken().toInt(&bOk);
        float aValues[4];
        for (int k = 0; k < 4 && bOk; ++k)
        {
            aValues[k] = NextToken().toFloat(&bOk);
            bOk = bOk && std::isfinite(aValues[k]);
        }
        // An entry that the data ended in, a stray word or a value that is no finite number.
        if (!bOk)
            return false;
        aColours[std::size_t(i)] = QorvtColor(aValues[0], aValues[1], aValues[2], aValues[3]);
    }
    // Every entry line ends with a line feed: a last value that runs to the very end of the
    // data may have been cut short.
    if (iAt == sText.size())
        return false;
    outPalette.colours = aColours;
    return true;
}

bool WriteTextPalette(QIODevice &cDevice, const QorvtPaletteData *pPalette)
{
    QTextStream cStream(&cDevice);
    cStream << s_aTextPaletteHeader << '\n' << 1 << '\n' << s_iEntries << '\n';
    if (pPalette)
        for (const QorvtColor &c : pPalette->colours)
        {
            float r, g, b, a;
            c.get(QorvtColor::RGB, &r, &g, &b, &a);
            cStream << 0 << ' ' << r << ' ' << g << ' ' << b << ' ' << a << '\n';
        }
    cStream.flush();
    return cStream.status() == QTextStream::Ok;
}

bool ReadAcoPalette(QIODevice &cDevice, QorvtPaletteData &outPalette)
{
    QDataStream cStream(&cDevice);
    quint16 iVersion = 0, iCount = 0;
    cStream >> iVersion >> iCount;
    if (cStream.status() != QDataStream::Ok || iCount == 0)
        return false;
    const int iRecords = std::min(int(iCount), s_iEntries);
    std::array<QorvtColor, s_iEntries> aColours = outPalette.colours;
    for (int i = 0; i < iRecords; ++i)
    {
        quint16 iSpace = 0, aValues[4] = {};
        cStream >> iSpace >> aValues[0] >> aValues[1] >> aValues[2] >> aValues[3];
        if (iVersion == 2)
        {
            // The name: a 32-bit length in UTF-16 units, then the units.
            quint32 iLength = 0;
            cStream >> iLength;
            const qint64 iBytes = qint64(iLength) * 2;
            if (cStream.status() == QDataStream::Ok &&
                (iBytes > cDevice.bytesAvailable() || cStream.skipRawData(int(iBytes)) != iBytes))
                cStream.setStatus(QDataStream::ReadPastEnd);
        }
        // A record cut off, or a name longer than what is left.
        if (cStream.status() != QDataStream::Ok)
            return false;
        aColours[std::size_t(i)] = DecodeAco(iSpace, aValues);
    }
    outPalette.colours = aColours;
    return true;
}

} // namespace kalvex::colour
