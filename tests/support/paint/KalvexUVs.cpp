// kalvex-uvs: lays out an OBJ file's texture coordinates face by face, without a display.
//   kalvex-uvs --ptex [--tile-size T] [--png layout.png] in.obj out.obj
//   kalvex-uvs --tiles N [--png layout.png] in.obj out.obj
// Loads the file into a default scene, gives its mesh a per-face UV generator and runs the
// layout without paint: every face gets a cell of texels in square tiles of T texels (2048 by
// default). With --tiles it runs "Create UVs..." instead: N tiles, the tile size searched, UVs
// the file already has replaced. Writes the mesh with its new texture coordinates as OBJ, optionally draws the tile
// frames and face outlines into a PNG, prints the layout's status line and exits 0; an
// unreadable or unwritable file gives one line on standard error and exit code 1.
#include "Ptexcanvas/CreateUVsCommand.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"
#include "Ptexcanvas/UVGenerator.h"

#include "AttributeInstance.h"
#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/HeadlessCommand.h"
#include "support/paint/ActiveGeometryInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace kalvex;

namespace {

struct Options
{
    bool m_bPtex = false;
    int m_iTiles = 0; ///< above 0: "Create UVs..." with that many tiles
    int m_iTileSize = 2048;
    QString m_sPicture;
    QString m_sInput;
    QString m_sOutput;
};

bool ParseOptions(const QStringList &aArguments, Options &o, QString &outError)
{
    QStringList aFiles;
    for (int i = 1; i < aArguments.size(); ++i)
    {
        const QString &s = aArguments[i];
        const bool bValue = i + 1 < aArguments.size();
        bool bNumber = true;
        if (s == QLatin1String("--ptex"))
            o.m_bPtex = true;
        else if (s == QLatin1String("--tile-size") && bValue)
            o.m_iTileSize = aArguments[++i].toInt(&bNumber);
        else if (s == QLatin1String("--tiles") && bValue)
        {
            o.m_iTiles = aArguments[++i].toInt(&bNumber);
            if (!bNumber || o.m_iTiles < 1 || o.m_iTiles > 100)
            {
                outError = QStringLiteral("--tiles takes a number from 1 to 100");
                return false;
            }
        }
        else if (s == QLatin1String("--png") && bValue)
            o.m_sPicture = aArguments[++i];
        else if (s.startsWith(QLatin1String("--")))
        {
            outError = QStringLiteral("unknown option %1").arg(s);
            return false;
        }
        else
            aFiles << s;
        if (!bNumber || o.m_iTileSize < 16 || o.m_iTileSize > 16384 || (o.m_iTileSize & (o.m_iTileSize - 1)) != 0)
        {
            outError = QStringLiteral("--tile-size takes a power of two from 16 to 16384");
            return false;
        }
    }
    if (o.m_bPtex == (o.m_iTiles > 0) || aFiles.size() != 2)
    {
        outError = QStringLiteral("usage: kalvex-uvs --ptex [--tile-size T] [--png layout.png] in.obj out.obj\n"
                                  "       kalvex-uvs --tiles N [--png layout.png] in.obj out.obj");
        return false;
    }
    o.m_sInput = aFiles[0];
    o.m_sOutput = aFiles[1];
    return true;
}

/// Tile frames and face outlines, 512 pixels a tile, tiles side by side from the lowest.
bool DrawLayout(const Mesh &cMesh, const QString &sFile)
{
    if (!cMesh.HasTC() || cMesh.FaceCount() == 0)
        return false;
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned n = bQuads ? 4 : 3;
    float fLowU = 1e30f, fLowV = 1e30f, fHighU = -1e30f, fHighV = -1e30f;
    for (unsigned t = 0; t < cMesh.TCCount(); ++t)
    {
        fLowU = std::min(fLowU, cMesh.VertexTC(t).u);
        fLowV = std::min(fLowV, cMesh.VertexTC(t).v);
        fHighU = std::max(fHighU, cMesh.VertexTC(t).u);
        fHighV = std::max(fHighV, cMesh.VertexTC(t).v);
    }
    const int u0 = int(std::floor(fLowU)), v0 = int(std::floor(fLowV));
    const int iColumns = std::max(1, int(std::ceil(fHighU)) - u0), iRows = std::max(1, int(std::ceil(fHighV)) - v0);
    constexpr int s = 512;
    QImage cImage(iColumns * s, iRows * s, QImage::Format_RGB32);
    cImage.fill(QColor(40, 40, 40));
    QPainter cPainter(&cImage);
    auto fPoint = [&](const TC &t) { return QPointF((t.u - float(u0)) * s, (float(iRows) - (t.v - float(v0))) * s); };
    cPainter.setPen(QColor(230, 200, 60));
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            const TC &a = bQuads ? cMesh.QuadVertexTC(f, k) : cMesh.TriangleVertexTC(f, k);
            const TC &b = bQuads ? cMesh.QuadVertexTC(f, (k + 1) % n) : cMesh.TriangleVertexTC(f, (k + 1) % n);
            cPainter.drawLine(fPoint(a), fPoint(b));
        }
    cPainter.setPen(QColor(120, 170, 255));
    for (int c = 0; c < iColumns; ++c)
        for (int r = 0; r < iRows; ++r)
            cPainter.drawRect(c * s, r * s, s - 1, s - 1);
    cPainter.end();
    return cImage.save(sFile, "PNG");
}

