// Runs kalvex-view at 512 × 384 without the grid on a generated relief, without filters, with
// "Ambishade", with "Exposurefx" and with both, keeps the four screenshots in the output folder
// for a person to look at, and checks them:
// - the relief is flat on its left half and a row of 90° grooves on its right half: with the
//   occlusion the grooves come out darker, while the flat part differs by at most 2%;
// - the tone mapper with its gamma of 2 makes the frame brighter;
// - a class name no plug-in registers is refused with exit code 1.
//   kalvex-view-filter-check <kalvex-view> <output folder>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <cmath>
#include <cstdio>

namespace {

/// A grid over x −100 … 100, y −60 … 60 in steps of 10, facing +z: flat for x ≤ 0, and for
/// x > 0 grooves 10 deep with 45° sides (valleys at x = 10, 30, 50, 70, 90).
QByteArray ReliefObj()
{
    QByteArray s;
    const int nx = 21, ny = 13;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            const int x = -100 + 10 * i, y = -60 + 10 * j;
            const int z = x <= 0 ? 0 : -(10 - std::abs(x % 20 - 10));
            s += "v " + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' + QByteArray::number(z) + '\n';
        }
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i)
        {
            const int a = j * nx + i + 1;
            s += "f " + QByteArray::number(a) + ' ' + QByteArray::number(a + 1) + ' ' + QByteArray::number(a + 1 + nx) +
                 ' ' + QByteArray::number(a + nx) + '\n';
        }
    return s;
}

bool Run(const QString &sViewer, const QStringList &aArguments, QString &outOutput, int iExpectedCode = 0)
{
    QProcess cProcess;
    cProcess.start(sViewer, aArguments);
    const bool bFinished = cProcess.waitForFinished(180000) && cProcess.exitStatus() == QProcess::NormalExit;
    outOutput = QString::fromLocal8Bit(cProcess.readAllStandardOutput() + cProcess.readAllStandardError());
    if (!bFinished || cProcess.exitCode() != iExpectedCode)
    {
        std::fprintf(stderr, "kalvex-view %s ended with %d: %s\n", qPrintable(aArguments.join(QLatin1Char(' '))),
                     cProcess.exitCode(), qPrintable(outOutput));
        return false;
    }
    return true;
}

double Brightness(QRgb c)
{
    return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0;
}

