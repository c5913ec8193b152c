// The version-6 reader's section steps that read nothing yet: the read calls each in its place
// and goes on as if the section were absent.
#include "readers/KPqxReaderNative6.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative6::ResolveMediaFileNames()
{
}

void KPqxReaderNative6::RemapCameraSwitcherIndices(KPqxScene *)
{
}

void KPqxReaderNative6::RebuildTrimSurfaceRegions(KPqxScene *)
{
}

void KPqxReaderNative6::LinkSubdivLevels(KPqxScene *)
{
}

void KPqxReaderNative6::MoveShapeAnimation(KPqxScene *)
{
}

void KPqxReaderNative6::FixLayeredTextureAlphas(KPqxScene *)
{
}

} // namespace pqxsdk_2012_0
