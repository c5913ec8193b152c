// Version-7 "Model" and "GenericNode" records, and the rotation space of character links.
#include "readers/KPqxReaderNative7.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxModelFields.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::ReadModel(KPqxNode *pNode)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!pNode || !lFile)
        return true;
    KPqxModelFields::ReadVersion(*lFile, *pNode);
    ReadHiddenAndShading(pNode);
    ReadCulling(pNode);
    ReadTargetRotations(pNode);
    ReadObjectProperties(pNode);
    pNode->UpdatePivotsAndLimitsFromProperties();
    KPqxModelFields::ReadMultiLayerAndTake(*lFile, *pNode);
    return true;
}

bool KPqxReaderNative7::ReadHiddenAndShading(KPqxNode *pNode)
{
    KPqxModelFields::ReadHiddenAsPropertyAndShading(*mData->mFile, *pNode);
    return true;
}

bool KPqxReaderNative7::ReadCulling(KPqxNode *pNode)
{
    KPqxModelFields::ReadCulling(*mData->mFile, *pNode);
    return true;
}

bool KPqxReaderNative7::ReadTargetRotations(KPqxNode *pNode)
{
    KPqxModelFields::ReadTargetRotations(*mData->mFile, *pNode);
    return true;
}

void KPqxReaderNative7::ReadRotationSpace(KPqxCharacterLink &pLink)
{
    if (mData && mData->mFile)
        KPqxModelFields::ReadRotationSpace(*mData->mFile, pLink);
}

bool KPqxReaderNative7::ReadGenericNode(KPqxGenericNode *pNode)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!pNode || !lFile)
        return true;
    lFile->FieldReadIntField("Version", 100);
    ReadObjectProperties(pNode);
    return true;
}

} // namespace pqxsdk_2012_0