/// Chooses "Replace Existing UVs" in every box the command asks.
class ReplaceAnswer : public detail::MessageBoxPresenter
{
public:
    int Present(QMessageBox &) override { return QMessageBox::Ok; }
};

/// "Create UVs..." on the geometry with the tile count given; the command's last heads-up
/// message, which raises unless it reports success.
QString CreateUVs(XScene &cScene, XGeometry &cGeometry, int iTiles)
{
    test::ActiveGeometryInterface cInterface;
    cScene.SetActiveGeometry(&cGeometry);
    ReplaceAnswer cAnswer;
    detail::MessageBoxPresenter *pBefore = detail::InstallMessageBoxPresenter(&cAnswer);
    ptexcanvas::TileCountQuestion fBefore = ptexcanvas::InstallTileCountQuestion([iTiles](int iMaximum, int &outTiles) {
        outTiles = std::min(iTiles, iMaximum);
        return true;
    });
    CreateUVsCommand();
    ptexcanvas::InstallTileCountQuestion(std::move(fBefore));
    detail::InstallMessageBoxPresenter(pBefore);
    const QString sStatus = cInterface.m_sLast;
    if (sStatus != QStringLiteral("UVs have been created successfully"))
        test::Raise(sStatus);
    return sStatus;
}

int Run(const Options &o)
{
    // Before the preferences, which log the folders they make.
    if (!QFileInfo(o.m_sInput).isReadable())
        return test::Fail("kalvex-uvs", QStringLiteral("cannot read %1").arg(o.m_sInput));
    test::HeadlessCommand cCommand("kalvex-uvs");
    ptexcanvas::RegisterPreferences();
    if (auto *pTile = dynamic_cast<AttributeInstance<int> *>(Kernel()->Preferences()->AttributeByID(QStringLiteral("PTEX Tile size"))))
        pTile->SetValue(o.m_iTileSize, Attribute::tfSilent);

    int iResult = 0;
    try
    {
        XGeometry *pGeometry = cCommand.ImportScene(o.m_sInput);
        XScene *pScene = cCommand.Scene();
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        if (!pLevel || pLevel->FaceCount() == 0)
            test::Raise(QStringLiteral("%1 holds no faces").arg(o.m_sInput));
        QString sStatus;
        if (o.m_iTiles > 0)
            sStatus = CreateUVs(*pScene, *pGeometry, o.m_iTiles);
        else
        {
            auto *pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
            pLevel->AddChild(pGenerator);
            pGenerator->SetUVTileSize(unsigned(o.m_iTileSize));
            pGenerator->RecomputeBleedBorder();
            pGenerator->GenerateUVs(false, Vector(0.0f, 0.0f, 0.0f), -1);
            sStatus = pGenerator->StatisticsStatusLine();
        }
        // The level export writes quad meshes only; a triangle mesh goes out as the scene's faces.
        Kernel()->Preferences()->objthumbnail.SetValue(false, Attribute::tfSilent);
        const bool bWritten = pLevel->Type() == Topology::typeQuad
                                  ? pScene->ExportLevels(o.m_sOutput, false, true, QList<SubdivisionLevel *>{pLevel})
                                  : pScene->Export(o.m_sOutput, false);
        if (!bWritten || QFileInfo(o.m_sOutput).size() == 0)
            test::Raise(QStringLiteral("%1 could not be written").arg(o.m_sOutput));
        if (!o.m_sPicture.isEmpty() && !DrawLayout(*pLevel, o.m_sPicture))
            test::Raise(QStringLiteral("%1 could not be written").arg(o.m_sPicture));
        std::printf("%s\n", qPrintable(sStatus));
    }
    catch (Error *pError)
    {
        iResult = cCommand.Fail(pError->Message());
        pError->Discard();
    }
    return iResult;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList aArguments;
    for (int i = 0; i < argc; ++i)
        aArguments << QString::fromLocal8Bit(argv[i]);
    Options o;
    QString sError;
    if (!ParseOptions(aArguments, o, sError))
        return test::Fail("kalvex-uvs", sError);
    if (o.m_iTiles == 0)
    {
        QCoreApplication cApplication(argc, argv);
        return Run(o);
    }
    // "Create UVs..." builds its question boxes as widgets, here without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication cApplication(argc, argv);
    return Run(o);
}
