// kalvex-sculpt-check <kalvex-sculpt> <work folder>: runs the command on a generated quad sphere
// (a cube of 8 × 8 quads per side pushed onto a sphere, stretched to 1.2 × 1.1 × 1: 384 faces,
// 6144 at level 2) and checks what a person would look at: exit code 0 (1, with one error line,
// for a missing file), the level's counts in the output, no NaN, the lower half untouched and
// every band changed, no vertex moved farther than the dab radius, Sculpt's band outward on
// average, no vertex of Scrape's band outward and none of Fill's inward, and the same bytes from one thread, two threads and the run-time dab
// step. Prints what failed and exits 1.
#include "../CommandCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using kalvex::test::Check;
using kalvex::test::RunCommand;

struct Point
{
    double x, y, z;
};

/// The sphere is stretched a little so that x is the longest axis and y the second: bands
/// run along x, strokes along y, rays along z.
constexpr double s_fScaleX = 1.2, s_fScaleY = 1.1;

/// The cube sphere as OBJ text.
QByteArray SphereObj()
{
    const int n = 8;
    std::map<std::tuple<int, int, int>, int> aIndex;
    std::vector<Point> aPoints;
    QByteArray sFaces;
    auto Vertex = [&](int a, int b, int c) {
        const auto cKey = std::make_tuple(a, b, c);
        auto it = aIndex.find(cKey);
        if (it != aIndex.end())
            return it->second;
        const double x = a / double(n) * 2 - 1, y = b / double(n) * 2 - 1, z = c / double(n) * 2 - 1;
        const double l = std::sqrt(x * x + y * y + z * z);
        aPoints.push_back({s_fScaleX * x / l, s_fScaleY * y / l, z / l});
        return aIndex[cKey] = int(aPoints.size());
    };
    // Six sides, each with its corners counter-clockwise seen from outside.
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        for (int iSign = 0; iSign < 2; ++iSign)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                {
                    int q[4][3];
                    const int aUV[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                    for (int k = 0; k < 4; ++k)
                    {
                        const int u = aUV[iSign ? k : 3 - k][0], v = aUV[iSign ? k : 3 - k][1];
                        q[k][iAxis] = iSign ? n : 0;
                        q[k][(iAxis + 1) % 3] = u;
                        q[k][(iAxis + 2) % 3] = v;
                    }
                    sFaces += "f";
                    for (int k = 0; k < 4; ++k)
                        sFaces += " " + QByteArray::number(Vertex(q[k][0], q[k][1], q[k][2]));
                    sFaces += "\n";
                }
    QByteArray s;
    for (const Point &p : aPoints)
        s += "v " + QByteArray::number(p.x, 'g', 9) + " " + QByteArray::number(p.y, 'g', 9) + " " +
             QByteArray::number(p.z, 'g', 9) + "\n";
    return s + sFaces;
}

struct Obj
{
    std::vector<Point> m_aVertices;
    int m_iFaces = 0;
    QByteArray m_sBytes;
};

Obj ReadObj(const QString &sFile)
{
    Obj o;
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::ReadOnly))
        return o;
    o.m_sBytes = cFile.readAll();
    for (const QByteArray &sLine : o.m_sBytes.split('\n'))
    {
        const QList<QByteArray> a = sLine.simplified().split(' ');
        if (a.size() >= 4 && a[0] == "v")
            o.m_aVertices.push_back({a[1].toDouble(), a[2].toDouble(), a[3].toDouble()});
        else if (!a.isEmpty() && a[0] == "f")
            ++o.m_iFaces;
    }
    return o;
}

