// kalvex-paint-check <kalvex-paint> <work folder>: runs the command on a generated UV sphere
// (96 segments around, 64 rings between the latitudes ±80°, quads smaller than the dabs so that
// the dry brush finds corners under each, the U seam closed by a second column of texture
// coordinates) with 256-texel tiles and checks what a person would look at:
// exit code 0 (1, with one error line, for a missing file), one line per tool, every painting
// tool's band changed and the band of a skipped tool untouched, no texel changed outside the
// middle of a band, and the same bytes from one thread and eight; then the same run through the
// paint buffer gives the same bands, a flood paints the half facing the camera only, and a
// colour correction turns the layer's hue. Prints what failed and exits 1.
#include "../CommandCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using kalvex::test::Check;
using kalvex::test::RunCommand;

constexpr int s_iTools = 15;
constexpr int s_iSide = 256;

/// The UV sphere as OBJ text: u runs around (0 to 1), v from the lowest ring to the highest.
QByteArray SphereObj()
{
    const int iAround = 96, iRings = 64;
    const double fPi = 3.14159265358979323846, fLimit = 80.0 / 180.0 * fPi;
    QByteArray s;
    for (int r = 0; r <= iRings; ++r)
    {
        const double fLatitude = -fLimit + 2.0 * fLimit * r / iRings;
        for (int a = 0; a < iAround; ++a)
        {
            const double fLongitude = 2.0 * fPi * a / iAround;
            s += "v " + QByteArray::number(std::cos(fLatitude) * std::cos(fLongitude), 'g', 9) + " " +
                 QByteArray::number(std::cos(fLatitude) * std::sin(fLongitude), 'g', 9) + " " +
                 QByteArray::number(std::sin(fLatitude), 'g', 9) + "\n";
        }
    }
    for (int r = 0; r <= iRings; ++r)
        for (int a = 0; a <= iAround; ++a)
            s += "vt " + QByteArray::number(double(a) / iAround, 'g', 9) + " " +
                 QByteArray::number(double(r) / iRings, 'g', 9) + "\n";
    auto fVertex = [&](int r, int a) { return QByteArray::number(r * iAround + a % iAround + 1); };
    auto fTC = [&](int r, int a) { return QByteArray::number(r * (iAround + 1) + a + 1); };
    for (int r = 0; r < iRings; ++r)
        for (int a = 0; a < iAround; ++a)
            s += "f " + fVertex(r, a) + "/" + fTC(r, a) + " " + fVertex(r, a + 1) + "/" + fTC(r, a + 1) + " " +
                 fVertex(r + 1, a + 1) + "/" + fTC(r + 1, a + 1) + " " + fVertex(r + 1, a) + "/" + fTC(r + 1, a) + "\n";
    return s;
}

