// The version-6 writer's sections and object writers that write nothing yet.
#include "writers/KPqxWriterPqx6.h"

namespace pqxsdk_2012_0 {

bool KPqxWriterPqx6::WriteConnections(KPqxDocument *)
{
    return true;
}

bool KPqxWriterPqx6::WriteTakes(KPqxDocument *)
{
    return true;
}

void KPqxWriterPqx6::WriteSummary(KPqxScene &, int) {}

void KPqxWriterPqx6::WriteObjectList(EObjectList, KPqxDocument *) {}

} // namespace pqxsdk_2012_0
