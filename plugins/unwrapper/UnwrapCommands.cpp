// The two menu commands: which geometries take part, where their layouts go, and the
// joined operations that make one undo step of each command.
#include "UnwrapOperation.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "UnwrapStatus.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

namespace {

const char *const s_pUnwrapperSource = "plugins/Unwrapper/Unwrapper";

bool IsFlattenable(const Geometry *pGeometry)
{
    const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    return pLowest && pLowest->PtexcanvasStatus() == 0;
}

/// The selected geometries, or else the active one, leaving out those in per-face painting use.
QList<Geometry *> CollectGeometries(const Scene &cScene)
{
    QList<Geometry *> aGeometries;
    if (cScene.SelectedGeometryCount() != 0)
    {
        for (unsigned i = 0; i < cScene.SelectedGeometryCount(); ++i)
            if (Geometry *pGeometry = cScene.SelectedGeometry(i); IsFlattenable(pGeometry))
                aGeometries.append(pGeometry);
    }
    else if (Geometry *pActive = cScene.ActiveGeometry(); IsFlattenable(pActive))
        aGeometries.append(pActive);
    return aGeometries;
}

/// A square centred on the origin, of side (width + height) / 2 of the box of every
/// geometry with the same material, spanning that box's depth.
AxisAlignedBoundingBox LayoutRectangle(const Scene &cScene, const Geometry &cGeometry)
{
    AxisAlignedBoundingBox cGroup;
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
    {
        Geometry *pOther = cScene.Geometry(i);
        if (!pOther || pOther->Material() != cGeometry.Material() || !pOther->LowestLevel())
            continue;
        const AxisAlignedBoundingBox cBox = pOther->LowestLevel()->BoundingBox();
        if (!cBox.IsEmpty())
            cGroup.Extend(cBox);
    }
    if (cGroup.IsEmpty())
        return cGroup;
    const float h = (cGroup.XSize() + cGroup.YSize()) * 0.25f;
    return AxisAlignedBoundingBox(Vector(-h, -h, cGroup.low.z), Vector(h, h, cGroup.high.z));
}

Error *UnwrapError(const char *pText, uint32_t iLine)
{
    return new Error(QCoreApplication::translate("UnwrapOperation", pText), Error::ecGeneral,
                     "UnwrapOperation::UnwrapScene", s_pUnwrapperSource, iLine);
}

} // namespace

void UnwrapOperation::UnwrapScene()
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene || Status(pScene))
        return;
    const QList<Geometry *> aGeometries = CollectGeometries(*pScene);
    if (aGeometries.isEmpty())
        return;

    // Every geometry is checked before any level changes: a refused command changes nothing.
    QList<AxisAlignedBoundingBox> aBoxes;
    for (Geometry *pGeometry : aGeometries)
    {
        const SubdivisionLevel *pActive = pGeometry->ActiveLevel();
        if (!(pActive && pActive->HasTC()) && !pGeometry->LowestLevel()->HasTC())
            throw UnwrapError("The mesh has no UV, so it can not be flattened", __LINE__);
        const AxisAlignedBoundingBox cBox = LayoutRectangle(*pScene, *pGeometry);
        // A layout without extent would put every flat vertex on one point, and unflattening
        // it would divide by zero.
        if (cBox.IsEmpty() || cBox.XSize() + cBox.YSize() <= 0.0f)
            throw UnwrapError("The mesh has no extent, so it can not be flattened", __LINE__);
        aBoxes.append(cBox);
    }
    for (Geometry *pGeometry : aGeometries)
        if (SubdivisionLevel *pActive = pGeometry->ActiveLevel(); pActive && !pActive->HasTC())
            pActive->RecreateUVs(false);

    for (qsizetype i = 0; i < aGeometries.size(); ++i)
    {
        UnwrapOperation cOperation;
        cOperation.m_iMode = 0;
        cOperation.m_pGeometry = aGeometries[i];
        cOperation.m_cBox = aBoxes[i];
        cOperation.m_iRecord = -1;
        cOperation.m_bFlattenCommand = true;
        Kernel()->DoOperation(&cOperation, i > 0);
    }
}

void UnwrapOperation::UnflattenScene()
{
    Scene *pScene = Kernel()->Scene();
    UnwrapStatus *pStatus = Status(pScene);
    if (!pStatus)
        return;
    // The status node goes away with record 0, so the count is read once.
    const int iLast = int(pStatus->RecordCount()) - 1;
    for (int n = iLast; n >= 0; --n)
    {
        UnwrapOperation cOperation;
        cOperation.m_iMode = 1;
        cOperation.m_iRecord = n;
        Kernel()->DoOperation(&cOperation, n != iLast);
    }
}

} // namespace kalvex
