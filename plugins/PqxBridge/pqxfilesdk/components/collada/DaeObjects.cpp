/*
 * Gives imported objects their name and id, and maps input semantics to layer element kinds
 * through a fixed table. The two functions share no state, and the table is read-only.
 */
#include "collada/DaeObjects.h"

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxLayerElement.h"

namespace pqxsdk_2012_0 {

namespace {

struct DaeSemanticKind
{
    const char *mSemantic;
    DaeLayerElementKind mKind;
};

const DaeSemanticKind cDaeSemanticKinds[] = {
    {"NORMAL", {KPqxLayerElement::eNORMAL, 3}},
    {"COLOR", {KPqxLayerElement::eVERTEX_COLOR, 3}},
    {"UV", {KPqxLayerElement::eUV, 2}},
    {"TEXCOORD", {KPqxLayerElement::eUV, 2}},
    {"TEXTANGENT", {KPqxLayerElement::eTANGENT, 3}},
    {"TEXBINORMAL", {KPqxLayerElement::eBINORMAL, 3}},
};

} // namespace

void DaeSetObjectNameAndId(KPqxObject *pObject, const KString &pName, const KString &pId)
{
    if (!pObject)
        return;
    // The name is set before the id is checked, so an object without an id is still named. If both
    // are empty, the name is empty.
    pObject->SetName(pName.IsEmpty() ? pId.BufferConst() : pName.BufferConst());
    if (pId.IsEmpty())
        return;
    KPqxProperty lId = KPqxProperty::CreateOnObject(pObject, DTKString, "COLLADA_ID", "", true);
    // Set receives the string's address, so the type tag must match what the pointer refers to.
    lId.Set(&pId, ePqxString);
}

void DaeSemanticToLayerElement(DaeLayerElementKind &outKind, const KString &pSemantic)
{
    for (const DaeSemanticKind &lEntry : cDaeSemanticKinds) {
        if (pSemantic == lEntry.mSemantic) {
            outKind = lEntry.mKind;
            return;
        }
    }
}

} // namespace pqxsdk_2012_0
