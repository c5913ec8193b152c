/*
 * Builds and tears down a geometry, walks and extends its chain of subdivision levels, and passes
 * material changes on to the renderers. The lowest level is found among the child nodes; from
 * there the code follows next-level links, so a new level needs both its links and its place as a
 * child. The active level is resolved lazily from a stored index, which means that even const
 * getters can create a level. Sculpt layers hang on a separate stack that must go before the
 * levels do.
 */
#include "mesh/XGeometry.h"
#include "mesh/ValidityError.h"

#include "Error.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "Transformation.h"
#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/TransformationHooks.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

// Constant initialisation gives the counter its value before any constructor runs, even that of a
// static object in another source file. The increment is not atomic, so geometries must be built
// on one thread.
constinit int32_t XGeometry::s_iNextGeometryID = 1;

namespace {

/// "Center Pivot" asks the transformation's first child for its box through this hook.
bool GeometryBoxHook(const TreeNode &cNode, AxisAlignedBoundingBox &outBox)
{
    // A node of another class gives null here; the hook then answers false and leaves outBox
    // untouched.
    auto *pGeometry = dynamic_cast<XGeometry *>(const_cast<TreeNode *>(&cNode));
    if (!pGeometry)
        return false;
    outBox = pGeometry->GetAABB(false);
    return true;
}

// Because this never returns, a check can use the pointer it has just tested without an else
// branch. The line is a fixed number chosen by the caller, not the position in this source.
[[noreturn]] void ThrowInvalidGeometry(const char *pMessage, uint32_t iLine)
{
    kalvex::detail::ThrowInvalid("kalvex::XGeometry::CheckValidity", "Object", pMessage, iLine);
}

} // namespace

XGeometry::XGeometry()
    : Node(QString(), QString()),
      m_aProblemVertices("unknown"),
      m_aProblemFaces("unknown"),
      m_aProblemCorners("unknown"),
      m_bProblemHighlight(false),
      m_pMirrorLayer(nullptr),
      m_bLevelDataOnDisk(false),
      m_iStoredActiveLevel(0),
      m_pMaterial(this, QStringLiteral("Material")),
      m_pMaterialOverride(this, QStringLiteral("MaterialOverride")),
      m_bPtexDisabled(this, QStringLiteral("isptexdisabled"), false),
      m_iGeometryID(s_iNextGeometryID++),
      m_bVisible(true)
{
    // The hook is one shared pointer; each constructor stores the same function in it, so
    // repeating this changes nothing.
    detail::s_cTransformationHooks.m_pGeometryBox = &GeometryBoxHook;
    m_pActiveLevel.SetValue(nullptr, Attribute::tfSilent);
    SetName(QStringLiteral("mesh"));
    m_pMaterial.SetValue(detail::SceneServices::Current().Material(0), Attribute::tfSilent);
    m_pFirstLayer = nullptr;
    SetActiveSculptLayer(nullptr);
    m_iNameCounter = 0;
    LoadTemplate(QString(), false);
    m_iStoredActiveLevel = 0;
    m_bPtexDisabled.SetVisible(false);
    m_bPtexDisabled.SetValue(false, Attribute::tfSilent);
}

