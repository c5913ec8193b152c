// Materials, layered textures, shading implementations, binding tables and operators, and the
// objects read by their version and property block only, from version-7 records.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocument.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxShadingRecords.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxEnvironments.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

// Gives back null when the reader has no data or no open file. Past that check the manager is
// dereferenced, so the reader must hold one by the time materials are read.
KPqxSurfaceMaterial *KPqxReaderNative7::ReadMaterial(const KString &pName, const KString &pShadingModel,
                                                     KPqxSurfaceMaterial *pReference)
{
    // The file is looked up at each call rather than kept, because the reader's current file can
    // be swapped for the length of a call, as GetReadOptions does.
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile)
        return nullptr;
    return KPqxShadingRecords::ReadMaterial(*lFile, *mManager, pName, pShadingModel, pReference,
                                            KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadLayeredTexture(KPqxLayeredTexture *pTexture)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    // Having no file or no texture counts as nothing to read and answers true, where ReadMaterial
    // answers null for a missing file.
    if (!lFile || !pTexture)
        return true;
    return KPqxShadingRecords::ReadLayeredTexture(*lFile, *pTexture, true, KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadImplementation(KPqxImplementation *pImplementation)
{
    // The file may be null here: the helper takes it as a pointer and its answer is passed on
    // unchanged.
    return KPqxShadingRecords::ReadVersionAndGenericPart(mData ? mData->mFile : nullptr, pImplementation, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadBindingTable(KPqxBindingTable *pTable)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    // The result is settled here, before the entries are read, so it tells only how the version
    // and property part went.
    const bool lResult =
        KPqxShadingRecords::ReadVersionAndGenericPart(lFile, pTable, 100, KPqxShadingRecords::GenericPartOf(*this));
    // The helper above takes pointers, but the entry reader takes references, so both must be
    // checked before they are dereferenced. The entries are read even when the first step answered
    // false.
    if (lFile && pTable) {
        KPqxShadingRecords::ReadBindingEntries(*lFile, *pTable);
    }
    return lResult;
}

bool KPqxReaderNative7::ReadBindingOperator(KPqxBindingOperator *pOperator)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    // Same two steps as for a binding table: version and properties first, then the entries, with
    // the answer taken from the first step alone.
    const bool lResult =
        KPqxShadingRecords::ReadVersionAndGenericPart(lFile, pOperator, 100, KPqxShadingRecords::GenericPartOf(*this));
    if (lFile && pOperator)
        KPqxShadingRecords::ReadBindingEntries(*lFile, *pOperator);
    return lResult;
}

bool KPqxReaderNative7::ReadExposureControl(KPqxExposureControl *pControl)
{
    return KPqxShadingRecords::ReadVersionAndGenericPart(mData ? mData->mFile : nullptr, pControl, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadCollection(KPqxCollection *pCollection)
{
    return KPqxShadingRecords::ReadVersionAndGenericPart(mData ? mData->mFile : nullptr, pCollection, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadDocument(KPqxDocument *pDocument)
{
    return KPqxShadingRecords::ReadVersionAndGenericPart(mData ? mData->mFile : nullptr, pDocument, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative7::ReadGlobalSettings(KPqxGlobalSettings *pSettings)
{
    // The helper's answer is dropped on purpose of the return below: callers get true whatever the
    // record held. The number passed is 1000 here, against 100 for the other objects of this kind.
    KPqxShadingRecords::ReadVersionAndGenericPart(mData ? mData->mFile : nullptr, pSettings, 1000,
                                                  KPqxShadingRecords::GenericPartOf(*this));
    return true;
}

} // namespace pqxsdk_2012_0
