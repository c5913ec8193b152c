// The version-7 reader's section steps that change nothing: the read calls each in its place.
#include "readers/KPqxReaderNative7.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative7::SetCurveNodeKinds(KPqxScene *)
{
}

} // namespace pqxsdk_2012_0
