// Runs kalvex-view on a mesh twice at 320 × 240 without the grid, with and without the
// geometry, and checks the pictures: the top and bottom rows hold the gradient's colours,
// at least the given share (30% unless said otherwise) of the pixels inside the mesh's projected
// box differ from the frame without geometry, and none differ outside that box grown by 2 pixels.
//   kalvex-view-check <kalvex-view> <file.obj | --sphere> [minimum share in percent]
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRectF>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QImage>

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace {

/// A UV sphere of radius 10 as OBJ text: quads between the rings, triangles at the poles.
QByteArray SphereObj()
{
    const int iRings = 24, iSegments = 32;
    QByteArray s;
    s += "v 0 10 0\n";
    for (int r = 1; r < iRings; ++r)
        for (int k = 0; k < iSegments; ++k)
        {
            const double t = M_PI * r / iRings, p = 2.0 * M_PI * k / iSegments;
            s += QByteArray("v ") + QByteArray::number(10.0 * std::sin(t) * std::cos(p)) + ' ' +
                 QByteArray::number(10.0 * std::cos(t)) + ' ' + QByteArray::number(10.0 * std::sin(t) * std::sin(p)) + '\n';
        }
    s += "v 0 -10 0\n";
    auto V = [&](int r, int k) { return 2 + (r - 1) * iSegments + (k % iSegments); };
    const int iBottom = 2 + (iRings - 1) * iSegments;
    for (int k = 0; k < iSegments; ++k)
    {
        s += "f 1 " + QByteArray::number(V(1, k + 1)) + ' ' + QByteArray::number(V(1, k)) + '\n';
        for (int r = 1; r + 1 < iRings; ++r)
            s += "f " + QByteArray::number(V(r, k)) + ' ' + QByteArray::number(V(r, k + 1)) + ' ' +
                 QByteArray::number(V(r + 1, k + 1)) + ' ' + QByteArray::number(V(r + 1, k)) + '\n';
        s += "f " + QByteArray::number(iBottom) + ' ' + QByteArray::number(V(iRings - 1, k)) + ' ' +
             QByteArray::number(V(iRings - 1, k + 1)) + '\n';
    }
    return s;
}

bool Run(const QString &sViewer, const QStringList &aArguments, QString &outOutput)
{
    QProcess cProcess;
    cProcess.start(sViewer, aArguments);
    if (!cProcess.waitForFinished(120000) || cProcess.exitStatus() != QProcess::NormalExit || cProcess.exitCode() != 0)
    {
        std::fprintf(stderr, "kalvex-view %s failed: %s\n", qPrintable(aArguments.join(QLatin1Char(' '))),
                     cProcess.readAllStandardError().constData());
        return false;
    }
    outOutput = QString::fromLocal8Bit(cProcess.readAllStandardOutput());
    return true;
}

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: kalvex-view-check <kalvex-view> <file.obj | --sphere> [minimum share in percent]\n");
        return 2;
    }
    const long iMinimumPercent = argc == 4 ? std::atol(argv[3]) : 30;
    QTemporaryDir cFolder;
    QString sMesh = QString::fromLocal8Bit(argv[2]);
    if (sMesh == QLatin1String("--sphere"))
    {
        sMesh = cFolder.filePath(QStringLiteral("sphere.obj"));
        QFile cFile(sMesh);
        if (!cFile.open(QIODevice::WriteOnly) || cFile.write(SphereObj()) < 0)
            return 1;
    }
    const QString sViewer = QString::fromLocal8Bit(argv[1]);
    const QString sWith = cFolder.filePath(QStringLiteral("with.png")), sWithout = cFolder.filePath(QStringLiteral("without.png"));
    QString sOutput, sIgnored;
    const QStringList aCommon = {QStringLiteral("--size"), QStringLiteral("320x240"), QStringLiteral("--no-grid")};
    if (!Run(sViewer, aCommon + QStringList{QStringLiteral("--screenshot"), sWith, sMesh}, sOutput) ||
        !Run(sViewer, aCommon + QStringList{QStringLiteral("--no-geometry"), QStringLiteral("--screenshot"), sWithout, sMesh}, sIgnored))
        return 1;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (std::sscanf(qPrintable(sOutput), "box %lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4)
    {
        std::fprintf(stderr, "no box in the output: %s\n", qPrintable(sOutput));
        return 1;
    }
    const QImage cWith(sWith), cWithout(sWithout);
    if (cWith.size() != QSize(320, 240) || cWithout.size() != QSize(320, 240))
    {
        std::fprintf(stderr, "pictures of the wrong size\n");
        return 1;
    }
    int iFailures = 0;
    // The gradient: the frame without geometry is the background; its top and bottom rows
    // are flat colours (the ends of the gradient), and where no mesh is they stay so.
    for (int x : {0, 319})
        for (int y : {0, 239})
            if (!Near(cWithout.pixel(x, y), cWithout.pixel(160, y)) || !Near(cWith.pixel(x, y), cWithout.pixel(x, y)))
            {
                std::fprintf(stderr, "row %d: corner pixel %d is not the gradient's colour\n", y, x);
                ++iFailures;
            }
    if (Near(cWithout.pixel(160, 0), cWithout.pixel(160, 239)))
    {
        std::fprintf(stderr, "top and bottom rows have the same colour: no gradient\n");
        ++iFailures;
    }
    const QRectF cBox(QPointF(x0, y0), QPointF(x1, y1));
    const QRectF cGrown = cBox.adjusted(-2.0, -2.0, 2.0, 2.0);
    long iInside = 0, iInsideChanged = 0, iOutsideChanged = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
        {
            const QPointF p(x + 0.5, y + 0.5);
            const bool bChanged = cWith.pixel(x, y) != cWithout.pixel(x, y);
            if (cBox.contains(p))
            {
                ++iInside;
                iInsideChanged += bChanged;
            }
            else if (!cGrown.contains(p))
                iOutsideChanged += bChanged;
        }
    std::printf("box %g %g %g %g: %ld of %ld pixels inside changed, %ld outside\n", x0, y0, x1, y1, iInsideChanged, iInside,
                iOutsideChanged);
    if (iInside == 0 || iInsideChanged * 100 < iInside * iMinimumPercent)
    {
        std::fprintf(stderr, "fewer than %ld%% of the pixels inside the box show the mesh\n", iMinimumPercent);
        ++iFailures;
    }
    if (iOutsideChanged != 0)
    {
        std::fprintf(stderr, "pixels outside the box changed\n");
        ++iFailures;
    }
    return iFailures == 0 ? 0 : 1;
}
