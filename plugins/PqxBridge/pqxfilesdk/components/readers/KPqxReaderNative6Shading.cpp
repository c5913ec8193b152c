// Materials, layered textures, shading implementations, binding tables and operators, and the
// objects read by their version and property block only, from version-6 records.
#include "readers/KPqxReaderNative6.h"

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

KPqxSurfaceMaterial *KPqxReaderNative6::ReadMaterial(const KString &pName, const KString &pShadingModel,
                                                     KPqxSurfaceMaterial *pReference)
{
    KPqxFile *lFile = mFile;
    if (!lFile)
        return nullptr;
    return KPqxShadingRecords::ReadMaterial(*lFile, *mManager, pName, pShadingModel, pReference,
                                            KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadLayeredTexture(KPqxLayeredTexture *pTexture)
{
    KPqxFile *lFile = mFile;
    if (!lFile || !pTexture)
        return true;
    return KPqxShadingRecords::ReadLayeredTexture(*lFile, *pTexture, false, KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadImplementation(KPqxImplementation *pImplementation)
{
    return KPqxShadingRecords::ReadVersionAndGenericPart(mFile, pImplementation, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadBindingTable(KPqxBindingTable *pTable)
{
    KPqxFile *lFile = mFile;
    const bool lResult =
        KPqxShadingRecords::ReadVersionAndGenericPart(lFile, pTable, 100, KPqxShadingRecords::GenericPartOf(*this));
    if (lFile && pTable) {
        KPqxShadingRecords::ReadBindingEntries(*lFile, *pTable);
        KPqxShadingRecords::ReadBindingTableFiles(*lFile, mIOSettings, *pTable);
    }
    return lResult;
}

bool KPqxReaderNative6::ReadBindingOperator(KPqxBindingOperator *pOperator)
{
    KPqxFile *lFile = mFile;
    const bool lResult =
        KPqxShadingRecords::ReadVersionAndGenericPart(lFile, pOperator, 100, KPqxShadingRecords::GenericPartOf(*this));
    if (lFile && pOperator)
        KPqxShadingRecords::ReadBindingEntries(*lFile, *pOperator);
    return lResult;
}

bool KPqxReaderNative6::ReadExposureControl(KPqxExposureControl *pControl)
{
    return KPqxShadingRecords::ReadVersionAndGenericPart(mFile, pControl, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadCollection(KPqxCollection *pCollection)
{
    return KPqxShadingRecords::ReadVersionAndGenericPart(mFile, pCollection, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadDocument(KPqxDocument *pDocument)
{
    return KPqxShadingRecords::ReadVersionAndGenericPart(mFile, pDocument, 100,
                                                         KPqxShadingRecords::GenericPartOf(*this));
}

bool KPqxReaderNative6::ReadGlobalSettings(KPqxGlobalSettings *pSettings)
{
    KPqxShadingRecords::ReadVersionAndGenericPart(mFile, pSettings, 1000, KPqxShadingRecords::GenericPartOf(*this));
    return true;
}

bool KPqxReaderNative6::ReadGenericNode(KPqxGenericNode *pNode)
{
    KPqxShadingRecords::ReadVersionAndGenericPart(mFile, pNode, 100, KPqxShadingRecords::GenericPartOf(*this));
    return true;
}

} // namespace pqxsdk_2012_0
