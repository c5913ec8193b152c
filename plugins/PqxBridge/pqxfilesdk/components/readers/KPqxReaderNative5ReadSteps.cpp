// The version-5 reader's section steps that read nothing of their own: the read calls each in
// its place and goes on as if the section were absent.
#include "readers/KPqxReaderNative5.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ResolveLegacyLinks(KPqxNode *)
{
    return true;
}

bool KPqxReaderNative5::ReadCamera(KPqxCamera *)
{
    return true;
}

void KPqxReaderNative5::ReadGobos(KPqxScene *)
{
}

void KPqxReaderNative5::ReadCharacterSection(KPqxScene *)
{
}

bool KPqxReaderNative5::ReadLegacyMeshBlocks(KPqxMesh *, int)
{
    return true;
}

} // namespace pqxsdk_2012_0
