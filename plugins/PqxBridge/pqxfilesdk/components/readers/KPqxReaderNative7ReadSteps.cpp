// The version-7 reader's section steps that read nothing yet: the read calls each in its place
// and goes on as if the section were absent.
#include "readers/KPqxReaderNative7.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative7::ResolveMediaFileNames()
{
}

void KPqxReaderNative7::SetCurveNodeKinds(KPqxScene *)
{
}

void KPqxReaderNative7::RemapCameraSwitcherIndices(KPqxScene *)
{
}

void KPqxReaderNative7::RebuildTrimSurfaceRegions(KPqxScene *)
{
}

void KPqxReaderNative7::ExpandShapes(KPqxScene *)
{
}

void KPqxReaderNative7::FixLayeredTextureAlphas(KPqxScene *)
{
}

} // namespace pqxsdk_2012_0
