// The version-7 reader's section steps that read nothing yet: the read calls each in its place
// and goes on as if the section were absent.
#include "readers/KPqxReaderNative7.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative7::SetCurveNodeKinds(KPqxScene *)
{
}

} // namespace pqxsdk_2012_0
