// Every tool of every tool tray as a user meets it, in one main window: the tool chosen with a
// click on its tray item, then a press, a drag and a release of the left button on the 3D
// view over a small torus; each row names what the tool must change in the model's data and
// what the view must show of it, and one Ctrl+Z must put everything back. The sculpt, paint
// and selection tools are dragged with the X server's pointer (xdotool) where there is one.
// A tray that offers a tool no row names fails the check.
#include "MainWindowFixture.h"
#include "ViewChange.h"

#include "Attribute.h"
#include "BrushOperation.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"
#include "Scene.h"
#include "Transformation.h"
#include "brush/Brush.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabPanel.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "Rovez/Bone.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/DocumentsFolder.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "render/ViewContextScope.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kalvex::test {
namespace {

/// What a row's drag must change.
enum class Effect
{
    Positions,     ///< vertices around the path move
    Stamped,       ///< vertices around the path move in the stamp's pattern: the view differs from Sculpt's
    FaceSelection, ///< faces around the path become selected
    PieceSelected, ///< every face of the piece under the path becomes selected
    Placement,     ///< the object's position, rotation or scale
    Texels,        ///< texels of the active paint layer change
    PaintColour,   ///< the colour picker's current colour becomes the colour under the path
    Voxels,        ///< the sketched voxel surface grows
    Joints,        ///< a joint is added to the skeleton
    Posed,         ///< a joint turns or moves, and the surface it weighs with it
    Weights,       ///< the joint weights of vertices around the path change
    Pivot,         ///< the selected joint's pivot moves
    None,          ///< the tool is not meant to act on a drag (the row says why)
};

/// Where the drag runs.
enum class Gesture
{
    AlongTheTube, ///< over the surface, along the top of the torus's tube
    XHandle,      ///< from the end of the manipulator's x handle, to the right
    SourceFirst,  ///< a Ctrl+click that picks the source, then the drag along the tube
    // After a joint made with "Create Joint" along the tube:
    OtherSide,    ///< the drag along the other side of the torus
    FromTheJoint, ///< from the joint's pivot, to the right
    AlongTheRidge, ///< along the tube, after a Sculpt drag there raised a ridge (undone after the row)
};

struct ToolRow
{
    const char *m_pTray; ///< the tray's name
    const char *m_pTool; ///< the item's name
    Effect m_eEffect;
    Gesture m_eGesture = Gesture::AlongTheTube;
    /// Why the tool is not meant to act on a drag (Effect::None), or why a Ctrl+Z keeps its
    /// effect; empty when one Ctrl+Z takes the drag back.
    const char *m_pWhy = "";
    /// A value the user sets on the tool's page first ("attribute=value"), where the default
    /// changes nothing by design; "stencil" or "stamp" for the second item of the Stencil tray
    /// or the brick stamp of the Stamp tray.
    const char *m_pSetting = "";
    /// Empty for a row that runs; otherwise the mend the row waits for: what the tool does
    /// wrong today.
    const char *m_pWaitsFor = "";
};

void PrintTo(const ToolRow &cRow, std::ostream *pStream)
{
    *pStream << cRow.m_pTray << " / " << cRow.m_pTool;
}

// The tools that act on the surface or the scene, with their effect. A row whose "waits for"
// text is set stands in RowsWaitingForAMend below until the mend it names is in.
const ToolRow s_aRows[] = {
    {"SculptTools", "Sculpt", Effect::Positions},
    {"SculptTools", "Smear", Effect::Positions},
    // The tools that work on relief: along a ridge.
    {"SculptTools", "Pinch", Effect::Positions, Gesture::AlongTheRidge},
    {"SculptTools", "Smooth", Effect::Positions},
    {"SculptTools", "Amplify", Effect::Positions, Gesture::AlongTheRidge},
    {"SculptTools", "Flatten", Effect::Positions},
    {"SculptTools", "Scrape", Effect::Positions, Gesture::AlongTheRidge},
    {"SculptTools", "Fill", Effect::Positions, Gesture::AlongTheRidge},
    {"SculptTools", "Wax", Effect::Positions},
    {"SculptTools", "Bulge", Effect::Positions},
    {"SculptTools", "Spray", Effect::Stamped},
    {"SculptTools", "Repeat", Effect::Stamped},
    {"SculptTools", "Knife", Effect::Stamped},
    // Foamy builds its soft shapes up over several passes, a dab per pointer move: one pass at
    // its first rate (0.25) leaves only a hundred or two changed pixels, so the row builds up
    // at Sculpt's rate.
    {"SculptTools", "Foamy", Effect::Positions, Gesture::AlongTheTube, "", "builduprate=0.5"},
    {"SculptTools", "Imprint", Effect::Stamped},
    // A stamp chosen in the Stamp tray shapes the Sculpt tool's dabs; the row puts it off again.
    {"SculptTools", "Sculpt", Effect::Stamped, Gesture::AlongTheTube, "", "stamp"},
    // The test-mode object selection: its undo step only switches its curvature display.
    {"SculptTools", "Pickstroke", Effect::PieceSelected, Gesture::AlongTheTube, "its undo keeps the selection"},
    {"PaintTools", "Paint Brush", Effect::Texels, Gesture::AlongTheTube},
    // The stencil chosen in its tray is what the tool projects.
    {"PaintTools", "Projection", Effect::Texels, Gesture::AlongTheTube, "", "stencil"},
    // The airbrush builds its colour up over many passes: one pass at its first strength (2)
    // stays below what the picture shows, so the row sprays as a user does who wants one pass.
    {"PaintTools", "Airbrush", Effect::Texels, Gesture::AlongTheTube, "", "normalbrushstrength=25"},
    {"PaintTools", "Pencil", Effect::Texels, Gesture::AlongTheTube},
    {"PaintTools", "Paint Erase", Effect::Texels, Gesture::AlongTheTube},
    {"PaintTools", "Clone", Effect::Texels, Gesture::SourceFirst},
    {"PaintTools", "Dry Brush", Effect::Texels, Gesture::AlongTheTube},
    {"PaintTools", "Blur", Effect::Texels},
    {"PaintTools", "Dodge", Effect::Texels, Gesture::AlongTheTube},
    {"PaintTools", "Burn", Effect::Texels, Gesture::AlongTheTube},
    // The contrast and the hue shift are 0 until the user sets them: the defaults change nothing.
    {"PaintTools", "Contrast", Effect::Texels, Gesture::AlongTheTube, "", "contrast=0.8"},
    {"PaintTools", "Sponge", Effect::Texels, Gesture::AlongTheTube},
    {"PaintTools", "Hue", Effect::Texels, Gesture::AlongTheTube},
    {"PaintTools", "Hue Shift", Effect::Texels, Gesture::AlongTheTube, "", "hueShift=120"},
    {"PaintTools", "Invert", Effect::Texels, Gesture::AlongTheTube},
    // The picked colour is the user's choice from then on: the eyedropper's undo step is empty.
    {"PaintTools", "Eyedropper", Effect::PaintColour, Gesture::AlongTheTube, "its undo keeps the picked colour"},
    {"Sketching", "Pop/Push", Effect::Voxels, Gesture::AlongTheTube},
    {"Pose Tools", "Create Joint", Effect::Joints},
    {"Pose Tools", "Pose", Effect::Posed, Gesture::OtherSide},
    {"Pose Tools", "Weights", Effect::Weights, Gesture::OtherSide},
    {"Pose Tools", "Move Pivot", Effect::Pivot, Gesture::FromTheJoint},
    {"Select/Move Tools", "Translate", Effect::Placement, Gesture::XHandle},
    {"Select/Move Tools", "Rotate", Effect::Placement},
    {"Select/Move Tools", "Scale", Effect::Placement, Gesture::XHandle},
    {"Select/Move Tools", "Faces", Effect::FaceSelection},
    {"Select/Move Tools", "Objects", Effect::PieceSelected},
};

/// What the view must show of a row's drag.
enum class Sight
{
    AlongThePath, ///< pixels change, nearly all of them along the drag's path
    Anywhere,     ///< pixels change (the object moves, turns or is selected as a whole)
    Unseen,       ///< nothing the picture of the scene shows (a picked colour, a pivot's overlay)
};

Sight SightOf(Effect eEffect)
{
    switch (eEffect)
    {
    case Effect::Positions:
    case Effect::Stamped:
    case Effect::FaceSelection:
    case Effect::Texels:
    case Effect::Weights:
        return Sight::AlongThePath;
    case Effect::PieceSelected:
    case Effect::Placement:
    case Effect::Voxels:
    case Effect::Joints:
    case Effect::Posed:
        return Sight::Anywhere;
    case Effect::PaintColour:
    case Effect::Pivot:
    case Effect::None:
        break;
    }
    return Sight::Unseen;
}

/// The fewest changed pixels a drag must leave in the view: a thin pencil line along the path
/// leaves a few hundred, a tool that does nothing visible a handful.
constexpr int s_iVisibleFloor = 150;
/// How far from the drag's path its changes may lie, in pixels: the brush is about 20 pixels
/// across the view's torus, its shading reaches a little beyond it.
constexpr double s_fPathMargin = 60.0;
/// The share of the drag's changes that lie along its path.
constexpr double s_fAlongThePath = 0.85;
/// The share of Sculpt's changed pixels by which a stamped stroke's picture differs from
/// Sculpt's at least.
constexpr double s_fUnlikeSculpt = 0.1;

/// A joint turned back by its undo lands within float rounding of where it was (the torus
/// is 180 units across).
constexpr float s_fJointTolerance = 1e-3f;

/// The drag runs along the torus from this angle to that one (degrees round the z axis).
constexpr int s_iPathFrom = 30, s_iPathTo = 150;

/// A torus about the z axis (tube radius 30 around a circle of radius 60) with texture
/// coordinates, as an OBJ file: nx × ny quads, the texture grid cut open along both seams.
QString WriteTorus(const QString &sFile, unsigned nx, unsigned ny)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream cText(&cFile);
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            const double u = 6.283185307 * i / nx, v = 6.283185307 * j / ny;
            const double r = 60.0 + 30.0 * std::cos(v);
            cText << "v " << r * std::cos(u) << ' ' << r * std::sin(u) << ' ' << 30.0 * std::sin(v) << '\n';
        }
    for (unsigned j = 0; j <= ny; ++j)
        for (unsigned i = 0; i <= nx; ++i)
            cText << "vt " << double(i) / nx << ' ' << double(j) / ny << '\n';
    const auto Corner = [&](unsigned i, unsigned j) {
        return QStringLiteral(" %1/%2").arg((j % ny) * nx + (i % nx) + 1).arg(j * (nx + 1) + i + 1);
    };
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
            cText << 'f' << Corner(i, j) << Corner(i + 1, j) << Corner(i + 1, j + 1) << Corner(i, j + 1) << '\n';
    return sFile;
}

