// kalvex-bake-check <kalvex-bake> <plug-in folder> <work folder>: runs the command on a
// generated pair (a cube-sphere of 8 × 8 quads per side with one UV island per side in a 3 × 2
// grid, and the same sphere with its radius waved) and checks what a person would look at:
// exit code 0, the maps read back at the asked size and format (PNG through Qt, TIFF through
// libtiff), the normal map of the sphere onto itself mid-blue and of the waved one not, the
// same bytes from one thread and eight (the float vector map to 1e-5), and one error line with exit code 1 for a bad option,
// a missing file and ray casting with no picking plug-in. Prints what failed and exits 1.
#include "CubeSphereObj.h"
#include "../CommandCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

using kalvex::test::Check;

/// The cube-sphere of the check, 8 × 8 quads a side.
QByteArray SphereObj(double fWave)
{
    return kalvex::test::CubeSphereObj(8, fWave);
}

struct Result
{
    int m_iCode = -1;
    QByteArray m_sOutput, m_sError;
};

Result RunCommand(const QString &sProgram, const QStringList &aArguments)
{
    QProcess cProcess;
    cProcess.start(sProgram, aArguments);
    Result r;
    if (!cProcess.waitForFinished(600000) || cProcess.exitStatus() != QProcess::NormalExit)
        return r;
    r.m_iCode = cProcess.exitCode();
    r.m_sOutput = cProcess.readAllStandardOutput();
    r.m_sError = cProcess.readAllStandardError();
    std::printf("%s%s", r.m_sOutput.constData(), r.m_sError.constData());
    return r;
}

QByteArray ReadBytes(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

/// Width, height and samples per pixel of a TIFF file, as libtiff reads it; zeros when it cannot.
std::tuple<uint32_t, uint32_t, uint16_t> TiffShape(const QString &sFile)
{
    TIFF *pTiff = TIFFOpen(QFile::encodeName(sFile).constData(), "r");
    if (!pTiff)
        return {0, 0, 0};
    uint32_t w = 0, h = 0;
    uint16_t s = 0;
    TIFFGetField(pTiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_SAMPLESPERPIXEL, &s);
    TIFFClose(pTiff);
    return {w, h, s};
}

/// The samples of a 32-bit float TIFF file, row by row; empty when it is not one.
std::vector<float> TiffFloats(const QString &sFile)
{
    std::vector<float> a;
    TIFF *pTiff = TIFFOpen(QFile::encodeName(sFile).constData(), "r");
    if (!pTiff)
        return a;
    uint32_t h = 0;
    uint16_t iBits = 0, iFormat = 0;
    TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_BITSPERSAMPLE, &iBits);
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_SAMPLEFORMAT, &iFormat);
    if (iBits == 32 && iFormat == SAMPLEFORMAT_IEEEFP)
    {
        const tmsize_t iRow = TIFFScanlineSize(pTiff);
        std::vector<float> aRow(size_t(iRow) / sizeof(float));
        for (uint32_t y = 0; y < h && TIFFReadScanline(pTiff, aRow.data(), y, 0) == 1; ++y)
            a.insert(a.end(), aRow.begin(), aRow.end());
    }
    TIFFClose(pTiff);
    return a;
}

/// The OBJ text with every position moved along x by the distance.
QByteArray MovedObj(const QByteArray &sObj, double fDistance)
{
    QByteArray sMoved;
    for (const QByteArray &sLine : sObj.split('\n'))
    {
        const QList<QByteArray> aWords = sLine.split(' ');
        if (aWords.size() == 4 && aWords[0] == "v")
            sMoved += "v " + QByteArray::number(aWords[1].toDouble() + fDistance, 'g', 9) + " " + aWords[2] + " " +
                      aWords[3] + "\n";
        else if (!sLine.isEmpty())
            sMoved += sLine + "\n";
    }
    return sMoved;
}

/// The darkest texel of an 8-bit map; 255 for none.
int DarkestTexel(const QImage &cImage)
{
    int iDarkest = 255;
    for (int y = 0; y < cImage.height(); ++y)
        for (int x = 0; x < cImage.width(); ++x)
            iDarkest = std::min(iDarkest, qGray(cImage.pixel(x, y)));
    return iDarkest;
}

