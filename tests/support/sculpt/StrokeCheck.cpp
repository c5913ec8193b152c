// kalvex-stroke-check <imported.obj> <before.obj> <after.obj> <before.png> <after.png> <x0> <x1> <y>
// Checks one stroke that the program made with its default brush after importing the first
// file: the brush radius is the imported mesh's largest extent times 0.1 (the size a first
// import gives the current tool). Before and after are the sculpted level as the program
// exported it (same vertices, same order) and the view's screenshots; the stroke ran from
// (x0, y) to (x1, y) in fractions of the view. Passes when some vertex moved, none by the
// radius or more, the bounding box grew by less than the radius on every side, and the
// pictures differ near the stroke and hardly anywhere else. Prints the figures; exits 1 with
// a line per failed check.
#include "../CommandCheck.h"

#include <QtCore/QFile>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using kalvex::test::Check;

struct Point
{
    double x, y, z;
};

std::vector<Point> ReadVertices(const char *pFile)
{
    std::vector<Point> a;
    QFile cFile(QString::fromLocal8Bit(pFile));
    if (!cFile.open(QIODevice::ReadOnly))
        return a;
    while (!cFile.atEnd())
    {
        const QByteArray sLine = cFile.readLine();
        if (!sLine.startsWith("v "))
            continue;
        const QList<QByteArray> aParts = sLine.simplified().split(' ');
        if (aParts.size() >= 4)
            a.push_back({aParts[1].toDouble(), aParts[2].toDouble(), aParts[3].toDouble()});
    }
    return a;
}

struct Box
{
    Point m_cLow{1e300, 1e300, 1e300}, m_cHigh{-1e300, -1e300, -1e300};
    explicit Box(const std::vector<Point> &a)
    {
        for (const Point &p : a)
        {
            m_cLow = {std::min(m_cLow.x, p.x), std::min(m_cLow.y, p.y), std::min(m_cLow.z, p.z)};
            m_cHigh = {std::max(m_cHigh.x, p.x), std::max(m_cHigh.y, p.y), std::max(m_cHigh.z, p.z)};
        }
    }
    double LargestExtent() const
    {
        return std::max({m_cHigh.x - m_cLow.x, m_cHigh.y - m_cLow.y, m_cHigh.z - m_cLow.z});
    }
    /// How far this box reaches beyond the other on its farthest side (0 when inside).
    double GrowthOver(const Box &o) const
    {
        return std::max({0.0, o.m_cLow.x - m_cLow.x, o.m_cLow.y - m_cLow.y, o.m_cLow.z - m_cLow.z,
                         m_cHigh.x - o.m_cHigh.x, m_cHigh.y - o.m_cHigh.y, m_cHigh.z - o.m_cHigh.z});
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 9)
    {
        std::fprintf(stderr, "usage: kalvex-stroke-check <imported.obj> <before.obj> <after.obj> <before.png> "
                             "<after.png> <x0> <x1> <y>\n");
        return 1;
    }
    const std::vector<Point> aImported = ReadVertices(argv[1]);
    const std::vector<Point> aBefore = ReadVertices(argv[2]);
    const std::vector<Point> aAfter = ReadVertices(argv[3]);
    const double fRadius = 0.1 * Box(aImported).LargestExtent();
    Check(!aImported.empty() && !aBefore.empty(), "the meshes could be read");
    Check(aBefore.size() == aAfter.size(), "the stroke keeps the vertex count");
    if (kalvex::test::CheckFailures() > 0 || !(fRadius > 0.0))
        return 1;

    double fMost = 0.0;
    size_t iMoved = 0;
    for (size_t v = 0; v < aBefore.size(); ++v)
    {
        const Point &p = aBefore[v], &q = aAfter[v];
        const double d = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z));
        Check(std::isfinite(d), "no vertex becomes NaN or infinite");
        fMost = std::max(fMost, d);
        iMoved += d > 0.0 ? 1 : 0;
    }
    const double fGrowth = Box(aAfter).GrowthOver(Box(aBefore));
    std::printf("brush radius %g: %zu of %zu vertices moved, the farthest by %g; the box grew by %g\n", fRadius, iMoved,
                aBefore.size(), fMost, fGrowth);
    Check(iMoved > 0, "the stroke moved some vertex");
    Check(fMost < fRadius, "no vertex moves by the brush radius or more");
    Check(fGrowth < fRadius, "the bounding box grows by less than the radius");

    // The pictures: a pixel counts as changed when a channel moved by more than a tenth of
    // its range. Near the stroke is its segment widened by a quarter of the view's height.
    const QImage cBefore = QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32);
    const QImage cAfter = QImage(QString::fromLocal8Bit(argv[5])).convertToFormat(QImage::Format_RGB32);
    Check(!cBefore.isNull() && cBefore.size() == cAfter.size(), "two screenshots of one size");
    if (cBefore.isNull() || cBefore.size() != cAfter.size())
        return 1;
    const double W = cBefore.width(), H = cBefore.height(), m = 0.25 * H;
    const double x0 = std::atof(argv[6]) * W - m, x1 = std::atof(argv[7]) * W + m;
    const double y0 = std::atof(argv[8]) * H - m, y1 = std::atof(argv[8]) * H + m;
    long iNear = 0, iFar = 0;
    for (int y = 0; y < cBefore.height(); ++y)
    {
        const QRgb *pA = reinterpret_cast<const QRgb *>(cBefore.constScanLine(y));
        const QRgb *pB = reinterpret_cast<const QRgb *>(cAfter.constScanLine(y));
        for (int x = 0; x < cBefore.width(); ++x)
        {
            const bool bChanged = std::abs(qRed(pA[x]) - qRed(pB[x])) > 25 ||
                                  std::abs(qGreen(pA[x]) - qGreen(pB[x])) > 25 ||
                                  std::abs(qBlue(pA[x]) - qBlue(pB[x])) > 25;
            if (!bChanged)
                continue;
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                ++iNear;
            else
                ++iFar;
        }
    }
    std::printf("pixels changed: %ld near the stroke, %ld elsewhere\n", iNear, iFar);
    Check(iNear > 0, "the picture changes near the stroke");
    Check(double(iFar) <= 0.001 * W * H, "the picture hardly changes away from the stroke");
    return kalvex::test::CheckExitCode();
}
