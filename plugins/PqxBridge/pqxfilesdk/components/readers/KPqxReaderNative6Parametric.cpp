// Version-6 parametric geometries, of "Geometry" records and of models' attributes: NURBS
// objects and surfaces, patches, NURBS curves, trimmed surfaces and boundaries.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxParametricReading.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadNurb(KPqxNurb *pNurb)
{
    if (!pNurb || !mFile)
        return true;
    mFile->FieldReadIntField("NurbVersion", 0);
    KPqxParametricRecords lRecords(*mFile, GetError(), 6);
    lRecords.ReadNurb(*pNurb, true);
    ReadLayers(pNurb);
    ReadGeometryLinks(pNurb);
    ReadShapes(pNurb);
    return lRecords.IsSound();
}

bool KPqxReaderNative6::ReadNurbsSurface(KPqxNurbsSurface *pSurface)
{
    if (!pSurface || !mFile)
        return true;
    mFile->FieldReadIntField("NurbsSurfaceVersion", 0);
    KPqxParametricRecords lRecords(*mFile, GetError(), 6);
    lRecords.ReadNurbsSurface(*pSurface);
    ReadLayers(pSurface);
    ReadGeometryLinks(pSurface);
    ReadShapes(pSurface);
    ReadObjectProperties(pSurface, mFile, true);
    return lRecords.IsSound();
}

bool KPqxReaderNative6::ReadPatch(KPqxPatch *pPatch)
{
    if (!pPatch || !mFile)
        return true;
    mFile->FieldReadIntField("PatchVersion", 100);
    KPqxParametricRecords lRecords(*mFile, GetError(), 6);
    lRecords.ReadPatch(*pPatch);
    ReadLayers(pPatch);
    ReadGeometryLinks(pPatch);
    ReadShapes(pPatch);
    return lRecords.IsSound();
}

bool KPqxReaderNative6::ReadNurbsCurve(KPqxNurbsCurve *pCurve)
{
    if (!pCurve || !mFile)
        return true;
    mFile->FieldReadIntField("NurbsCurveVersion", 0);
    KPqxParametricRecords lRecords(*mFile, GetError(), 6);
    lRecords.ReadNurbsCurve(*pCurve);
    ReadObjectProperties(pCurve, mFile, true);
    return lRecords.IsSound();
}

bool KPqxReaderNative6::ReadTrimNurbsSurface(KPqxTrimNurbsSurface *pSurface)
{
    if (!pSurface || !mFile)
        return false;
    mFile->FieldReadIntField("TrimmedNurbVersion", 0);
    const bool lHadFlag = KPqxParametricRecords(*mFile, GetError(), 6).ReadTrimFlipNormals(*pSurface);
    ReadLayers(pSurface);
    return lHadFlag;
}

bool KPqxReaderNative6::ReadBoundary(KPqxBoundary *pBoundary)
{
    if (!pBoundary || !mFile)
        return true;
    mFile->FieldReadIntField("BoundaryVersion", 0);
    ReadObjectProperties(pBoundary, mFile, true);
    return true;
}

int KPqxReaderNative6::PatchTypeFromName(const char *pName)
{
    return KPqxParametricRecords::PatchTypeFromName(pName);
}

} // namespace pqxsdk_2012_0
