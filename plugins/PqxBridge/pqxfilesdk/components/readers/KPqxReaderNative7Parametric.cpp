// Version-7 parametric "Geometry" records: NURBS objects and surfaces, patches, NURBS curves,
// trimmed surfaces, boundaries and lines, each with its property block.
#include "readers/KPqxReaderNative7.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxParametricReading.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"

namespace pqxsdk_2012_0 {

// A null object or a missing file counts as success, so the caller goes on as if the record held
// nothing to read.
bool KPqxReaderNative7::ReadNurb(KPqxNurb *pNurb)
{
    KPqxFile *lFile = GeometryFile();
    if (!pNurb || !lFile)
        return true;
    // The version decides how the surface is read: 101 passes true to the record reader, while
    // 100, or the fallback 0, passes false.
    const int lVersion = lFile->FieldReadIntField("NurbVersion", 0);
    ReadObjectProperties(pNurb);
    KPqxParametricRecords lRecords(*lFile, GetError(), 7);
    lRecords.ReadNurb(*pNurb, lVersion > 100);
    ReadLayers(pNurb);
    ReadGeometryLinks(pNurb);
    ReadShapes(pNurb);
    // Soundness is asked for last: layers, links and shapes are read even when the surface data
    // turned out unsound, and only the result tells the caller.
    return lRecords.IsSound();
}

bool KPqxReaderNative7::ReadNurbsSurface(KPqxNurbsSurface *pSurface)
{
    KPqxFile *lFile = GeometryFile();
    if (!pSurface || !lFile)
        return true;
    // The version is read but its value is dropped, so it does not change how the surface is read.
    lFile->FieldReadIntField("NurbsSurfaceVersion", 0);
    ReadObjectProperties(pSurface);
    KPqxParametricRecords lRecords(*lFile, GetError(), 7);
    lRecords.ReadNurbsSurface(*pSurface);
    ReadLayers(pSurface);
    ReadGeometryLinks(pSurface);
    ReadShapes(pSurface);
    // This second pass over the properties comes after the surface data, so a value it finds wins
    // over one set earlier in this method.
    ReadObjectProperties(pSurface);
    return lRecords.IsSound();
}

bool KPqxReaderNative7::ReadPatch(KPqxPatch *pPatch)
{
    KPqxFile *lFile = GeometryFile();
    if (!pPatch || !lFile)
        return true;
    lFile->FieldReadIntField("PatchVersion", 100);
    ReadObjectProperties(pPatch);
    KPqxParametricRecords lRecords(*lFile, GetError(), 7);
    lRecords.ReadPatch(*pPatch);
    ReadLayers(pPatch);
    ReadGeometryLinks(pPatch);
    ReadShapes(pPatch);
    return lRecords.IsSound();
}

bool KPqxReaderNative7::ReadNurbsCurve(KPqxNurbsCurve *pCurve)
{
    KPqxFile *lFile = GeometryFile();
    if (!pCurve || !lFile)
        return true;
    lFile->FieldReadIntField("NurbsCurveVersion", 0);
    ReadObjectProperties(pCurve);
    KPqxParametricRecords lRecords(*lFile, GetError(), 7);
    lRecords.ReadNurbsCurve(*pCurve);
    ReadObjectProperties(pCurve);
    return lRecords.IsSound();
}

// Unlike the other readers here, this one returns false for a null surface or a missing file.
// Otherwise its result is that of ReadTrimFlipNormals, not a soundness check.
bool KPqxReaderNative7::ReadTrimNurbsSurface(KPqxTrimNurbsSurface *pSurface)
{
    KPqxFile *lFile = GeometryFile();
    if (!pSurface || !lFile)
        return false;
    lFile->FieldReadIntField("TrimmedNurbVersion", 0);
    ReadObjectProperties(pSurface);
    // The result is held back so that the layers are read whatever it is.
    const bool lHadFlag = KPqxParametricRecords(*lFile, GetError(), 7).ReadTrimFlipNormals(*pSurface);
    ReadLayers(pSurface);
    return lHadFlag;
}

// A boundary record has only its properties read here, with no record reader involved, so the
// result is true in every case.
bool KPqxReaderNative7::ReadBoundary(KPqxBoundary *pBoundary)
{
    KPqxFile *lFile = GeometryFile();
    if (!pBoundary || !lFile)
        return true;
    lFile->FieldReadIntField("BoundaryVersion", 0);
    ReadObjectProperties(pBoundary);
    return true;
}

bool KPqxReaderNative7::ReadLine(KPqxLine *pLine)
{
    KPqxFile *lFile = GeometryFile();
    if (!pLine || !lFile)
        return true;
    lFile->FieldReadIntField("LineVersion", 0);
    KPqxParametricRecords lRecords(*lFile, GetError(), 7);
    // Here the line's own data comes before its properties, the reverse of the order used for
    // surfaces and patches.
    lRecords.ReadLine(*pLine);
    ReadObjectProperties(pLine);
    return lRecords.IsSound();
}

int KPqxReaderNative7::PatchTypeFromName(const char *pName)
{
    return KPqxParametricRecords::PatchTypeFromName(pName);
}

} // namespace pqxsdk_2012_0
