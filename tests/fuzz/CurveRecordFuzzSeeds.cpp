// Writes the seed corpus of the curve record target into the folder given as the argument:
// curve records as the stream writes them (open and closed, with and without a pressure
// curve and lookup table).
#include "NURBSCurve.h"
#include "FuzzSeedFiles.h"

#include <QtCore/QDir>

#include <functional>

using namespace kalvex;

namespace {

bool Write(const QString &sFile, const std::function<void(NURBSCurve &)> &fShape)
{
    NURBSCurve cCurve(3, true);
    fShape(cCurve);
    return fuzz::WriteRecordFile(sFile, cCurve);
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    bool bWritten = Write(cFolder->filePath(QStringLiteral("empty.kvx")), [](NURBSCurve &) {});
    bWritten &= Write(cFolder->filePath(QStringLiteral("open.kvx")), [](NURBSCurve &cCurve) {
        for (int i = 0; i < 6; ++i)
            cCurve.AddCP(Vector(float(i * 10), float((i * 7) % 5), 0), -1);
    });
    bWritten &= Write(cFolder->filePath(QStringLiteral("closed.kvx")), [](NURBSCurve &cCurve) {
        for (int i = 0; i < 5; ++i)
            cCurve.AddCP(Vector(float(i * 10), float(i * i), 0), -1);
        cCurve.Close();
        cCurve.CalculateChordLengths();
    });
    bWritten &= Write(cFolder->filePath(QStringLiteral("profile.kvx")), [](NURBSCurve &cCurve) {
        delete cCurve.m_pPressureCurve;
        cCurve.m_pPressureCurve = nullptr;
        cCurve.m_bPrecalculate = true;
        for (const Vector &cPoint : {Vector(0, 1, 0), Vector(0.4f, 1, 0), Vector(0.6f, 0, 0), Vector(1, 0, 0)})
            cCurve.AddCP(cPoint, -1);
    });
    return bWritten ? 0 : 1;
}