/// What the rows look at, taken before the drag, after it and after the undo.
struct Snapshot
{
    std::vector<Vector> m_aPositions;
    std::vector<bool> m_aSelected;
    Vector m_cPosition, m_cRotation, m_cScale;
    std::vector<std::vector<uint8_t>> m_aTiles; ///< the active paint layer's tiles, byte for byte
    size_t m_iRowBytes = 0;                     ///< bytes per row of a tile
    QString m_sColour;                          ///< the colour picker's current colour
    std::vector<unsigned> m_aOtherMeshes;       ///< the vertex count of every other object
    std::vector<Vector> m_aPivots;              ///< per joint
    std::vector<Vector> m_aPosed;               ///< per joint: where it puts a point on the tube
    int m_iSelectedJoint = -1;                  ///< the skeleton's selected joint, −1 for none
    std::vector<float> m_aWeights; ///< per vertex of the active level: per joint, then the colour bytes

    static Snapshot Of(XGeometry &cGeometry, Layer *pPaintLayer)
    {
        Snapshot s;
        s.m_sColour = CurrentColour();
        Scene *pScene = Kernel()->Scene();
        for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
            if (auto *pOther = dynamic_cast<XGeometry *>(pScene->Geometry(g)); pOther && pOther != &cGeometry)
                s.m_aOtherMeshes.push_back(pOther->GetActiveLevel() ? pOther->GetActiveLevel()->VertexCount() : 0u);
        XSubdivisionLevel *pActive = cGeometry.GetActiveLevel();
        if (Skeleton *pSkeleton = Skeleton::ByMesh(pActive, false))
        {
            if (pSkeleton->m_pSelectedBone)
                s.m_iSelectedJoint = pSkeleton->m_pSelectedBone->m_iIndex;
            for (int b = 0; b < pSkeleton->BoneCount(); ++b)
                if (const Bone *pBone = pSkeleton->Bone(uint8_t(b)))
                {
                    s.m_aPivots.push_back(pBone->Pivot());
                    s.m_aPosed.push_back(pBone->TransformToLive(Vector(60.0f, 0.0f, 30.0f)));
                }
            if (auto *pData = dynamic_cast<MeshBoneData *>(pActive->ChildByClass(MeshBoneData::StaticClass(), 0u)))
            {
                for (unsigned v = 0; v < pData->VertexCount(); ++v)
                    for (int b = 0; b < pSkeleton->BoneCount(); ++b)
                        s.m_aWeights.push_back(pData->VertexWeight(v, uint8_t(b), false, false));
                // The weights a stroke paints wait in buffers until they are committed; the
                // joint's colour on each vertex shows them as the user sees them.
                s.m_aWeights.insert(s.m_aWeights.end(), pData->m_aColors.begin(), pData->m_aColors.end());
            }
        }
        if (auto *pPool = dynamic_cast<TexturePool *>(pPaintLayer))
        {
            detail::ViewContextScope cContext;
            std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
            for (unsigned t = 0; t < pPool->TileCount(); ++t)
            {
                std::vector<uint8_t> &aBytes = s.m_aTiles.emplace_back();
                if (Texture *pTile = pPool->Tile(t))
                {
                    pTile->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
                    s.m_iRowBytes = size_t(pImage->Width()) * pImage->BytesPerPixel();
                    for (unsigned y = 0; y < pImage->Height(); ++y)
                    {
                        const auto *pRow = static_cast<const uint8_t *>(pImage->Data(int(y), false));
                        aBytes.insert(aBytes.end(), pRow, pRow + s.m_iRowBytes);
                    }
                }
            }
        }
        XSubdivisionLevel *pLevel = cGeometry.GetActiveLevel();
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            s.m_aPositions.push_back(pLevel->VertexPosition(v));
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            s.m_aSelected.push_back(pLevel->IsFaceSelected(f));
        if (const Transformation *pPlacement = cGeometry.Transformation())
        {
            s.m_cPosition = pPlacement->Position();
            s.m_cRotation = pPlacement->Rotation();
            s.m_cScale = pPlacement->Scale();
        }
        return s;
    }
    /// The red, green and blue of the colour picker's "CurrentColor", as text (the picker
    /// shows every colour opaque).
    static QString CurrentColour()
    {
        for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            if (pNode->RuntimeClass()->Name() == QLatin1String("QorvtColorPicker") &&
                pNode->Name() == QLatin1String("ColorChooser"))
                for (unsigned i = 0; i < pNode->AttributeCount(); ++i)
                    if (const Attribute *pAttribute = pNode->AttributeByIndex(int(i));
                        pAttribute && pAttribute->Name() == QLatin1String("CurrentColor"))
                        return pAttribute->AsString().section(QLatin1Char(' '), 0, 2);
        return QString();
    }
    /// The largest distance between points of the two lists, of one length.
    static float Farthest(const std::vector<Vector> &a, const std::vector<Vector> &b)
    {
        float f = 0.0f;
        for (size_t i = 0; i < a.size(); ++i)
            f = std::max(f, (a[i] - b[i]).Length());
        return f;
    }
    unsigned MovedVertices(const Snapshot &o) const
    {
        unsigned n = 0;
        for (size_t v = 0; v < std::min(m_aPositions.size(), o.m_aPositions.size()); ++v)
            n += std::memcmp(&m_aPositions[v], &o.m_aPositions[v], sizeof(Vector)) != 0 ? 1u : 0u;
        return n + unsigned(std::max(m_aPositions.size(), o.m_aPositions.size()) -
                            std::min(m_aPositions.size(), o.m_aPositions.size()));
    }
    /// The share of the tiles' width (u) between the first and the last column with a
    /// changed texel.
    float ChangedTexelSpan(const Snapshot &o) const
    {
        float fSpan = 0.0f;
        for (size_t t = 0; t < std::min(m_aTiles.size(), o.m_aTiles.size()); ++t)
        {
            if (m_aTiles[t].size() != o.m_aTiles[t].size() || !m_iRowBytes)
                continue;
            const size_t iRow = m_iRowBytes;
            size_t iLow = iRow, iHigh = 0;
            for (size_t i = 0; i < m_aTiles[t].size(); ++i)
                if (m_aTiles[t][i] != o.m_aTiles[t][i])
                {
                    iLow = std::min(iLow, i % iRow);
                    iHigh = std::max(iHigh, i % iRow);
                }
            if (iHigh >= iLow)
                fSpan = std::max(fSpan, float(iHigh - iLow) / float(iRow));
        }
        return fSpan;
    }
    size_t ChangedTexelBytes(const Snapshot &o) const
    {
        if (m_aTiles.size() != o.m_aTiles.size())
            return ~size_t(0);
        size_t n = 0;
        for (size_t t = 0; t < m_aTiles.size(); ++t)
        {
            if (m_aTiles[t].size() != o.m_aTiles[t].size())
                return ~size_t(0);
            for (size_t i = 0; i < m_aTiles[t].size(); ++i)
                n += m_aTiles[t][i] != o.m_aTiles[t][i] ? 1u : 0u;
        }
        return n;
    }
    unsigned SelectedFaces() const { return unsigned(std::count(m_aSelected.begin(), m_aSelected.end(), true)); }
    bool PlacementDiffers(const Snapshot &o) const
    {
        return (m_cPosition - o.m_cPosition).Length() > 1e-4f || (m_cRotation - o.m_cRotation).Length() > 1e-4f ||
               (m_cScale - o.m_cScale).Length() > 1e-4f;
    }
    /// What differs from the other snapshot, as words; empty when nothing does.
    std::string Differences(const Snapshot &o) const
    {
        std::string s;
        if (const unsigned n = MovedVertices(o))
            s += std::to_string(n) + " vertices moved; ";
        if (m_aSelected != o.m_aSelected)
            s += "face selection " + std::to_string(o.SelectedFaces()) + " -> " + std::to_string(SelectedFaces()) +
                 "; ";
        if (PlacementDiffers(o))
            s += "placement; ";
        if (const size_t n = ChangedTexelBytes(o))
            s += std::to_string(n) + " texel bytes changed; ";
        if (m_sColour != o.m_sColour)
            s += "colour " + o.m_sColour.toStdString() + " -> " + m_sColour.toStdString() + "; ";
        if (m_aOtherMeshes != o.m_aOtherMeshes)
            s += "other objects; ";
        if (m_aPivots.size() != o.m_aPivots.size())
            s += "joints " + std::to_string(o.m_aPivots.size()) + " -> " + std::to_string(m_aPivots.size()) + "; ";
        else
        {
            if (const float f = Farthest(m_aPivots, o.m_aPivots); f > s_fJointTolerance)
                s += "a pivot moved by " + std::to_string(f) + "; ";
            if (const float f = Farthest(m_aPosed, o.m_aPosed); f > s_fJointTolerance)
                s += "a posed point moved by " + std::to_string(f) + "; ";
        }
        if (m_aWeights != o.m_aWeights)
        {
            size_t n = 0;
            for (size_t i = 0; i < std::min(m_aWeights.size(), o.m_aWeights.size()); ++i)
                n += m_aWeights[i] != o.m_aWeights[i] ? 1u : 0u;
            s += "weights (" + std::to_string(o.m_aWeights.size()) + " -> " + std::to_string(m_aWeights.size()) +
                 " values, " + std::to_string(n) + " differ); ";
        }
        return s;
    }
};