/// The share of texels within two steps of mid-blue (128, 128, 255).
double MidBlueShare(const QImage &cImage)
{
    int iBlue = 0;
    for (int y = 0; y < cImage.height(); ++y)
        for (int x = 0; x < cImage.width(); ++x)
        {
            const QRgb c = cImage.pixel(x, y);
            iBlue += std::abs(qRed(c) - 128) <= 2 && std::abs(qGreen(c) - 128) <= 2 && qBlue(c) >= 253 ? 1 : 0;
        }
    return cImage.isNull() ? 0.0 : double(iBlue) / (double(cImage.width()) * cImage.height());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: kalvex-bake-check <kalvex-bake> <plug-in folder> <work folder>\n");
        return 1;
    }
    const QString sProgram = QString::fromLocal8Bit(argv[1]);
    const QDir cPlugins(QString::fromLocal8Bit(argv[2]));
    QDir cWork(QString::fromLocal8Bit(argv[3]));
    cWork.removeRecursively();
    cWork.mkpath(QStringLiteral("."));
    const QString sSphere = cWork.filePath(QStringLiteral("sphere.obj")), sWaved = cWork.filePath(QStringLiteral("waved.obj"));
    const QString sFar = cWork.filePath(QStringLiteral("far.obj"));
    for (const auto &[sFile, sText] : {std::pair{sSphere, SphereObj(0.0)}, std::pair{sWaved, SphereObj(0.04)},
                                       std::pair{sFar, MovedObj(SphereObj(0.0), 100.0)}})
    {
        QFile cFile(sFile);
        if (!cFile.open(QIODevice::WriteOnly) || cFile.write(sText) < 0)
            return 1;
    }
    const QStringList aBase = {QStringLiteral("--size"), QStringLiteral("256"), QStringLiteral("--rayrange"), QStringLiteral("0.2")};

    // The sphere onto itself: a mid-blue normal map as PNG at the asked size.
    const QString sSame = cWork.filePath(QStringLiteral("same"));
    Result r = RunCommand(sProgram, aBase + QStringList{"--format", "PNG", "--out", sSame, sSphere, sSphere});
    Check(r.m_iCode == 0, "the identical pair bakes");
    Check(r.m_sOutput.contains("locate: ") && r.m_sOutput.contains("compute and store: ") &&
              r.m_sOutput.contains("located texels: ") && r.m_sOutput.contains("picks/s: "),
          "the phases, located texels and picks/s are printed");
    const QImage cSame(sSame + QStringLiteral("/normal.png"));
    Check(cSame.width() == 256 && cSame.height() == 256, "the PNG normal map is 256 × 256");
    std::printf("identical pair: %.4f of the texels mid-blue\n", MidBlueShare(cSame));
    Check(MidBlueShare(cSame) > 0.999, "the normal map of an identical pair is mid-blue");

    // The waved sphere with every map but occlusion, on one thread and on eight.
    QByteArray aBytes[2][3];
    std::vector<float> aVectors[2];
    for (int t = 0; t < 2; ++t)
    {
        const QString sOut = cWork.filePath(QStringLiteral("waved-%1").arg(t ? 8 : 1));
        r = RunCommand(sProgram, aBase + QStringList{"--maps", "normal,displacement,vector", "--threads",
                                                     t ? "8" : "1", "--out", sOut, sSphere, sWaved});
        Check(r.m_iCode == 0, "the waved pair bakes");
        // A map scaled into an 8-bit format carries its gain in the name.
        const char *const aMaps[] = {"normal", "displacement", "vector"};
        for (int m = 0; m < 3; ++m)
        {
            const QStringList aFound = QDir(sOut).entryList({QLatin1String(aMaps[m]) + QStringLiteral("*.tif")}, QDir::Files);
            Check(aFound.size() == 1, "one file per map");
            const QString sFile = aFound.isEmpty() ? QString() : sOut + QLatin1Char('/') + aFound.first();
            aBytes[t][m] = ReadBytes(sFile);
            if (m == 2)
                aVectors[t] = TiffFloats(sFile);
            const auto [w, h, s] = TiffShape(sFile);
            Check(w == 256 && h == 256 && s >= (m == 1 ? 1 : 3), "the TIFF maps read back at 256 × 256");
        }
    }
    for (int m = 0; m < 2; ++m)
        Check(!aBytes[0][m].isEmpty() && aBytes[0][m] == aBytes[1][m], "one thread and eight write the same bytes");
    // The vector map's floats keep the last bits of each thread's ray hits: they agree to
    // far below the waves' size.
    float fLargest = 0.0f, fApart = 0.0f;
    for (size_t i = 0; i < aVectors[0].size() && aVectors[0].size() == aVectors[1].size(); ++i)
    {
        fLargest = std::max(fLargest, std::abs(aVectors[0][i]));
        fApart = std::max(fApart, std::abs(aVectors[0][i] - aVectors[1][i]));
    }
    std::printf("vector map: largest offset %g, one thread and eight at most %g apart\n", double(fLargest), double(fApart));
    Check(aVectors[0].size() == 256u * 256u * 3u && aVectors[1].size() == aVectors[0].size() && fLargest > 0.01f &&
              fApart <= 1e-5f,
          "one thread and eight write the same vector map");
    const QImage cWaved(cWork.filePath(QStringLiteral("waved-1/normal.tif")));
    if (!cWaved.isNull())
        Check(MidBlueShare(cWaved) < 0.9, "the normal map of the waved sphere shows its waves");

    // The waved sphere's occlusion, as the demo bakes it: its gentle waves hide little of the
    // sky, so no texel is dark.
    const QString sOcclusion = cWork.filePath(QStringLiteral("waved-ao"));
    r = RunCommand(sProgram, aBase + QStringList{"--maps", "ao", "--format", "PNG", "--out", sOcclusion, sSphere, sWaved});
    Check(r.m_iCode == 0, "the waved pair's occlusion bakes");
    const QImage cOcclusion(sOcclusion + QStringLiteral("/ao.png"));
    std::printf("waved pair: darkest occlusion texel %d\n", DarkestTexel(cOcclusion));
    Check(!cOcclusion.isNull() && DarkestTexel(cOcclusion) >= 128, "no occlusion texel of the waved sphere is dark");

    // A source 100 units away: nothing is located, and the run says so instead of writing
    // blank maps.
    const QString sFarMaps = cWork.filePath(QStringLiteral("far-maps"));
    r = RunCommand(sProgram, aBase + QStringList{"--out", sFarMaps, sSphere, sFar});
    Check(r.m_iCode == 1 && r.m_sError.count('\n') == 1 && r.m_sError.contains("Only 0 of ") &&
              r.m_sError.contains("texels found a point on the source meshes"),
          "a source far from the target exits 1 naming the cause");
    Check(QDir(sFarMaps).entryList({QStringLiteral("normal*")}, QDir::Files).isEmpty(), "and writes no map");

    // Refusals: one line on standard error and exit code 1, before anything is read for options.
    const struct
    {
        const char *m_pWhat;
        QStringList m_aArguments;
        const char *m_pText;
    } aRefusals[] = {
        {"an unknown option", {"--colour", "red", sSphere, sSphere}, "unknown option --colour"},
        {"a missing value", {sSphere, sSphere, "--size"}, "--size needs a value"},
        {"a size of 0", {"--size", "0", sSphere, sSphere}, "bad value \"0\" for --size"},
        {"a size of 16385", {"--size", "16385", sSphere, sSphere}, "bad value \"16385\" for --size"},
        {"a negative ray range", {"--rayrange", "-1", sSphere, sSphere}, "bad value \"-1\" for --rayrange"},
        {"an unknown map", {"--maps", "normal,bump", sSphere, sSphere}, "unknown map \"bump\""},
        {"an unknown space", {"--space", "screen", sSphere, sSphere}, "bad value \"screen\" for --space"},
        {"a missing file", {sSphere, cWork.filePath(QStringLiteral("missing.obj"))}, "cannot read"},
    };
    for (const auto &c : aRefusals)
    {
        r = RunCommand(sProgram, c.m_aArguments);
        const bool bRefused = r.m_iCode == 1 && r.m_sError.count('\n') == 1 && r.m_sError.contains(c.m_pText);
        if (!bRefused)
            std::printf("not refused as expected: %s\n", c.m_pWhat);
        Check(bRefused, "a bad option or file exits 1 with one line on standard error");
    }

    // Every plug-in but the picking one: ray casting cannot run.
    QDir cNoPicker(cWork.filePath(QStringLiteral("no-picker")));
    cNoPicker.mkpath(QStringLiteral("."));
    for (const QString &sPlugin : cPlugins.entryList({QStringLiteral("*.kvp")}, QDir::Files))
        if (sPlugin != QLatin1String("Rayforest.kvp"))
            QFile::link(cPlugins.absoluteFilePath(sPlugin), cNoPicker.filePath(sPlugin));
    r = RunCommand(sProgram, aBase + QStringList{"--locator", "raycast", "--plugins", cNoPicker.path(), "--out",
                                                 cWork.filePath(QStringLiteral("no-picker-maps")), sSphere, sSphere});
    Check(r.m_iCode == 1 && r.m_sError.contains("Ray casting needs a picker plug-in"),
          "ray casting without the picking plug-in exits 1 with its message");
    Check(r.m_sError.count('\n') == 1, "the failed run writes one line on standard error");
    return kalvex::test::CheckExitCode();
}