/// The mean brightness of the picture inside the rectangle.
double MeanBrightness(const QImage &cImage, const QRect &cArea)
{
    double fSum = 0.0;
    for (int y = cArea.top(); y <= cArea.bottom(); ++y)
        for (int x = cArea.left(); x <= cArea.right(); ++x)
            fSum += Brightness(cImage.pixel(x, y));
    return fSum / double(cArea.width() * cArea.height());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: kalvex-view-filter-check <kalvex-view> <output folder>\n");
        return 2;
    }
    const QString sViewer = QString::fromLocal8Bit(argv[1]);
    const QDir cOutput(QString::fromLocal8Bit(argv[2]));
    if (!cOutput.mkpath(QStringLiteral(".")))
        return 1;
    const QString sMesh = cOutput.filePath(QStringLiteral("relief.obj"));
    QFile cFile(sMesh);
    if (!cFile.open(QIODevice::WriteOnly) || cFile.write(ReliefObj()) < 0)
        return 1;
    cFile.close();

    const QStringList aCommon = {QStringLiteral("--size"), QStringLiteral("512x384"), QStringLiteral("--no-grid")};
    struct Shot
    {
        const char *m_pName;
        QStringList m_aFilters;
        QImage m_cImage;
    } aShots[] = {{"relief-plain.png", {}, {}},
                  {"relief-ambishade.png", {QStringLiteral("Ambishade")}, {}},
                  {"relief-exposurefx.png", {QStringLiteral("Exposurefx")}, {}},
                  {"relief-both.png", {QStringLiteral("Ambishade"), QStringLiteral("Exposurefx")}, {}}};
    QString sOutput;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (Shot &cShot : aShots)
    {
        QStringList aArguments = aCommon;
        for (const QString &sFilter : cShot.m_aFilters)
            aArguments << QStringLiteral("--filter") << sFilter;
        const QString sPath = cOutput.filePath(QLatin1String(cShot.m_pName));
        if (!Run(sViewer, aArguments + QStringList{QStringLiteral("--screenshot"), sPath, sMesh}, sOutput))
            return 1;
        cShot.m_cImage = QImage(sPath);
        std::printf("kept %s\n", qPrintable(sPath));
        if (cShot.m_aFilters.isEmpty() && std::sscanf(qPrintable(sOutput), "box %lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4)
        {
            std::fprintf(stderr, "no box in the output: %s\n", qPrintable(sOutput));
            return 1;
        }
        if (cShot.m_cImage.size() != QSize(512, 384))
        {
            std::fprintf(stderr, "%s has the wrong size\n", cShot.m_pName);
            return 1;
        }
    }
    int iFailures = 0;
    if (!Run(sViewer, aCommon + QStringList{QStringLiteral("--filter"), QStringLiteral("NoSuchFilter"),
                                            QStringLiteral("--screenshot"), cOutput.filePath(QStringLiteral("none.png")), sMesh},
             sOutput, 1) ||
        !sOutput.contains(QLatin1String("kalvex-view: no viewport filter NoSuchFilter")))
    {
        std::fprintf(stderr, "an unknown filter class was not refused as it should be: %s\n", qPrintable(sOutput));
        ++iFailures;
    }

    // The relief's window box: its left quarter is flat and far from the grooves, its right
    // 40% holds grooves; a margin of an eighth of the height stays clear of the edges.
    const QRectF cBox(QPointF(x0, y0), QPointF(x1, y1));
    const int iMargin = int(cBox.height() / 8.0);
    const QRect cFlat(int(cBox.left()) + iMargin, int(cBox.top()) + iMargin, int(cBox.width() * 0.25) - iMargin,
                      int(cBox.height()) - 2 * iMargin);
    const QRect cGrooves(int(cBox.left() + cBox.width() * 0.6), int(cBox.top()) + iMargin, int(cBox.width() * 0.4) - iMargin,
                         int(cBox.height()) - 2 * iMargin);
    const QImage &cPlain = aShots[0].m_cImage, &cOccluded = aShots[1].m_cImage;
    double fLargestFlat = 0.0;
    for (int y = cFlat.top(); y <= cFlat.bottom(); ++y)
        for (int x = cFlat.left(); x <= cFlat.right(); ++x)
            fLargestFlat = std::max(fLargestFlat, std::fabs(Brightness(cOccluded.pixel(x, y)) - Brightness(cPlain.pixel(x, y))));
    const double fGroovesPlain = MeanBrightness(cPlain, cGrooves), fGroovesOccluded = MeanBrightness(cOccluded, cGrooves);
    std::printf("flat part: largest difference %.4f; grooves: %.4f without, %.4f with the occlusion\n", fLargestFlat,
                fGroovesPlain, fGroovesOccluded);
    if (fLargestFlat > 0.02)
    {
        std::fprintf(stderr, "the occlusion changes the flat part by more than 2%%\n");
        ++iFailures;
    }
    if (!(fGroovesOccluded < fGroovesPlain * 0.95))
    {
        std::fprintf(stderr, "the grooves are not darker with the occlusion\n");
        ++iFailures;
    }
    const QRect cWhole(0, 0, 512, 384);
    const double fPlain = MeanBrightness(cPlain, cWhole), fMapped = MeanBrightness(aShots[2].m_cImage, cWhole);
    std::printf("whole frame: %.4f without, %.4f with the tone mapper\n", fPlain, fMapped);
    if (!(fMapped > fPlain + 0.02))
    {
        std::fprintf(stderr, "the tone mapper does not brighten the frame\n");
        ++iFailures;
    }
    return iFailures == 0 ? 0 : 1;
}
