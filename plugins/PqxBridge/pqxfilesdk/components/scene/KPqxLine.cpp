/*
 * Describes lines as a list of indices into the control points, plus a second list marking where
 * lines end. An end point is a position in the index list, not a control point index. Control
 * points must therefore exist before indices are added, and indices before end points.
 */
#include "core/values/KPqxDataType.h"
#include "scene/KPqxNurbsCurve.h"

namespace pqxsdk_2012_0 {

KPqxLine::KPqxLine(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
    Reset();
}

bool KPqxLine::ConstructProperties(bool pForceSet)
{
    KPqxGeometry::ConstructProperties(pForceSet);
    Renderable.DefineWithDefault(this, DTBool, "Renderable", pForceSet, false);
    return true;
}

void KPqxLine::Reset()
{
    InitControlPoints(0);
    mPointIndices.Clear();
    mEndPoints.Clear();
    RemoveAllLayers();
}

void KPqxLine::Destruct(bool pRecursive, bool pDependents)
{
    // Runs before the base step because it still works on the geometry's control points and
    // layers.
    Reset();
    KPqxGeometry::Destruct(pRecursive, pDependents);
}

KPqxObject &KPqxLine::Copy(const KPqxObject &pOther)
{
    // This check is what makes the static_cast below valid.
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxGeometry::Copy(pOther);
    const auto &lOther = static_cast<const KPqxLine &>(pOther);
    mPointIndices = lOther.mPointIndices;
    mEndPoints = lOther.mEndPoints;
    return *this;
}

void KPqxLine::SetIndexArraySize(int pCount)
{
    mPointIndices.SetCount(pCount < 0 ? 0 : pCount);
}

int KPqxLine::GetPointIndexAt(int pPosition) const
{
    return pPosition >= 0 && pPosition < mPointIndices.GetCount() ? mPointIndices[pPosition] : -1;
}

bool KPqxLine::SetPointIndexAt(int pPointIndex, int pPosition, bool pAsEndPoint)
{
    if (pPosition < 0 || pPosition >= mPointIndices.GetCount() || pPointIndex < 0 ||
        pPointIndex >= GetControlPointsCount())
        return false;
    // Stored before the end point is tried, so false may also mean that the index was written but
    // its position was refused as an end point.
    mPointIndices[pPosition] = pPointIndex;
    return !pAsEndPoint || AddEndPoint(pPosition);
}

bool KPqxLine::AddPointIndex(int pPointIndex, bool pAsEndPoint)
{
    if (pPointIndex < 0 || pPointIndex >= GetControlPointsCount())
        return false;
    const int lPosition = mPointIndices.Add(pPointIndex);
    if (lPosition < 0)
        return false;
    return !pAsEndPoint || AddEndPoint(lPosition);
}

bool KPqxLine::AddEndPoint(int pPosition)
{
    // Keeps the end points strictly ascending: after 2, position 4 is accepted if the index list
    // reaches it, but 2 or 1 is refused.
    if (pPosition < 0 || pPosition >= mPointIndices.GetCount() ||
        (mEndPoints.GetCount() > 0 && pPosition <= mEndPoints.GetLast()))
        return false;
    return mEndPoints.Add(pPosition) >= 0;
}

int KPqxLine::GetEndPointAt(int pIndex) const
{
    return pIndex >= 0 && pIndex < mEndPoints.GetCount() ? mEndPoints[pIndex] : -1;
}

} // namespace pqxsdk_2012_0
