#pragma once
/// \file KPqxShadingRecords.h
/// The field sequences of material, layered texture and binding records that the version-6
/// and version-7 readers (and, where they agree, the version-5 one) read alike. Each
/// reads from the current block of the file; the record's generic part (its property block
/// and flags) is read through the reader's own routine, handed in.

#include "core/string/KString.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxBindingTable;
class KPqxBindingTableBase;
class KPqxFile;
class KPqxIOSettings;
class KPqxLayeredTexture;
class KPqxObject;
class KPqxSdkManager;
class KPqxSurfaceMaterial;

namespace KPqxShadingRecords {

/// The reader's routine for the generic part of a record.
using GenericPart = std::function<bool(KPqxObject *)>;

/// The reader's property block and flags ("ReadObjectProperties") as the generic part.
template <typename Reader>
GenericPart GenericPartOf(Reader &pReader)
{
    return [&pReader](KPqxObject *pObject) { return pReader.ReadObjectProperties(pObject); };
}

/// "Version" (the default given; not used), then the generic part; its result, or true for
/// no file or object.
bool ReadVersionAndGenericPart(KPqxFile *pFile, KPqxObject *pObject, int pDefaultVersion,
                               const GenericPart &pGenericPart);

/// A field of the older version-5 layout: its first value (prefix stripped) names the object,
/// its block (when it has one) is read by the callable, entered and left here.
void ReadNamedField(KPqxFile &pFile, KPqxObject &pObject, const std::function<void()> &pReadBlock);

/// The class a material record's shading model stands for (compared without regard to case):
/// 2 Phong ("Phong", "Blinn"), 1 Lambert, 0 the plain surface material.
int ShadingClassOf(const KString &pShadingModel);

/// A new material of the record: a clone of the referenced surface material named after the
/// record, else an object of the class registered as "ORVTSurfaceMaterialDefinition", else
/// one of the class of the shading model; the last two get the model as "ShadingModel". Null
/// when the object made is no surface material (it is destroyed) or none could be made.
KPqxSurfaceMaterial *CreateMaterial(KPqxSdkManager &pManager, const KString &pName, const KString &pShadingModel,
                                    KPqxSurfaceMaterial *pReference);
/// "Version", the shading model ("ShadingModel" when none is given, "Phong" by default), the
/// material, "MultiLayer", the generic part, then below version 102 the older colour and
/// factor properties copied into the class properties. Null as `CreateMaterial`.
KPqxSurfaceMaterial *ReadMaterial(KPqxFile &pFile, KPqxSdkManager &pManager, const KString &pName,
                                  const KString &pShadingModel, KPqxSurfaceMaterial *pReference,
                                  const GenericPart &pGenericPart);
/// The older material properties that exist ("Emissive", "Ambient", "Diffuse", "Opacity" for
/// Lambert and Phong; "Specular", "Shininess", "Reflectivity" for Phong) copied into the
/// class properties, each colour's factor 1.
void ConvertOldMaterialProperties(KPqxSurfaceMaterial &pMaterial);

/// "Version", "BlendModes" (one layer a value, a mode outside 0 to 29 stored as 5, alpha 1;
/// no layers without the field), with the switch "Alphas" (each clamped to 0 to 1), then the
/// generic part, whose result is answered.
bool ReadLayeredTexture(KPqxFile &pFile, KPqxLayeredTexture &pTexture, bool pWithAlphas,
                        const GenericPart &pGenericPart);
/// Each "Entry" field in order as a new entry: source, source type, destination, destination
/// type (missing values empty).
void ReadBindingEntries(KPqxFile &pFile, KPqxBindingTableBase &pTable);
/// The "File" blocks of a binding table: each "Content" extracted into the media folder; the
/// names of the files written, joined with "|" in order, become "DescAbsoluteURL" and
/// "DescRelativeURL" (both unchanged when none was written).
void ReadBindingTableFiles(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxBindingTable &pTable);

} // namespace KPqxShadingRecords

} // namespace pqxsdk_2012_0