class ToolsOnScreen : public MainWindowFixture
{
protected:
    /// The window with the torus imported, subdivided twice and framed in the view.
    bool StartWithTorus()
    {
        // A stencil image and the shipped stamps where the Stencil and Stamp trays look for
        // their items: the user's data folder.
        const QString sData = detail::DocumentsFolder() + QStringLiteral("/Kalvex/") + detail::ApplicationVersionFolder() +
                              QStringLiteral("/data");
        QDir().mkpath(sData + QStringLiteral("/Stencils"));
        QFile::copy(QStringLiteral(KALVEX_PLUGIN_DIR "../Stamps/bw_brickTile.tif"),
                    sData + QStringLiteral("/Stencils/bricks.tif"));
        // The tools' own stamps are named relative to the program's folder, where the program
        // runs; the window here runs in its working folder.
        for (const QString &sStamps : {sData + QStringLiteral("/Stamps"), QStringLiteral("Stamps")})
        {
            QDir().mkpath(sStamps);
            for (const QFileInfo &cStamp : QDir(QStringLiteral(KALVEX_PLUGIN_DIR "../Stamps")).entryInfoList(QDir::Files))
                QFile::copy(cStamp.filePath(), sStamps + QLatin1Char('/') + cStamp.fileName());
        }
        if (!Start())
            return false;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            m_sPointer = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        m_pDataFolder.emplace(QStringLiteral(KALVEX_PROGRAM_FOLDER));
        m_pWindow->resize(900, 760);
        // In the screen's far corner, away from its origin, where other programs' windows open.
        if (const QScreen *pScreen = QGuiApplication::primaryScreen())
            m_pWindow->move(pScreen->geometry().bottomRight() - QPoint(900, 760));
        m_pWindow->show();
        QApplication::setActiveWindow(m_pWindow.get());
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return false;
        QApplication::processEvents();
        m_pView = m_pWindow->View3D();
        m_pInterface = m_pWindow->Interface();
        Scene::LoadData cData(true, -1, 0);
        m_pInterface->LoadFiles(cData, WriteTorus(TemporaryFolder() + QStringLiteral("/torus.obj"), 24, 12),
                                GUI::Interface::ImportKind::File);
        m_pGeometry = dynamic_cast<XGeometry *>(m_pInterface->ActiveGeometry());
        // Twice subdivided: fine enough for a stamp's pattern to show.
        if (!m_pGeometry || !m_pGeometry->SubdivideActiveLevel() || !m_pGeometry->SubdivideActiveLevel())
            return false;
        QApplication::processEvents();
        return AddPaintLayer();
    }

