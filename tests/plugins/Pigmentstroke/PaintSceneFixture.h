#pragma once
// A scene to paint in: a UV-mapped geometry made active, a material with one paint channel, an
// active paint layer and an active texture pool whose tiles record the version steps that undo
// asks of them, and a paint brush that hands the faces it is given to a tile of that pool.

#include "PigmentstrokeFixture.h"

#include "Camera.h"
#include "Error.h"
#include "Layer.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtCore/QStringList>

namespace kalvex::test {

/// A tile whose versions are a counter: undo steps it down, redo up.
class VersionedTile : public Texture
{
public:
    unsigned Width() const override { return 16; }
    unsigned Height() const override { return 16; }
    bool BeginUndoableOperation() override
    {
        m_aCalls << QStringLiteral("begin");
        return m_bBeginAnswer;
    }
    bool EndUndoableOperation() override
    {
        m_aCalls << QStringLiteral("end");
        ++m_iVersion;
        return true;
    }
    bool PrevVersion() override
    {
        m_aCalls << QStringLiteral("prev");
        --m_iVersion;
        return true;
    }
    bool NextVersion() override
    {
        m_aCalls << QStringLiteral("next");
        ++m_iVersion;
        return true;
    }
    void AddToDirtyTile(int iX, int iY) override { m_aCalls << QStringLiteral("dirty %1 %2").arg(iX).arg(iY); }

    QStringList m_aCalls;
    int m_iVersion = 0;
    bool m_bBeginAnswer = true;
};

/// A pool that counts the announcements undo makes; its tiles are the test's.
class RecordingPool : public TexturePool
{
public:
    Texture *Tile(unsigned iIndex) override { return iIndex < m_aTiles.size() ? m_aTiles[iIndex] : nullptr; }
    /// The first tile for any area, made or not.
    Texture *Tile(const AxisAlignedBoundingBox &, bool) override { return m_aTiles.empty() ? nullptr : m_aTiles[0]; }
    using TexturePool::Tile;
    TexturePool *Buffer() const override { return m_pBuffer; }
    void AddToDirtyArea(const Vector &cPoint) override { m_aDirtyPoints.push_back(cPoint); }
    void SetContentChanged() override { ++m_iContentChanges; }
    void SetDirty(bool bDirty) override { m_iDirty += bDirty ? 1 : 0; }
    int m_iContentChanges = 0;
    int m_iDirty = 0;
    std::vector<Texture *> m_aTiles;
    TexturePool *m_pBuffer = nullptr;
    std::vector<Vector> m_aDirtyPoints;
};

/// A scene whose active texture is the test's pool and whose active camera, when set, the test's.
class PoolScene : public XScene
{
public:
    TexturePool *ActiveTexture() const override { return m_pPool; }
    kalvex::Camera *ActiveCamera() const override { return m_pCamera ? m_pCamera : XScene::ActiveCamera(); }
    TexturePool *m_pPool = nullptr;
    kalvex::Camera *m_pCamera = nullptr;
};

/// Records the new paint layer dialog.
class DialogWidgets : public GUI::InterfaceWidgets
{
public:
    void ShowNewPaintLayerDialog() override { ++m_iNewPaintLayerDialogs; }
    int m_iNewPaintLayerDialogs = 0;
};

/// A brush that records the faces it is handed and, when a tile is set, touches it for them.
class TouchingPigmentstroke : public RecordingPigmentstroke
{
public:
    using Pigmentstroke::StepDown;
    using Pigmentstroke::StencilCoordinates;
    using Pigmentstroke::TouchTile;
    void Operator(Mesh *pMesh, unsigned iFace) override
    {
        RecordingPigmentstroke::Operator(pMesh, iFace);
        if (m_pTouch)
            TouchTile(m_pTouch, m_pTouchPool, m_pTouch);
    }
    Texture *m_pTouch = nullptr;
    TexturePool *m_pTouchPool = nullptr;
    /// Capturing a source raises as the class registry does when a class is missing.
    bool m_bCaptureRaises = false;

protected:
    void CaptureSource() override
    {
        if (m_bCaptureRaises)
            throw new Error(QStringLiteral("No preferred descendant class found for TextureUnprojector"), Error::ecGeneral,
                            "Kernel::CreateClassInstance", __FILE__, __LINE__);
        RecordingPigmentstroke::CaptureSource();
    }
};

struct PaintSceneFixture
{
    /// A geometry of n × n unit quads (or their triangle pairs) UV-mapped onto the first tile.
    explicit PaintSceneFixture(unsigned n = 8, bool bTriangles = false)
        : PaintSceneFixture(MakeLevel(bTriangles ? TriangleGrid(n, n) : Grid(n, n)))
    {
        MapTCsFromPositions(*m_pLevel, 1.0f / float(n));
    }
    /// The level, which carries its own texture coordinates, as the geometry's only level.
    explicit PaintSceneFixture(std::unique_ptr<XSubdivisionLevel> pLevel)
        : m_pPreferences(std::make_unique<Preferences>()), m_pScene(new PoolScene())
    {
        detail::MakeSceneCurrent(m_pScene);
        m_pPreviousWidgets = GUI::Interface::SetWidgets(&m_cWidgets);
        m_pGeometry = new XGeometry();
        m_pGeometry->AddLevel(pLevel.release(), false);
        m_pLevel = m_pGeometry->GetLowestLevel();
        m_pScene->AddGeometry(m_pGeometry, nullptr);
        m_cMaterial.m_aChannels.push_back(&m_cChannel);
        m_pGeometry->SetMaterial(&m_cMaterial);
        m_cServices.m_cInterface.SetActiveGeometry(m_pGeometry);
        m_cServices.m_cInterface.SetActivePaintLayer(&m_cLayer);
        m_pScene->m_pPool = &m_cPool;
        m_pBrush = std::make_unique<TouchingPigmentstroke>();
    }
    ~PaintSceneFixture()
    {
        m_pBrush.reset();
        m_pGeometry->SetMaterial(nullptr);
        delete m_pScene;
        detail::MakeSceneCurrent(nullptr);
        GUI::Interface::SetWidgets(m_pPreviousWidgets);
    }
    PaintSceneFixture(const PaintSceneFixture &) = delete;
    PaintSceneFixture &operator=(const PaintSceneFixture &) = delete;

    /// The point at (u, v) of the face.
    SurfacePoint Point(unsigned iFace, float u = 0.5f, float v = 0.5f) const
    {
        SurfacePoint cPoint;
        cPoint.Fill(m_pLevel, iFace, u, v);
        return cPoint;
    }

    TemporaryFolder m_cTemp;
    LogCapture m_cLog;
    ServiceFixture m_cServices;
    std::unique_ptr<Preferences> m_pPreferences;
    PaintTestMaterial m_cMaterial;
    RecordingPool m_cChannel;
    RecordingPool m_cPool;
    Layer m_cLayer;
    DialogWidgets m_cWidgets;
    GUI::InterfaceWidgets *m_pPreviousWidgets = nullptr;
    PoolScene *m_pScene;
    XGeometry *m_pGeometry = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    std::unique_ptr<TouchingPigmentstroke> m_pBrush;
};

} // namespace kalvex::test
