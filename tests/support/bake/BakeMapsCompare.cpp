// kalvex-bake-compare <reference folder> <folder> [--write]: compares the maps scripts/bake-demo
// wrote into the folder with the ones an earlier build wrote into the reference folder. The
// normal and displacement maps must have the same name and the same pixels; the occlusion map
// may differ by the rays that graze an edge: at most a quarter grey level on average and 0.5 %
// of the texels by more than two of its 64 rays. With --write the folder's maps become the
// reference. Prints what failed and exits 1.
#include "../CommandCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>

#include <cstdio>
#include <cstdlib>

using kalvex::test::Check;

namespace {

const QStringList s_aMaps = {QStringLiteral("normal.png"), QStringLiteral("displacement_g*.png"), QStringLiteral("ao.png")};

/// The one file of the folder that the pattern names; empty when there is none or several.
QString MapFile(const QDir &cFolder, const QString &sPattern)
{
    const QStringList aFound = cFolder.entryList({sPattern}, QDir::Files);
    return aFound.size() == 1 ? aFound.first() : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    const bool bWrite = argc == 4 && QByteArray(argv[3]) == "--write";
    if (argc != 3 && !bWrite)
    {
        std::fprintf(stderr, "usage: kalvex-bake-compare <reference folder> <folder> [--write]\n");
        return 1;
    }
    const QDir cReference(QString::fromLocal8Bit(argv[1])), cFolder(QString::fromLocal8Bit(argv[2]));
    if (bWrite)
    {
        cReference.mkpath(QStringLiteral("."));
        for (const QString &sPattern : s_aMaps)
        {
            for (const QString &sOld : cReference.entryList({sPattern}, QDir::Files))
                QFile::remove(cReference.filePath(sOld));
            const QString sName = MapFile(cFolder, sPattern);
            Check(!sName.isEmpty() && QFile::copy(cFolder.filePath(sName), cReference.filePath(sName)), "the map is kept");
        }
        return kalvex::test::CheckExitCode();
    }
    for (const QString &sPattern : s_aMaps)
    {
        const QString sName = MapFile(cReference, sPattern);
        Check(!sName.isEmpty(), "the reference holds the map");
        Check(MapFile(cFolder, sPattern) == sName, "the map has the reference's name");
        if (sName.isEmpty())
            continue;
        const QImage cWas = QImage(cReference.filePath(sName)).convertToFormat(QImage::Format_RGB32);
        const QImage cIs = QImage(cFolder.filePath(sName)).convertToFormat(QImage::Format_RGB32);
        Check(!cWas.isNull() && cIs.size() == cWas.size(), "the map reads back at the reference's size");
        if (cIs.size() != cWas.size())
            continue;
        long iSum = 0, iOff = 0, iDiffering = 0;
        for (int y = 0; y < cWas.height(); ++y)
            for (int x = 0; x < cWas.width(); ++x)
            {
                const QRgb a = cWas.pixel(x, y), b = cIs.pixel(x, y);
                const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                iDiffering += d != 0 ? 1 : 0;
                iSum += d;
                iOff += d > 3 * 8 ? 1 : 0;
            }
        const long iTexels = long(cWas.width()) * cWas.height();
        std::printf("%s: %ld of %ld texels differ, mean difference %.3f\n", qPrintable(sName), iDiffering, iTexels,
                    double(iSum) / (3.0 * double(iTexels)));
        if (sPattern != QStringLiteral("ao.png"))
        {
            Check(iDiffering == 0, "the normal and displacement maps are the reference's");
            continue;
        }
        Check(iSum * 4 <= 3 * iTexels, "the occlusion map is the reference's within a quarter grey level on average");
        Check(iOff * 200 <= iTexels, "at most 0.5 % of the occlusion texels differ by more than two rays");
    }
    return kalvex::test::CheckExitCode();
}