    /// A paint layer on the "Diffuse" channel, active, whose texels vary everywhere (red and
    /// green ramps, a blue checker, opaque), so that the tools that change paint, and the
    /// eraser, have some to change.
    bool AddPaintLayer()
    {
        Material *pMaterial = m_pGeometry->Material();
        LayerContainer *pDiffuse = nullptr;
        for (unsigned t = 0; pMaterial && t < pMaterial->TextureCount() && !pDiffuse; ++t)
            if (pMaterial->Texture(t)->Name() == QStringLiteral("Diffuse"))
                pDiffuse = dynamic_cast<LayerContainer *>(pMaterial->Texture(t));
        if (!pDiffuse)
            return false;
        QImage cPattern(256, 256, QImage::Format_ARGB32);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                cPattern.setPixel(x, y, qRgba(x, y, ((x / 16 + y / 16) % 2) * 200 + 20, 255));
        const QString sFile = TemporaryFolder() + QStringLiteral("/pattern.png");
        if (!cPattern.save(sFile))
            return false;
        Layer *pLayer = pDiffuse->CreateLayer();
        dynamic_cast<TexturePool *>(pLayer)->SetFileName(sFile);
        pLayer->SetName(QStringLiteral("Pattern"));
        m_pInterface->SetActivePaintLayer(pLayer);
        // As the layer panel's new layer does: the channel shows its layers.
        if (auto *pChannel = dynamic_cast<TexturePool *>(pDiffuse))
            pChannel->SetRenderMode(1);
        return m_pInterface->ActivePaintLayer() == pLayer;
    }

