#pragma once
/// \file KPqxFormatOptions.h
/// The options fillers of the built-in formats: each adds one format's option group, with its
/// options and their defaults, below the import or export branch of an I/O settings tree. A
/// filler adds nothing when the branch its group hangs from is missing; the PQX fillers and the
/// motion base add nothing when their group already exists, so they may run once per format
/// they serve. None of them uses the registry entry it is given.

namespace pqxsdk_2012_0 {

class KPqxIOSettings;

void PqxImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void PqxExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void DxfImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void DxfExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void ObjImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void ObjExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void Q3dsImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void Q3dsExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
/// The COLLADA reader has no options of its own.
void ColladaImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
/// Its group is hidden once its options are in.
void ColladaExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);

/// The group every motion-capture format shares; the export frame rate defaults to that of the
/// global time mode when the group is made.
void MotionBaseImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void MotionBaseExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
/// The motion formats' own groups, each after the motion base of its direction. C3D, AOA and
/// MCD have no group of their own: their fillers are the motion base's.
void BvhImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void BvhExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void HtrImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void HtrExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void TrcImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void TrcExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void AsfImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void AsfExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void AmcImportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);
void AmcExportOptionsFiller(KPqxIOSettings &pSettings, const void *pEntry);

} // namespace pqxsdk_2012_0