/// The ellipsoid's own radius: 1 on its surface, above 1 outside.
double Radius(const Point &p)
{
    return std::sqrt(p.x * p.x / (s_fScaleX * s_fScaleX) + p.y * p.y / (s_fScaleY * s_fScaleY) + p.z * p.z);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: kalvex-sculpt-check <kalvex-sculpt> <work folder>\n");
        return 1;
    }
    const QString sProgram = QString::fromLocal8Bit(argv[1]);
    QDir cWork(QString::fromLocal8Bit(argv[2]));
    cWork.mkpath(QStringLiteral("."));
    const QString sSphere = cWork.filePath(QStringLiteral("sphere.obj"));
    {
        QFile cFile(sSphere);
        if (!cFile.open(QIODevice::WriteOnly) || cFile.write(SphereObj()) < 0)
            return 1;
    }
    QString sOutput;
    // A missing file: one line on standard error and exit code 1.
    {
        QProcess cProcess;
        cProcess.start(sProgram, {cWork.filePath(QStringLiteral("missing.obj")), cWork.filePath(QStringLiteral("out.obj"))});
        cProcess.waitForFinished(60000);
        const QByteArray sError = cProcess.readAllStandardError();
        Check(cProcess.exitStatus() == QProcess::NormalExit && cProcess.exitCode() == 1, "a missing file exits 1");
        Check(sError.count('\n') == 1, "a missing file writes one line to standard error");
    }
    // A thread count the run time cannot start is refused before anything is read.
    for (const char *pCount : {"0", "-2", "1025", "eight"})
    {
        QProcess cProcess;
        cProcess.start(sProgram, {QStringLiteral("--threads"), QString::fromLatin1(pCount), sSphere,
                                  cWork.filePath(QStringLiteral("out.obj"))});
        cProcess.waitForFinished(60000);
        const QByteArray sError = cProcess.readAllStandardError();
        Check(cProcess.exitStatus() == QProcess::NormalExit && cProcess.exitCode() == 1 && sError.count('\n') == 1 &&
                  sError.contains("--threads takes a number of threads from 1 to 1024"),
              "a bad thread count exits 1 with one line on standard error");
    }
    // The untouched level 2: a stroke whose radius reaches no vertex.
    Check(RunCommand(sProgram, {QStringLiteral("--tools"), QStringLiteral("Sculpt"), QStringLiteral("--radius"),
                                QStringLiteral("0.000000001"), sSphere, cWork.filePath(QStringLiteral("level2.obj"))},
                     sOutput),
          "the unsculpted run exits 0");
    const struct
    {
        const char *m_pName;
        QStringList m_aOptions;
    } aRuns[] = {{"one thread", {QStringLiteral("--threads"), QStringLiteral("1")}},
                 {"two threads", {QStringLiteral("--threads"), QStringLiteral("2")}},
                 {"run-time dab step", {QStringLiteral("--reference")}}};
    std::vector<Obj> aResults;
    for (const auto &r : aRuns)
    {
        const QString sOut = cWork.filePath(QStringLiteral("sculpted-%1.obj").arg(aResults.size()));
        Check(RunCommand(sProgram, r.m_aOptions + QStringList{sSphere, sOut}, sOutput), r.m_pName);
        Check(sOutput.count(QStringLiteral(" dabs, ")) == 15, "one line per tool");
        aResults.push_back(ReadObj(sOut));
    }
    const Obj cBase = ReadObj(cWork.filePath(QStringLiteral("level2.obj")));
    const Obj &cOut = aResults[0];
    Check(cBase.m_iFaces == 6144 && cOut.m_iFaces == 6144, "6144 faces at level 2");
    Check(cBase.m_aVertices.size() == 6146 && cOut.m_aVertices.size() == 6146, "6146 vertices at level 2");
    Check(aResults[1].m_sBytes == cOut.m_sBytes, "two threads write the bytes of one thread");
    Check(aResults[2].m_sBytes == cOut.m_sBytes, "the run-time dab step writes the bytes of the kernels");
    if (cOut.m_aVertices.size() != cBase.m_aVertices.size())
        return 1;

    // The dab radius: a third of a band, the level's x extent cut into fifteen.
    double fLowX = 1e300, fHighX = -1e300;
    for (const Point &q : cBase.m_aVertices)
    {
        fLowX = std::min(fLowX, q.x);
        fHighX = std::max(fHighX, q.x);
    }
    const double fDabRadius = (fHighX - fLowX) / 15.0 / 3.0;
    double fFarthest = 0.0;

    bool bFinite = true, bLowerUntouched = true;
    std::vector<int> aChanged(15, 0);
    double aOutward[15] = {}, aMost[15] = {}, aLeast[15] = {};
    const double fTolerance = 1e-4;
    for (size_t v = 0; v < cOut.m_aVertices.size(); ++v)
    {
        const Point &p = cOut.m_aVertices[v], &q = cBase.m_aVertices[v];
        bFinite = bFinite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        const bool bChanged = p.x != q.x || p.y != q.y || p.z != q.z;
        fFarthest = std::max(fFarthest, std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                                                  (p.z - q.z) * (p.z - q.z)));
        // Rays come down the third axis (z): the lower half lies under no dab.
        if (q.z < -0.3)
            bLowerUntouched = bLowerUntouched && !bChanged;
        const int iBand = std::min(14, std::max(0, int((q.x + s_fScaleX) / (2.0 * s_fScaleX / 15.0))));
        if (bChanged)
        {
            ++aChanged[size_t(iBand)];
            const double d = Radius(p) - Radius(q);
            aOutward[iBand] += d;
            aMost[iBand] = std::max(aMost[iBand], d);
            aLeast[iBand] = std::min(aLeast[iBand], d);
        }
    }
    Check(bFinite, "no NaN or infinity");
    std::printf("dab radius %g, the farthest move %g\n", fDabRadius, fFarthest);
    // Imprint's single full-strength dab may lift the vertex under its centre by the radius
    // itself; the files' rounding of the box is allowed for.
    Check(fFarthest <= fDabRadius * 1.001, "no vertex moves farther than the dab radius");
    Check(bLowerUntouched, "vertices under no band stay where they were");
    for (int i = 0; i < 15; ++i)
        if (aChanged[size_t(i)] == 0)
        {
            std::printf("band %d unchanged\n", i);
            Check(false, "every band changed");
        }
    Check(aOutward[0] > 0.0, "Sculpt's band moved outward on average");
    Check(aMost[6] <= fTolerance, "no vertex of Scrape's band moved outward");
    Check(aLeast[7] >= -fTolerance, "no vertex of Fill's band moved inward");
    return kalvex::test::CheckExitCode();
}
