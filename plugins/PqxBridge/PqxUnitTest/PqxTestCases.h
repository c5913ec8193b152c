#pragma once
// The seven cases of the translator's self-test, in menu order. Each builds what it needs in an
// SDK manager of its own, checks the result with `PqxTestAssert` and destroys everything it
// made, also while a failed check's error unwinds it.

namespace kalvex::pqxselftest {

void ExporterCase();
void ImportMeshCase();
void ExportMeshCase();
void ExporterOptsCase();
void ExportMaterialCase();
void ExportTextureLayerCase();
void ExportFlattenedTextureLayerCase();

} // namespace kalvex::pqxselftest
