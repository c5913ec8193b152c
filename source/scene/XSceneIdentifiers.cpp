#include "scene/XScene.h"

#include "Error.h"
#include "Kernel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

namespace {

constexpr int s_iHighestPackedGeometryID = 0xFFFF;
constexpr unsigned s_iHighestPackedLevelIndex = 0xFF;

} // namespace

XScene *XScene::Current()
{
    return dynamic_cast<XScene *>(Kernel()->Scene());
}

int XScene::GeometryID(const kalvex::Geometry *pGeometry)
{
    return pGeometry ? pGeometry->GeometryID() : -1;
}

kalvex::Geometry *XScene::GeometryByID(int iID)
{
    const XScene *pScene = Current();
    if (!pScene || pScene->m_aGeometries.isEmpty())
        return nullptr;
    if (iID == 0)
        return pScene->m_aGeometries.first();
    for (XGeometry *pGeometry : pScene->m_aGeometries)
        if (pGeometry->m_iGeometryID == iID)
            return pGeometry;
    return nullptr;
}

int XScene::LevelID(const SubdivisionLevel *pLevel) const
{
    if (!pLevel)
        return -1;
    const kalvex::Geometry *pGeometry = pLevel->Geometry();
    if (!pGeometry)
        return -1;
    const int iGeometryID = GeometryID(pGeometry);
    const unsigned iIndex = pLevel->Index();
    // A larger number would spill into the neighbouring field and name another geometry's
    // level, so that undo would edit the wrong mesh.
    if (iGeometryID < 0 || iGeometryID > s_iHighestPackedGeometryID || iIndex > s_iHighestPackedLevelIndex)
        throw new Error(tr("Level %1 of geometry %2 cannot be identified in an undo record").arg(iIndex).arg(iGeometryID),
                        Error::ecGeneral, nullptr, nullptr, 0);
    const uint32_t iPacked = uint32_t(m_iSceneNumber) * (1u << 24) + uint32_t(iGeometryID) * 256u + iIndex;
    return int(iPacked);
}

XSubdivisionLevel *XScene::LevelByID(int iID)
{
    if (iID == -1)
        return nullptr;
    const uint32_t iBits = uint32_t(iID) & 0xFFFFFFu;
    auto *pGeometry = dynamic_cast<XGeometry *>(GeometryByID(int(iBits >> 8)));
    if (!pGeometry)
        return nullptr;
    // A geometry without levels gets its lowest one; an identifier past the highest level
    // names nothing, and must not make a level appear.
    const unsigned iIndex = iBits & 0xFFu;
    const unsigned iCount = pGeometry->LevelCount();
    if (iCount > 0 && iIndex >= iCount)
        return nullptr;
    if (iCount == 0 && iIndex > 0)
        return nullptr;
    return pGeometry->GetLevel(iIndex);
}

} // namespace kalvex
