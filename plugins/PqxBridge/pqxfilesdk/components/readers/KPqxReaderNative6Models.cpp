// Version-6 "Model" records: the version-7 fields, the node attribute with its properties kept
// among the model's, and the rotation space of character links.
#include "readers/KPqxReaderNative6.h"

#include "core/properties/KPqxPropertyHandle.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxNodeAttribute.h"
#include "readers/KPqxModelFields.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadModel(KPqxNode *pNode, const KString &pTypeKeyword, KPqxDocumentReferenceMap *pReferences)
{
    if (!pNode || !mFile)
        return true;
    KPqxModelFields::ReadVersion(*mFile, *pNode);
    ReadHiddenAndShading(pNode);
    ReadCulling(pNode);
    ReadTargetRotations(pNode);
    bool lIncludeAttributeProperties = false;
    ReadModelNodeAttribute(pNode, pTypeKeyword, pReferences, lIncludeAttributeProperties);
    ReadObjectProperties(pNode, mFile, lIncludeAttributeProperties);
    pNode->UpdatePivotsAndLimitsFromProperties();
    KPqxModelFields::ReadMultiLayerAndTake(*mFile, *pNode);
    CopyAttributePropertiesFromNode(pNode);
    if (mFile->IsBinary() && pNode->GetNodeAttribute() &&
        pNode->GetNodeAttribute()->GetAttributeType() == KPqxNodeAttribute::eCameraStereo)
        ReadStereoCameraContent(pNode);
    CorrectProducerCamera(pNode);
    return true;
}

void KPqxReaderNative6::CopyAttributePropertiesFromNode(KPqxNode *pNode)
{
    KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    if (!lAttribute)
        return;
    // Each name is looked up once, through the index of the node's property page.
    const KPqxPropertyHandle &lNodeRoot = pNode->GetRootProperty().GetHandle();
    lNodeRoot.BeginNameIndex();
    for (KPqxProperty lProperty = lAttribute->GetFirstProperty(); lProperty.IsValid();
         lProperty = lAttribute->GetNextProperty(lProperty)) {
        const KString lName = lProperty.GetName();
        const KPqxProperty lStored = pNode->FindPropertyOfType(lName.BufferConst(), lProperty.GetPropertyDataType());
        if (lStored.IsValid())
            lProperty.CopyValue(lStored);
    }
    lNodeRoot.EndNameIndex();
}

void KPqxReaderNative6::ReadStereoCameraContent(KPqxNode *pNode)
{
    ReadStereoPrecompContent(KPqxCast<KPqxCameraStereo>(pNode ? pNode->GetNodeAttribute() : nullptr));
}

bool KPqxReaderNative6::ReadHiddenAndShading(KPqxNode *pNode)
{
    KPqxModelFields::ReadHiddenAsPropertyAndShading(*mFile, *pNode);
    return true;
}

bool KPqxReaderNative6::ReadCulling(KPqxNode *pNode)
{
    KPqxModelFields::ReadCulling(*mFile, *pNode);
    return true;
}

bool KPqxReaderNative6::ReadTargetRotations(KPqxNode *pNode)
{
    KPqxModelFields::ReadTargetRotations(*mFile, *pNode);
    return true;
}

void KPqxReaderNative6::ReadRotationSpace(KPqxCharacterLink &pLink)
{
    if (mFile)
        KPqxModelFields::ReadRotationSpace(*mFile, pLink);
}

} // namespace pqxsdk_2012_0
