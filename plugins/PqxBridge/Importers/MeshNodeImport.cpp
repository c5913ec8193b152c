// An imported node holding a mesh as a transformation with its geometry.
#include "MeshNodeImporter.h"

#include "PqxImportData.h"

namespace kalvex {

Node *MeshNodeImporter::Create(pqxsdk_2012_0::KPqxObject *, PqxImportData &)
{
    return nullptr;
}

void MeshNodeImporter::ImportMaterial(pqxsdk_2012_0::KPqxNode &, Geometry &, PqxImportData &) {}

} // namespace kalvex
