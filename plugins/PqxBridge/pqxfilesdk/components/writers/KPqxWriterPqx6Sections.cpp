// The version-6 writer's sections and object writers that write nothing yet.
#include "writers/KPqxWriterPqx6.h"

namespace pqxsdk_2012_0 {

void KPqxWriterPqx6::FlattenDocuments(KPqxDocument *, std::vector<MovedObject> &, bool) {}

void KPqxWriterPqx6::RestoreDocuments(KPqxDocument *, std::vector<MovedObject> &) {}

bool KPqxWriterPqx6::WriteDocumentDescription(KPqxDocument *)
{
    return !CheckFileError();
}

bool KPqxWriterPqx6::WriteDocumentReferences(KPqxDocument *)
{
    return true;
}

bool KPqxWriterPqx6::WriteConnections(KPqxDocument *)
{
    return true;
}

bool KPqxWriterPqx6::WriteTakes(KPqxDocument *)
{
    return true;
}

void KPqxWriterPqx6::WriteAmbientFogShadows(KPqxScene &) {}

void KPqxWriterPqx6::WriteTimeSettings(KPqxScene &) {}

void KPqxWriterPqx6::WriteRendererSettings(KPqxScene &) {}

void KPqxWriterPqx6::WriteSummary(KPqxScene &, int) {}

void KPqxWriterPqx6::WriteObjectList(EObjectList, KPqxDocument *) {}

} // namespace pqxsdk_2012_0
