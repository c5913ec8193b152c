// The version-6 reader's section steps that read nothing yet: the read calls each in its place
// and goes on as if the section were absent.
#include "readers/KPqxReaderNative6.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative6::ReadCameraSwitcher(KPqxScene *)
{
}

void KPqxReaderNative6::MoveProducerCameras(KPqxScene *)
{
}

void KPqxReaderNative6::ReadVersion5Settings(KPqxScene *)
{
}

} // namespace pqxsdk_2012_0
