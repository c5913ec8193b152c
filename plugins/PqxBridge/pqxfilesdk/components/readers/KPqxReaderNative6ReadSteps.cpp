// The version-6 reader's section steps that read nothing yet: the read calls each in its place
// and goes on as if the section were absent.
#include "readers/KPqxReaderNative6.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadReferences(KPqxDocument *, KPqxDocumentReferenceMap &)
{
    return true;
}

void KPqxReaderNative6::ReadCameraSwitcher(KPqxScene *)
{
}

void KPqxReaderNative6::MoveProducerCameras(KPqxScene *)
{
}

void KPqxReaderNative6::ReadVersion5Settings(KPqxScene *)
{
}

bool KPqxReaderNative6::ReadTakes(KPqxDocument *)
{
    return true;
}

} // namespace pqxsdk_2012_0