QByteArray FileBytes(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

/// The tile's bands: every band of a painting tool changed, a skipped tool's untouched, nothing
/// changed outside the middle of the bands.
void CheckBands(const QString &sFile, const std::vector<bool> &aSkipped, const char *pRun)
{
    const QImage cImage = QImage(sFile).convertToFormat(QImage::Format_RGBA8888);
    Check(cImage.width() == s_iSide && cImage.height() == s_iSide, "the tile has 256 × 256 texels");
    if (cImage.width() != s_iSide || cImage.height() != s_iSide)
        return;
    // The first and last rows lie beyond the sphere's dabs: their colour is the layer's own.
    const QRgb cBase = cImage.pixel(0, 0);
    std::vector<int> aChanged(s_iTools, 0);
    int iStray = 0;
    for (int y = 0; y < s_iSide; ++y)
        for (int x = 0; x < s_iSide; ++x)
        {
            if (cImage.pixel(x, y) == cBase)
                continue;
            // Bands cut u into one per tool; the dabs stay in the middle of theirs and in the
            // middle of the v range (a picture row's v is its mirror's, which the test
            // does not need to know as the range is symmetric).
            const double u = (x + 0.5) / s_iSide * s_iTools, v = (y + 0.5) / s_iSide;
            const int iBand = int(u);
            const double fInBand = u - iBand;
            if (fInBand < 0.1 || fInBand > 0.9 || v < 0.15 || v > 0.85)
                ++iStray;
            else
                ++aChanged[size_t(iBand)];
        }
    for (int i = 0; i < s_iTools; ++i)
        if (!aSkipped[size_t(i)] && aChanged[size_t(i)] == 0)
        {
            std::printf("%sband %d unchanged\n", pRun, i);
            Check(false, "every painting tool's band changed");
        }
        else if (aSkipped[size_t(i)] && aChanged[size_t(i)] != 0)
        {
            std::printf("%sband %d of a skipped tool changed\n", pRun, i);
            Check(false, "a skipped tool's band untouched");
        }
    std::printf("%stexels changed outside the bands: %d\n", pRun, iStray);
    Check(iStray == 0, "texels outside every band unchanged");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication cApplication(argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: kalvex-paint-check <kalvex-paint> <work folder>\n");
        return 1;
    }
    const QString sProgram = QString::fromLocal8Bit(argv[1]);
    QDir cWork(QString::fromLocal8Bit(argv[2]));
    cWork.removeRecursively();
    cWork.mkpath(QStringLiteral("."));
    const QString sSphere = cWork.filePath(QStringLiteral("sphere.obj"));
    {
        QFile cFile(sSphere);
        if (!cFile.open(QIODevice::WriteOnly) || cFile.write(SphereObj()) < 0)
            return 1;
    }
    // A missing file: one line on standard error and exit code 1.
    {
        QProcess cProcess;
        cProcess.start(sProgram, {cWork.filePath(QStringLiteral("missing.obj")), cWork.filePath(QStringLiteral("missing"))});
        cProcess.waitForFinished(60000);
        // Qt's own notice about the environment (no runtime folder) is not the command's.
        QList<QByteArray> aLines = cProcess.readAllStandardError().split('\n');
        aLines.removeIf([](const QByteArray &s) { return s.isEmpty() || s.startsWith("QStandardPaths:"); });
        Check(cProcess.exitStatus() == QProcess::NormalExit && cProcess.exitCode() == 1, "a missing file exits 1");
        Check(aLines.size() == 1, "a missing file writes one line to standard error");
    }
    QString sOutput;
    const QString sOne = cWork.filePath(QStringLiteral("one")), sEight = cWork.filePath(QStringLiteral("eight"));
    Check(RunCommand(sProgram, {QStringLiteral("--tile"), QStringLiteral("256"), QStringLiteral("--threads"),
                                QStringLiteral("1"), sSphere, sOne},
                     sOutput),
          "one thread exits 0");
    // The tools' lines in band order; a tool that cannot paint here says it was skipped.
    const QStringList aLines = sOutput.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^[A-Z][A-Za-z ]*: ")));
    Check(aLines.size() == s_iTools, "one line per tool");
    std::vector<bool> aSkipped(s_iTools, false);
    for (int i = 0; i < s_iTools && i < aLines.size(); ++i)
    {
        // A skipped tool, and one that strokes over another band, leave their own band alone.
        aSkipped[size_t(i)] = aLines[i].contains(QStringLiteral(": skipped (")) ||
                              aLines[i].endsWith(QStringLiteral("(over the first band)"));
        if (aLines[i].endsWith(QStringLiteral("(over the first band)")))
            Check(!aLines[i].contains(QStringLiteral(" 0 texels changed")), "the stroke over the first band changes it");
    }
    Check(aLines.filter(QStringLiteral(" dabs, ")).size() + aLines.filter(QStringLiteral(": skipped (")).size() == s_iTools,
          "every line tells the dabs or the skip");
    Check(RunCommand(sProgram, {QStringLiteral("--tile"), QStringLiteral("256"), QStringLiteral("--threads"),
                                QStringLiteral("8"), sSphere, sEight},
                     sOutput),
          "eight threads exit 0");
    const QString sTile = QStringLiteral("tile_u0_v0.png");
    const QByteArray sBytes = FileBytes(QDir(sOne).filePath(sTile));
    Check(!sBytes.isEmpty(), "the tile is written");
    Check(sBytes == FileBytes(QDir(sEight).filePath(sTile)), "eight threads write the bytes of one thread");

    CheckBands(QDir(sOne).filePath(sTile), aSkipped, "");
    // The same strokes through the layer's paint buffer reach the layer at each stroke's end.
    const QString sBuffer = cWork.filePath(QStringLiteral("buffer"));
    Check(RunCommand(sProgram, {QStringLiteral("--tile"), QStringLiteral("256"), QStringLiteral("--buffer"), sSphere, sBuffer},
                     sOutput),
          "the run through the paint buffer exits 0");
    CheckBands(QDir(sBuffer).filePath(sTile), aSkipped, "through the paint buffer: ");

    // A flood through Projection from the camera above the north pole: the northern half faces
    // the camera and takes the checker, the southern half is turned away and keeps its colour.
    const QString sFlood = cWork.filePath(QStringLiteral("flood"));
    Check(RunCommand(sProgram, {QStringLiteral("--tile"), QStringLiteral("256"), QStringLiteral("--tools"),
                                QStringLiteral("Projection"), QStringLiteral("--flood"), sSphere, sFlood},
                     sOutput),
          "the flood run exits 0");
    Check(sOutput.contains(QStringLiteral("Flood: ")) && !sOutput.contains(QStringLiteral("Flood: 0 texels")),
          "the flood changes texels");
    const QImage cFlood = QImage(QDir(sFlood).filePath(sTile)).convertToFormat(QImage::Format_RGBA8888);
    if (cFlood.width() == s_iSide && cFlood.height() == s_iSide)
    {
        const QRgb cBase = cFlood.pixel(0, s_iSide - 1);
        int iNorth = 0, iNorthChanged = 0, iSouthChanged = 0;
        for (int y = 0; y < s_iSide; ++y)
            for (int x = 0; x < s_iSide; ++x)
            {
                // The picture shows v upward.
                const double v = 1.0 - (y + 0.5) / s_iSide;
                const bool bChanged = cFlood.pixel(x, y) != cBase;
                if (v > 0.6)
                {
                    ++iNorth;
                    iNorthChanged += bChanged ? 1 : 0;
                }
                else if (v < 0.25)
                    iSouthChanged += bChanged ? 1 : 0;
            }
        std::printf("flood: %d of %d northern texels changed, %d southern\n", iNorthChanged, iNorth, iSouthChanged);
        Check(iNorthChanged >= iNorth * 9 / 10, "the flood paints the half that faces the camera");
        Check(iSouthChanged == 0, "the flood leaves the half turned away");
    }
    else
        Check(false, "the flood's tile is written");

    // Colour correction by a hue shift of 120°: the layer's own colour turns by 120°, grey
    // paint stays grey.
    const QString sCorrected = cWork.filePath(QStringLiteral("corrected"));
    Check(RunCommand(sProgram, {QStringLiteral("--tile"), QStringLiteral("256"), QStringLiteral("--tools"),
                                QStringLiteral("Paint Brush,Pencil"), QStringLiteral("--correct"), QStringLiteral("120,0,0"),
                                sSphere, sCorrected},
                     sOutput),
          "the colour correction run exits 0");
    const QImage cCorrected = QImage(QDir(sCorrected).filePath(sTile)).convertToFormat(QImage::Format_RGBA8888);
    if (cCorrected.width() == s_iSide && cCorrected.height() == s_iSide)
    {
        const QColor cBefore = QColor::fromRgbF(0.6f, 0.4f, 0.3f), cAfter = QColor(cCorrected.pixel(0, 0));
        const int iTurn = (cAfter.hsvHue() - cBefore.hsvHue() + 360) % 360;
        std::printf("colour correction: hue %d -> %d\n", cBefore.hsvHue(), cAfter.hsvHue());
        Check(std::abs(iTurn - 120) <= 2, "the layer's colour turns by the hue shift");
        Check(std::abs(cAfter.hsvSaturation() - cBefore.hsvSaturation()) <= 3 &&
                  std::abs(cAfter.value() - cBefore.value()) <= 3,
              "saturation and value stay");
        // The middle of the first band holds the paint brush's white, the second the pencil's black.
        const int y = s_iSide / 2;
        for (const int iBand : {0, 1})
        {
            const QColor c(cCorrected.pixel(int((iBand + 0.5) * s_iSide / 2), y));
            Check(c.hsvSaturation() <= 3, "grey paint stays grey");
        }
    }
    else
        Check(false, "the corrected tile is written");
    return kalvex::test::CheckExitCode();
}
