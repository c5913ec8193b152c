// An imported selection set as the application's selection set.
#include "SelectionSetImporter.h"

#include "PqxImportData.h"

namespace kalvex {

Node *SelectionSetImporter::Create(pqxsdk_2012_0::KPqxObject *, PqxImportData &)
{
    return nullptr;
}

void SelectionSetImporter::AddWholeMesh(Mesh &, SelectionSet &) {}

void SelectionSetImporter::BuildFaceRanges(const pqxsdk_2012_0::KPqxMesh &, Store<IndexRange> &) {}

} // namespace kalvex
