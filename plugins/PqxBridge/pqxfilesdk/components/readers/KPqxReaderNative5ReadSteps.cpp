// The version-5 reader's section steps that read nothing of their own: the read calls each in
// its place and goes on as if the section were absent.
#include "readers/KPqxReaderNative5.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ResolveLegacyLinks(KPqxNode *)
{
    return true;
}

void KPqxReaderNative5::ReadCharacterSection(KPqxScene *)
{
}

} // namespace pqxsdk_2012_0