XGeometry::~XGeometry()
{
    if (detail::InterfaceServices::Current().ActiveGeometry() == this)
        detail::InterfaceServices::Current().SetActiveGeometry(nullptr);
    // No level may keep pointing at data of the layers that go now.
    for (XSubdivisionLevel *pLevel = GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        pLevel->m_pActiveLayer = nullptr;
    m_pActiveLayer = nullptr;
    m_pMirrorLayer = nullptr;
    if (XLayer *pFirst = m_pFirstLayer)
    {
        // The member is cleared before the delete, so code that runs during the deletion finds no
        // first layer instead of a half-destroyed one.
        m_pFirstLayer = nullptr;
        delete pFirst;
    }
    // The levels go while the geometry is still whole: each one's destructor asks it for its
    // sculpt layers.
    while (TreeNode *pChild = FirstChild())
        delete pChild;
}

// Levels.

XSubdivisionLevel *XGeometry::GetLowestLevel() const
{
    // While a file loads, layers ask for the lowest level before the child links read from the
    // file are checked: a second walker at twice the pace ends the walk on a looping list.
    TreeNode *pAhead = FirstChild();
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
    {
        if (pChild->IsKindOf(XSubdivisionLevel::StaticClass()))
            return dynamic_cast<XSubdivisionLevel *>(pChild);
        // The fast walker takes two steps for each single step of pChild and is compared with the
        // node pChild visits next. For two nodes linked A, B, A it is back at A after each round;
        // in the second round pChild is B, its next sibling is A, and the walk ends. On a proper
        // list the fast walker becomes null, which the test excludes.
        pAhead = pAhead ? pAhead->NextSibling() : nullptr;
        pAhead = pAhead ? pAhead->NextSibling() : nullptr;
        if (pAhead && pAhead == pChild->NextSibling())
            return nullptr;
    }
    return nullptr;
}

XSubdivisionLevel *XGeometry::GetHighestLevel() const
{
    XSubdivisionLevel *pLevel = GetLowestLevel();
    while (pLevel && pLevel->NextLevel(false))
        pLevel = pLevel->NextLevel(false);
    return pLevel;
}

unsigned XGeometry::LevelCount() const
{
    unsigned iCount = 0;
    for (XSubdivisionLevel *pLevel = GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        ++iCount;
    return iCount;
}

// With three levels, index 2 returns the highest, index 3 creates a level above it, and index 4
// returns null because the loop runs out first. Without levels, index 0 creates the first one. A
// caller that only wants to look must therefore stay below LevelCount().
XSubdivisionLevel *XGeometry::GetLevel(unsigned iIndex) const
{
    XSubdivisionLevel *pLevel = GetLowestLevel();
    XSubdivisionLevel *pBelow = nullptr;
    for (unsigned i = 0; i < iIndex; ++i)
    {
        if (!pLevel)
            return nullptr;
        pBelow = pLevel;
        pLevel = pLevel->NextLevel(false);
    }
    if (pLevel)
        return pLevel;
    // One past the highest level: the level is made there, linked above the highest.
    auto *pNew = new XSubdivisionLevel();
    if (pBelow)
    {
        // The links must be in place before AddLevel: with no active level it calls
        // GetActiveLevel, which comes back to GetLevel and walks these links to the stored index.
        // An unlinked new level would not be found there.
        pBelow->m_pNextLevel.SetValue(pNew, 0);
        pNew->m_pPrevLevel.SetValue(pBelow, 0);
    }
    const_cast<XGeometry *>(this)->AddLevel(pNew, false);
    return pNew;
}

XSubdivisionLevel *XGeometry::GetActiveLevel() const
{
    if (!m_pActiveLevel.Value())
    {
        // A stored index more than one past the highest level gives null; the active level then
        // stays unset and the next call tries again.
        XSubdivisionLevel *pLevel = GetLevel(m_iStoredActiveLevel);
        const_cast<XGeometry *>(this)->m_pActiveLevel.SetValue(pLevel, 0);
    }
    return dynamic_cast<XSubdivisionLevel *>(m_pActiveLevel.Value());
}

void XGeometry::AddLevel(SubdivisionLevel *pLevel, bool bAsFirst)
{
    AddLevel(dynamic_cast<XSubdivisionLevel *>(pLevel), bAsFirst);
}

void XGeometry::AddLevel(XSubdivisionLevel *pLevel, bool bAsFirst)
{
    if (!pLevel)
        return;
    AddChild(pLevel, bAsFirst);
    // The question also resolves the stored index, so the level added here becomes active only
    // when that fails. With a stored index of 2 and a first level just added, GetLevel(2) gives
    // null and this level is chosen.
    if (!GetActiveLevel())
        SetActiveLevel(pLevel);
}

void XGeometry::SetActiveLevel(XSubdivisionLevel *pLevel)
{
    m_pActiveLevel.SetValue(pLevel, Attribute::tfSilent);
    ContentChanged();
}

AxisAlignedBoundingBox XGeometry::GetAABB(bool bRecalculate)
{
    XSubdivisionLevel *pLowest = GetLowestLevel();
    if (!pLowest)
        throw new Error(QStringLiteral("GetLowestLevel returned NULL"), Error::ecGeneral, "kalvex::XGeometry::GetAABB",
                        "Object", 183);
    return pLowest->UpdateBoundingBox(bRecalculate);
}

// All eight corners are transformed because a rotation can make any of them the outermost. The
// result encloses the turned box, so it can be larger than a box fitted to the vertices
// themselves.
AxisAlignedBoundingBox XGeometry::WorldBoundingBox(bool bRecalculate)
{
    const AxisAlignedBoundingBox cLocal = GetAABB(bRecalculate);
    const kalvex::Transformation *pTransformation = Transformation();
    AxisAlignedBoundingBox cWorld;
    for (int i = 0; i < 8; ++i)
        cWorld.Extend(pTransformation ? pTransformation->TransformToWorld(cLocal[i], 1.0f) : cLocal[i]);
    return cWorld;
}

bool XGeometry::HasSelectedFaces() const
{
    for (XSubdivisionLevel *pLevel = GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        if (pLevel->SelectedFaceCount() != 0)
            return true;
    return false;
}

// Materials.

kalvex::Material *XGeometry::Material() const
{
    return m_pMaterial.Value();
}

kalvex::Material *XGeometry::MaterialOverride() const
{
    return m_pMaterialOverride.Value();
}

void XGeometry::SetMaterial(kalvex::Material *pMaterial)
{
    m_pMaterial.SetValue(pMaterial, Attribute::tfSilent);
    AfterMaterialChange();
}

void XGeometry::SetMaterialOverride(kalvex::Material *pMaterial)
{
    m_pMaterialOverride.SetValue(pMaterial, Attribute::tfSilent);
    AfterMaterialChange();
}

void XGeometry::AfterMaterialChange()
{
    // Indices below LevelCount() never make GetLevel create a level. Each call walks the chain
    // again from the lowest level.
    for (unsigned i = 0; i < LevelCount(); ++i)
        if (MeshRenderer *pRenderer = GetLevel(i)->Renderer(1.0f))
            pRenderer->OnMeshChange();
    detail::LayerPanelServices::Current().RefreshCombinedLayerDialog(1);
    detail::LayerPanelServices::Current().RefreshCombinedLayerDialog(0);
}

void XGeometry::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (cAttribute != m_pMaterial && cAttribute != m_pMaterialOverride)
        return;
    if (eType != etValueChanged && eType != etContentChanged)
        return;
    // Unlike AfterMaterialChange, this reaches every renderer of a level, not just the one for
    // 1.0.
    for (unsigned i = 0; i < LevelCount(); ++i)
        for (MeshRenderer *pRenderer : GetLevel(i)->m_aRenderers)
            pRenderer->OnMeshChange();
    detail::SceneServices::Current().RedrawActiveCamera(0);
}

// Node and tree node.

int XGeometry::GeometryID() const
{
    return m_iGeometryID;
}

void XGeometry::SetName(const QString &sName)
{
    XGroupNode::SetName(sName);
}

QString XGeometry::Info() const
{
    return tr("Levels: %1\tLayers: %2").arg(LevelCount()).arg(LayerCount());
}

bool XGeometry::Visible() const
{
    return m_bVisible;
}

void XGeometry::SetVisible(bool bVisible)
{
    m_bVisible = bVisible;
    ContentChanged();
}

void XGeometry::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
    for (unsigned i = 0; i < LayerCount(); ++i)
    {
        const auto *pLayer = dynamic_cast<const Layer3D *>(Layer(i));
        if (!pLayer)
            ThrowInvalidGeometry("Invalid layer", 1303);
        // A stack layer without a geometry cannot be this geometry's.
        if (!pLayer->m_pGeometry || pLayer->m_pGeometry->ID() != ID())
            ThrowInvalidGeometry("Mismatching geometry", 1306);
        // ~0u stands for a layer without a lock and passes. With three levels, the indices 0 to 2
        // are valid and 3 is refused.
        const unsigned iLocked = pLayer->LockedLevelIndex();
        if (iLocked != ~0u && iLocked >= LevelCount())
            ThrowInvalidGeometry("Layer locked to invalid level", 1309);
    }
}

// Scene services.

void XGeometry::ExportSelectedLevels(const QString &sFileName)
{
    // From the last complete level (all its recorded faces present) up to the highest.
    XSubdivisionLevel *pFirst = nullptr;
    // The loop keeps the last match, not the first. If levels 0 and 1 are complete and level 2 is
    // partial, the export holds levels 1 and 2; if none is complete, just the highest goes out.
    for (XSubdivisionLevel *pLevel = GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        if (pLevel->FaceCount() == pLevel->m_iRecordedFaceCount)
            pFirst = pLevel;
    if (!pFirst)
        pFirst = GetHighestLevel();
    QList<SubdivisionLevel *> aLevels;
    for (XSubdivisionLevel *pLevel = pFirst; pLevel; pLevel = pLevel->NextLevel(false))
        aLevels.append(pLevel);
    detail::SceneServices::Current().ExportLevels(sFileName, 0, 0, false, aLevels);
}

void XGeometry::RestoreGeometryID(int iID)
{
    // When the number is refused, the geometry keeps the one its constructor took.
    if (iID > 0 && !detail::SceneServices::Current().GeometryByID(iID))
        m_iGeometryID = iID;
}

namespace detail {

LayerMeshData *AddSculptLayer(Mesh &cMesh)
{
    auto *pLevel = dynamic_cast<XSubdivisionLevel *>(&cMesh);
    XGeometry *pGeometry = pLevel ? dynamic_cast<XGeometry *>(pLevel->Geometry()) : nullptr;
    if (!pGeometry)
        return nullptr;
    Layer3D *pLayer = pGeometry->CreateSculptLayer(nullptr, nullptr);
    if (!pLayer)
        return nullptr;
    // The lock comes before the lookup at the end, so the data returned belongs to the level the
    // layer is locked to. The caller does not own it.
    pLayer->LockToLevel(pLevel);
    NotifyEveryCorner(*pLevel);
    return pLayer->FindLayerLevel(pLevel);
}

void NotifyEveryCorner(XSubdivisionLevel &cLevel)
{
    const unsigned iSides = cLevel.SideCount();
    const unsigned iFaces = cLevel.FaceCount();
    // A vertex is announced once for each face that uses it, each time with that face. A cube of
    // six quads gives 24 calls for its 8 vertices.
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < iSides; ++k)
            cLevel.NotifyVertexPositionChange(iSides == 4 ? cLevel.QuadIndex(f, k) : cLevel.TriangleIndex(f, k), f);
}

} // namespace detail

} // namespace kalvex
