// Writes the stencils of the Stencil tray, grey PNG pictures of 256 × 256 pixels that repeat
// seamlessly (so "Use Tiles" shows no joints), and their 64 × 64 tray pictures in
// "thumbnails" beside them. Run at build time with the stencil folder as its one argument.

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

constexpr int s_iSize = 256;
constexpr double s_dPi = 3.14159265358979323846;

// A repeatable hash of a lattice point to [0, 1).
double Hash(int x, int y)
{
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h & 0xFFFFu) / 65536.0;
}

// Smooth value noise on a lattice of the period (in cells), so that it tiles.
double ValueNoise(double x, double y, int iPeriod)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto At = [&](int i, int j) { return Hash(((i % iPeriod) + iPeriod) % iPeriod, ((j % iPeriod) + iPeriod) % iPeriod); };
    const double a = At(x0, y0) + (At(x0 + 1, y0) - At(x0, y0)) * sx;
    const double b = At(x0, y0 + 1) + (At(x0 + 1, y0 + 1) - At(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Each pattern answers the grey value (0 to 1) at a pixel, u and v running over [0, 1).
double Dots(double u, double v)
{
    const double x = std::fmod(u * 8, 1.0) - 0.5, y = std::fmod(v * 8, 1.0) - 0.5;
    return std::clamp(1.0 - (std::sqrt(x * x + y * y) - 0.25) * 12.0, 0.0, 1.0);
}

double Stripes(double u, double v)
{
    return 0.5 + 0.5 * std::sin(2 * s_dPi * 6 * (u + v));
}

double Weave(double u, double v)
{
    const double a = 0.5 + 0.5 * std::sin(2 * s_dPi * 8 * u), b = 0.5 + 0.5 * std::sin(2 * s_dPi * 8 * v);
    return (int(u * 8) + int(v * 8)) % 2 ? a : b;
}

double Clouds(double u, double v)
{
    double dValue = 0, dWeight = 0.5;
    for (int iOctave = 0; iOctave < 4; ++iOctave, dWeight *= 0.5)
    {
        const int iPeriod = 4 << iOctave;
        dValue += dWeight * ValueNoise(u * iPeriod, v * iPeriod, iPeriod);
    }
    return std::clamp(dValue / 0.9375, 0.0, 1.0);
}

bool Write(const QString &sFolder, const char *pName, const std::function<double(double, double)> &fPattern)
{
    QImage cImage(s_iSize, s_iSize, QImage::Format_Grayscale8);
    for (int y = 0; y < s_iSize; ++y)
    {
        uchar *pRow = cImage.scanLine(y);
        for (int x = 0; x < s_iSize; ++x)
            pRow[x] = uchar(std::lround(255.0 * fPattern((x + 0.5) / s_iSize, (y + 0.5) / s_iSize)));
    }
    const QString sFile = QStringLiteral("%1.png").arg(QLatin1String(pName));
    return cImage.save(sFolder + QLatin1Char('/') + sFile, "PNG") &&
           cImage.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
               .save(sFolder + QStringLiteral("/thumbnails/") + sFile, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: StencilWriter <folder>\n");
        return 2;
    }
    const QString sFolder = QString::fromLocal8Bit(argv[1]);
    const bool bWritten = QDir().mkpath(sFolder + QStringLiteral("/thumbnails")) && Write(sFolder, "Dots", Dots) &&
                          Write(sFolder, "Stripes", Stripes) && Write(sFolder, "Weave", Weave) &&
                          Write(sFolder, "Clouds", Clouds);
    if (!bWritten)
        std::fprintf(stderr, "StencilWriter: cannot write the stencils into %s\n", argv[1]);
    return bWritten ? 0 : 1;
}