    /// The tray named so, its tab brought to the front with a click on the tab, as a user
    /// does before clicking one of its items.
    static GUI::MTray *ShowTray(const QString &sName)
    {
        for (GUI::MTray *pTray : GUI::MTray::Trays())
        {
            if (pTray->objectName() != sName)
                continue;
            for (QWidget *p = pTray->parentWidget(); p; p = p->parentWidget())
                if (auto *pTabs = qobject_cast<GUI::TabPanel *>(p))
                {
                    for (int i = 0; i < pTabs->count(); ++i)
                        if (GUI::TabContent(pTabs->widget(i)) == pTray)
                            QTest::mouseClick(pTabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                              pTabs->tabBar()->tabRect(i).center());
                    break;
                }
            QApplication::processEvents();
            return pTray;
        }
        return nullptr;
    }

    /// The view's pixel that shows the world point.
    QPoint OnScreen(const Vector &cWorld) const
    {
        float x = 0.0f, y = 0.0f;
        m_pView->Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    /// A left-button drag over the view through the points, in small steps; the view draws
    /// between the steps, as it does between a user's moves (the joint display finds what is
    /// under the pointer as it draws).
    void Drag(const std::vector<QPoint> &aPath) const
    {
        const auto Move = [this](const QPoint &cAt, Qt::MouseButtons eButtons) {
            SendMouse(m_pView, QEvent::MouseMove, cAt, Qt::NoButton, eButtons);
            m_pView->updateGL();
            QApplication::processEvents();
        };
        Move(aPath.front(), Qt::NoButton);
        SendMouse(m_pView, QEvent::MouseButtonPress, aPath.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t i = 1; i < aPath.size(); ++i)
            for (int k = 1; k <= 4; ++k)
                Move(aPath[i - 1] + (aPath[i] - aPath[i - 1]) * k / 4, Qt::LeftButton);
        SendMouse(m_pView, QEvent::MouseButtonRelease, aPath.back(), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }

    void SendKey(QEvent::Type eType, Qt::Key eKey, Qt::KeyboardModifiers eModifiers)
    {
        QKeyEvent cEvent(eType, eKey, eModifiers);
        QApplication::sendEvent(m_pView, &cEvent);
    }

    /// Ctrl+Z as the keyboard sends it to the window.
    void Undo()
    {
        m_pWindow->activateWindow();
        QTest::keyClick(m_pWindow.get(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }

    /// Runs the row: chooses the tool in its tray, makes the row's gesture, checks the effect
    /// and that one Ctrl+Z takes it back.
    void Run(const ToolRow &cRow)
    {
        SCOPED_TRACE(std::string(cRow.m_pTray) + " / " + cRow.m_pTool);
        if (cRow.m_eGesture == Gesture::OtherSide || cRow.m_eGesture == Gesture::FromTheJoint)
        {
            ASSERT_NO_FATAL_FAILURE(Choose("Pose Tools", "Create Joint"));
            Drag(Path(Gesture::AlongTheTube));
        }
        const bool bRidge = cRow.m_eGesture == Gesture::AlongTheRidge;
        if (bRidge)
        {
            ASSERT_NO_FATAL_FAILURE(Choose("SculptTools", "Sculpt"));
            DragFor(cRow, Path(Gesture::AlongTheTube));
        }
        ASSERT_NO_FATAL_FAILURE(Choose(cRow.m_pTray, cRow.m_pTool));
        if (cRow.m_eGesture == Gesture::OtherSide || cRow.m_eGesture == Gesture::FromTheJoint)
        {
            // The posing tools keep the joint Create Joint selected.
            const Skeleton *pSkeleton = Skeleton::ByMesh(m_pGeometry->GetActiveLevel(), false);
            ASSERT_TRUE(pSkeleton && pSkeleton->m_pSelectedBone) << "no joint is selected for the tool";
        }
        if (QLatin1String(cRow.m_pSetting) == QLatin1String("stamp"))
            ASSERT_TRUE(ChooseStamp(QStringLiteral("bw_brickTile.tif")));
        else if (QLatin1String(cRow.m_pSetting) == QLatin1String("stencil"))
        {
            GUI::MTray *pStencils = ShowTray(QStringLiteral("Stencil"));
            ASSERT_TRUE(pStencils && pStencils->Items().size() > 1) << "no stencil in the tray";
            ASSERT_TRUE(ClickTrayItem(*pStencils, pStencils->Items()[1]->Name()));
        }
        else if (*cRow.m_pSetting)
        {
            const QStringList aSetting = QString::fromLatin1(cRow.m_pSetting).split(QLatin1Char('='));
            BrushOperation *pTool = m_pInterface->ActiveBrushOperation();
            ASSERT_NE(pTool, nullptr);
            Attribute *pAttribute = pTool->AttributeByID(aSetting[0]);
            ASSERT_NE(pAttribute, nullptr) << cRow.m_pSetting;
            pAttribute->SetFromString(aSetting[1], 1);
        }
        const Snapshot cBefore = Take();
        if (cRow.m_eGesture == Gesture::SourceFirst)
        {
            // The source lies on the tube just before the drag's start, so that the source of
            // every dab, moved with the drag, stays on the torus. The pointer's events carry
            // the Ctrl held down, as the window system sends them.
            const float fSource = float(s_iPathFrom - 15) * 3.14159265f / 180.0f;
            const QPoint cSource = OnScreen(Vector(60.0f * std::cos(fSource), 60.0f * std::sin(fSource), 30.0f));
            const auto CtrlMouse = [this, cSource](QEvent::Type eType, Qt::MouseButton eButton, Qt::MouseButtons eButtons) {
                QMouseEvent cEvent(eType, QPointF(cSource), QPointF(m_pView->mapToGlobal(cSource)), eButton, eButtons,
                                   Qt::ControlModifier);
                QApplication::sendEvent(m_pView, &cEvent);
            };
            SendKey(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
            CtrlMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
            CtrlMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
            CtrlMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
            SendKey(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
            QApplication::processEvents();
        }
        const std::vector<QPoint> aPath = Path(cRow.m_eGesture);
        const QImage cViewBefore = ViewPicture(QStringLiteral("before"));
        DragFor(cRow, aPath);
        const Snapshot cAfter = Take();
        ExpectSeen(cRow, aPath, cViewBefore, ViewPicture(RowName(cRow)));
        switch (cRow.m_eEffect)
        {
        case Effect::Positions:
        case Effect::Stamped:
        {
            const unsigned iMoved = cAfter.MovedVertices(cBefore);
            ASSERT_GT(iMoved, 0u) << "the drag moved no vertex";
            EXPECT_LT(iMoved, cAfter.m_aPositions.size()) << "the drag acts around its path only";
            break;
        }
        case Effect::FaceSelection:
            ASSERT_GT(cAfter.SelectedFaces(), cBefore.SelectedFaces()) << "the drag selected no face";
            EXPECT_LT(cAfter.SelectedFaces(), cAfter.m_aSelected.size()) << "the drag selects around its path only";
            break;
        case Effect::PieceSelected:
            ASSERT_EQ(cAfter.SelectedFaces(), cAfter.m_aSelected.size());
            break;
        case Effect::Placement:
            ASSERT_TRUE(cAfter.PlacementDiffers(cBefore)) << "the drag left the object where it was";
            break;
        case Effect::Texels:
            ASSERT_NE(m_pInterface->ActivePaintLayer(), nullptr) << "no paint layer to paint on";
            ASSERT_GT(cAfter.ChangedTexelBytes(cBefore), 0u) << "the drag painted nothing";
            // The texture runs once round the torus: the path covers a third of its width.
            EXPECT_GT(cAfter.ChangedTexelSpan(cBefore), 0.8f * float(s_iPathTo - s_iPathFrom) / 360.0f)
                << "the paint does not follow the drag";
            break;
        case Effect::PaintColour:
            ASSERT_NE(cAfter.m_sColour, cBefore.m_sColour) << "the drag picked no colour";
            break;
        case Effect::Voxels:
            ASSERT_NE(cAfter.m_aOtherMeshes, cBefore.m_aOtherMeshes) << "the drag sketched nothing";
            break;
        case Effect::Joints:
            ASSERT_GT(cAfter.m_aPivots.size(), cBefore.m_aPivots.size()) << "the drag made no joint";
            EXPECT_GT(cAfter.m_iSelectedJoint, 0) << "the new joint is selected";
            break;
        case Effect::Weights:
            ASSERT_NE(cAfter.m_aWeights, cBefore.m_aWeights) << "the drag painted no weight";
            break;
        case Effect::Posed:
        case Effect::Pivot:
        {
            ASSERT_EQ(cAfter.m_aPivots.size(), cBefore.m_aPivots.size()) << "the drag made or removed a joint";
            const bool bPivot = cRow.m_eEffect == Effect::Pivot;
            ASSERT_GT(Snapshot::Farthest(bPivot ? cAfter.m_aPivots : cAfter.m_aPosed,
                                         bPivot ? cBefore.m_aPivots : cBefore.m_aPosed),
                      1.0f)
                << (bPivot ? "the drag moved no pivot" : "the drag posed nothing");
            break;
        }
        case Effect::None:
            EXPECT_EQ(cAfter.Differences(cBefore), "") << cRow.m_pWhy;
            return;
        }
        Undo();
        if (QLatin1String(cRow.m_pSetting) == QLatin1String("stamp"))
        {
            EXPECT_TRUE(ChooseStamp(QStringLiteral("OFF")));
        }
        if (*cRow.m_pWhy)
        {
            EXPECT_EQ(Take().Differences(cAfter), "") << cRow.m_pWhy;
            if (cRow.m_eEffect == Effect::PieceSelected)
                m_pInterface->ExecuteFunction(QStringLiteral("Deselect all"));
        }
        else
            EXPECT_EQ(Take().Differences(cBefore), "")
                << "one Ctrl+Z takes the drag back; from the drag's result: " << Take().Differences(cAfter);
        if (bRidge)
            Undo();
    }

    /// The row's name for its picture: the tool, and the setting that sets it apart.
    static QString RowName(const ToolRow &cRow)
    {
        QString s = QString::fromLatin1(cRow.m_pTool);
        if (*cRow.m_pSetting)
            s += QLatin1Char(' ') + QString::fromLatin1(cRow.m_pSetting).section(QLatin1Char('='), 0, 0);
        return s.replace(QLatin1Char('/'), QLatin1Char('-'));
    }

    /// The view's picture, drawn afresh and kept in the output folder under the name.
    QImage ViewPicture(const QString &sName) const
    {
        return Screenshot(*m_pView, OutputFolder() + QStringLiteral("/view-%1.png").arg(sName));
    }

    /// What the view shows of the row's drag, against the picture before it; the plain Sculpt
    /// row's picture is the one the stamped rows must differ from.
    void ExpectSeen(const ToolRow &cRow, const std::vector<QPoint> &aPath, const QImage &cBefore, const QImage &cAfter)
    {
        const ViewChange c = ViewChange::Between(cBefore, cAfter, aPath, s_fPathMargin);
        const Sight eSight = SightOf(cRow.m_eEffect);
        if (eSight != Sight::Unseen)
        {
            EXPECT_GT(c.m_iChanged, s_iVisibleFloor) << "the view shows (almost) nothing of the drag";
        }
        if (eSight == Sight::AlongThePath)
        {
            EXPECT_GE(c.NearShare(), s_fAlongThePath)
                << "the view changed away from the drag's path: " << c.m_iNearPath << " of " << c.m_iChanged << " pixels near it";
        }
        if (cRow.m_eEffect == Effect::Stamped)
        {
            ASSERT_FALSE(m_cSculptPicture.isNull()) << "the plain Sculpt row runs first";
            const int iFromSculpt = ViewChange::Between(m_cSculptPicture, cAfter).m_iChanged;
            EXPECT_GT(iFromSculpt, int(s_fUnlikeSculpt * m_iSculptChanged))
                << "the stamp leaves no pattern of its own: " << iFromSculpt << " pixels differ from Sculpt's stroke, which changed "
                << m_iSculptChanged;
        }
        else if (QLatin1String(cRow.m_pTool) == QLatin1String("Sculpt"))
        {
            m_cSculptPicture = cAfter;
            m_iSculptChanged = c.m_iChanged;
        }
    }

    /// Clicks the Stamp tray's item whose file name ends so ("OFF": the item that puts the
    /// stamp off).
    bool ChooseStamp(const QString &sEnd)
    {
        GUI::MTray *pStamps = ShowTray(QStringLiteral("Stamp"));
        if (!pStamps)
            return false;
        for (const GUI::TrayItem *pItem : pStamps->Items())
            if (pItem->Name().endsWith(sEnd))
            {
                const bool bClicked = ClickTrayItem(*pStamps, pItem->Name());
                QApplication::processEvents();
                return bClicked;
            }
        return false;
    }

    /// The sculpt, paint and selection tools are used with the X server's pointer.
    static bool UsesThePointer(const ToolRow &cRow)
    {
        const QLatin1String sTray(cRow.m_pTray), sTool(cRow.m_pTool);
        return sTray == QLatin1String("SculptTools") || sTray == QLatin1String("PaintTools") ||
               sTool == QLatin1String("Faces") || sTool == QLatin1String("Objects");
    }

    /// The row's drag: with the X server's pointer where the row asks for it and there is one,
    /// else as events sent to the view.
    void DragFor(const ToolRow &cRow, const std::vector<QPoint> &aPath)
    {
        if (UsesThePointer(cRow) && !m_sPointer.isEmpty())
            PointerDrag(aPath);
        else
            Drag(aPath);
    }

    /// A left-button drag through the view's points with the X server's pointer, in four moves
    /// per leg. Test programs beside this one share the display: the drag waits until this
    /// window is the one under its ends.
    void PointerDrag(const std::vector<QPoint> &aPath)
    {
        const auto Global = [this](const QPoint &c) { return m_pView->mapToGlobal(c); };
        bool bOurs = false;
        for (int iTry = 0; iTry < 40 && !bOurs; ++iTry)
        {
            m_pWindow->raise();
            m_pWindow->activateWindow();
            Settle(iTry ? 500 : 20);
            bOurs = UnderPointerIsOurs(m_sPointer, Global(aPath.front()), m_pWindow->winId()) &&
                    UnderPointerIsOurs(m_sPointer, Global(aPath.back()), m_pWindow->winId());
        }
        ASSERT_TRUE(bOurs) << "another window covers the view";
        // One event per run of the tool, each handled and drawn before the next is sent, as a
        // hand's moves are: a busy machine then merges none of them.
        const auto Send = [this](const QStringList &aStep) {
            RunPointer(m_sPointer, aStep);
            m_pView->updateGL();
            QApplication::processEvents();
        };
        const auto Move = [&](const QPoint &c) {
            const QPoint g = Global(c);
            Send({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())});
        };
        Move(aPath.front());
        Send({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (size_t i = 1; i < aPath.size(); ++i)
            for (int k = 1; k <= 4; ++k)
                Move(aPath[i - 1] + (aPath[i] - aPath[i - 1]) * k / 4);
        Send({QStringLiteral("mouseup"), QStringLiteral("1")});
        Settle(50);
        EXPECT_TRUE(UnderPointerIsOurs(m_sPointer, Global(aPath.back()), m_pWindow->winId()))
            << "another window came over the view during the drag";
    }

    /// Lets the window handle its events for the time.
    static void Settle(int iMilliseconds)
    {
        QElapsedTimer cWaited;
        cWaited.start();
        while (cWaited.elapsed() < iMilliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    Snapshot Take() const { return Snapshot::Of(*m_pGeometry, m_pInterface->ActivePaintLayer()); }

    /// Clicks the tool's item in its tray, as the user chooses it.
    void Choose(const char *pTray, const char *pTool)
    {
        GUI::MTray *pItems = ShowTray(QString::fromLatin1(pTray));
        ASSERT_NE(pItems, nullptr);
        ASSERT_TRUE(ClickTrayItem(*pItems, QString::fromLatin1(pTool)));
        QApplication::processEvents();
        ASSERT_NE(m_pInterface->CurrentBrush(), nullptr);
        ASSERT_EQ(m_pInterface->CurrentBrush()->StringID(), QString::fromLatin1(pTool)) << "the click chose it";
    }

    /// Where the view shows the pivot of the joint made last.
    QPoint NewestJoint() const
    {
        const Skeleton *pSkeleton = Skeleton::ByMesh(m_pGeometry->GetActiveLevel(), false);
        const Bone *pJoint =
            pSkeleton && pSkeleton->BoneCount() > 1 ? pSkeleton->Bone(uint8_t(pSkeleton->BoneCount() - 1)) : nullptr;
        if (!pJoint)
            return QPoint();
        return OnScreen(pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f));
    }

    /// The points of the row's drag in the view.
    std::vector<QPoint> Path(Gesture eGesture) const
    {
        std::vector<QPoint> aPath;
        if (eGesture == Gesture::XHandle)
        {
            // The handle is a twentieth of the camera's distance long (the object is not scaled).
            const Transformation *pPlacement = m_pGeometry->Transformation();
            const Vector cCentre = pPlacement->TransformToWorld(pPlacement->Pivot(), 1.0f);
            const Vector cOrigin = pPlacement->TransformToWorld(Vector(), 1.0f);
            const float fLength = 0.05f * (m_pView->Camera()->Position() - cOrigin).Length();
            const QPoint cEnd = OnScreen(cCentre + Vector(fLength, 0.0f, 0.0f));
            return {cEnd, cEnd + QPoint(30, 0), cEnd + QPoint(60, 0)};
        }
        if (eGesture == Gesture::FromTheJoint)
        {
            const QPoint cJoint = NewestJoint();
            return {cJoint, cJoint + QPoint(30, 0), cJoint + QPoint(60, 0)};
        }
        // Along the top of the tube, a third of the way round the torus: five times the
        // default brush radius long.
        const int iTurn = eGesture == Gesture::OtherSide ? 180 : 0;
        for (int a = s_iPathFrom + iTurn; a <= s_iPathTo + iTurn; a += 15)
        {
            const float u = float(a) * 3.14159265f / 180.0f;
            aPath.push_back(OnScreen(Vector(60.0f * std::cos(u), 60.0f * std::sin(u), 30.0f)));
        }
        return aPath;
    }

    QString m_sPointer;       ///< xdotool, when the X server's pointer can be driven
    QImage m_cSculptPicture;  ///< the view after the plain Sculpt row's drag
    int m_iSculptChanged = 0; ///< the pixels that drag changed
    SceneView *m_pView = nullptr;
    GUI::Interface *m_pInterface = nullptr;
    XGeometry *m_pGeometry = nullptr;
    std::optional<DataFolderScope> m_pDataFolder;
};

} // namespace

TEST_F(ToolsOnScreen, EveryToolActsOnADragAndOneUndoTakesItBack)
{
    if (!StartWithTorus())
        GTEST_SKIP() << "no display";
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/torus.png"));
    // The rows that wait for a mend run too when KALVEX_RUN_WAITING_ROWS is set.
    const bool bAll = qEnvironmentVariableIsSet("KALVEX_RUN_WAITING_ROWS");
    for (const ToolRow &cRow : s_aRows)
        if (bAll || !*cRow.m_pWaitsFor)
            Run(cRow);
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/after-the-rows.png"));
}

// Faces selected with the pointer show in the view, along the drag, while the selection
// highlight is on; switched off, the view shows the torus as it was, and on again, the tint.
TEST_F(ToolsOnScreen, SelectedFacesShowWhileTheHighlightIsOn)
{
    if (!StartWithTorus())
        GTEST_SKIP() << "no display";
    const ToolRow cFaces{"Select/Move Tools", "Faces", Effect::FaceSelection};
    ASSERT_NO_FATAL_FAILURE(Choose(cFaces.m_pTray, cFaces.m_pTool));
    const std::vector<QPoint> aPath = Path(Gesture::AlongTheTube);
    const QImage cPlain = ViewPicture(QStringLiteral("highlight-before"));
    DragFor(cFaces, aPath);
    ASSERT_GT(m_pGeometry->GetActiveLevel()->SelectedFaceCount(), 0u) << "the drag selected no face";
    const QImage cTinted = ViewPicture(QStringLiteral("highlight-on"));
    const ViewChange cShown = ViewChange::Between(cPlain, cTinted, aPath, s_fPathMargin);
    EXPECT_GT(cShown.m_iChanged, s_iVisibleFloor) << "the selected faces do not show";
    EXPECT_GE(cShown.NearShare(), s_fAlongThePath) << cShown.m_iNearPath << " of " << cShown.m_iChanged << " near the drag";

    m_pInterface->ExecuteFunction(QStringLiteral("Toggle selection highlight"));
    EXPECT_EQ(ViewChange::Between(cPlain, ViewPicture(QStringLiteral("highlight-off"))).m_iChanged, 0)
        << "the faces show without the highlight";
    m_pInterface->ExecuteFunction(QStringLiteral("Toggle selection highlight"));
    EXPECT_EQ(ViewChange::Between(cTinted, ViewPicture(QStringLiteral("highlight-on-again"))).m_iChanged, 0);
}

// Every tool the tool trays and the tool marking menus offer has its row.
TEST_F(ToolsOnScreen, TheTableNamesEveryToolOfTheTraysAndMenus)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    std::set<std::pair<QString, QString>> aNamed;
    std::set<QString> aTools;
    for (const ToolRow &cRow : s_aRows)
    {
        aNamed.emplace(QString::fromLatin1(cRow.m_pTray), QString::fromLatin1(cRow.m_pTool));
        aTools.insert(QString::fromLatin1(cRow.m_pTool));
    }
    std::set<std::pair<QString, QString>> aOffered;
    for (const GUI::MTray *pTray : GUI::MTray::Trays())
        if (pTray->Kind() == QLatin1String("Tool"))
            for (const GUI::TrayItem *pItem : pTray->Items())
                aOffered.emplace(pTray->objectName(), pItem->Name());
    for (const auto &[sTray, sTool] : aOffered)
        EXPECT_TRUE(aNamed.count({sTray, sTool}))
            << "the tray " << sTray.toStdString() << " offers " << sTool.toStdString() << ", which no row names";
    for (const auto &[sTray, sTool] : aNamed)
        EXPECT_TRUE(aOffered.count({sTray, sTool}))
            << "no tray " << sTray.toStdString() << " offers " << sTool.toStdString();

    GUI::MarkingMenuManager &cMenus = GUI::MarkingMenuManager::Instance();
    for (const char *pFile : {"SculptTools", "PaintTools", "SelectMoveTools", "PoseTools"})
        cMenus.LoadTemplateFile(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Radialcmd/%1.xml").arg(QLatin1String(pFile)));
    for (const char *pMenu : {"Sculpt Tools", "Paint Tools", "Select/Move Tools", "Pose Tools"})
    {
        const std::unique_ptr<GUI::MarkingMenuInstance> pItems = cMenus.CreateMarkingMenu(QString::fromLatin1(pMenu));
        ASSERT_NE(pItems, nullptr) << pMenu;
        for (const QString &sItem : pItems->ItemNames())
        {
            if (sItem.startsWith(QStringLiteral("Tools - ")))
            {
                EXPECT_TRUE(aTools.count(sItem.mid(8)))
                    << "the menu " << pMenu << " offers " << sItem.toStdString() << ", which no row names";
            }
        }
    }
}

class RowsWaitingForAMend : public ::testing::TestWithParam<ToolRow>
{
};

// A row that waits for another tool's mend stands here, skipped with what the tool does wrong
// today; once the mend is in, its text is emptied and the row runs in the table above.
TEST_P(RowsWaitingForAMend, Skipped)
{
    GTEST_SKIP() << GetParam().m_pTool << " waits for the mend of " << GetParam().m_pWaitsFor;
}

std::vector<ToolRow> WaitingRows()
{
    std::vector<ToolRow> aRows;
    for (const ToolRow &cRow : s_aRows)
        if (*cRow.m_pWaitsFor)
            aRows.push_back(cRow);
    return aRows;
}

INSTANTIATE_TEST_SUITE_P(ToolsOnScreen, RowsWaitingForAMend, ::testing::ValuesIn(WaitingRows()),
                         [](const ::testing::TestParamInfo<ToolRow> &cInfo) {
                             std::string s;
                             for (const char *p = cInfo.param.m_pTool; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     s += *p;
                             return s;
                         });
// Every row runs in the table while none waits for a mend.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RowsWaitingForAMend);

} // namespace kalvex::test
