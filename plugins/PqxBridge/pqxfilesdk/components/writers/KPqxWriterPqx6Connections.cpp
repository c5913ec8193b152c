// The version-6 writer's connections section: one "Connect" record per link between the written
// objects and properties, naming objects by their prefixed names and properties by their
// hierarchical names, then the memberships of the objects moved in from nested documents.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxConnectedProperties.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <initializer_list>

namespace pqxsdk_2012_0 {

namespace {

/// The option under the writer's path; true when there are no settings or no such option.
bool Pqx6ConnectionOption(const KPqxIOSettings *pSettings, const char *pName)
{
    return !pSettings || pSettings->GetBoolProp(KPqxPqx7Option(pName).BufferConst(), true);
}

/// Names a scene's root node "Scene" for the time the records are written, and gives it its
/// own name back when restored or left, also by an error or an exception.
class Pqx6RootNameScope
{
public:
    explicit Pqx6RootNameScope(KPqxNode *pRoot) : mRoot(pRoot)
    {
        if (!mRoot)
            return;
        mName = mRoot->GetNameString();
        mRoot->SetName("Scene");
    }
    ~Pqx6RootNameScope() { Restore(); }
    Pqx6RootNameScope(const Pqx6RootNameScope &) = delete;
    Pqx6RootNameScope &operator=(const Pqx6RootNameScope &) = delete;

    void Restore()
    {
        if (mRoot)
            mRoot->SetName(mName.BufferConst());
        mRoot = nullptr;
    }

private:
    KPqxNode *mRoot;
    KString mName;
};

/// One "Connect" record: the kind, then the names of its ends.
void Pqx6WriteConnect(KPqxFile &pFile, const char *pKind, std::initializer_list<KString> pNames)
{
    pFile.FieldWriteBegin("Connect");
    pFile.FieldWriteString(pKind);
    for (const KString &lName : pNames)
        pFile.FieldWriteString(lName);
    pFile.FieldWriteEnd();
}

bool Pqx6Hidden(const KPqxObject *pObject)
{
    return pObject && pObject->GetObjectFlags(1);
}

} // namespace

bool KPqxWriterPqx6::IsWrittenInsideNode(const KPqxNodeAttribute *pAttribute)
{
    if (!IsInlineAttribute(pAttribute))
        return false;
    const KPqxNode *lNode = pAttribute->GetNode();
    const KPqxNodeAttribute *lDefault = lNode ? lNode->GetNodeAttribute() : nullptr;
    return !lDefault || lDefault->GetAttributeType() != KPqxNodeAttribute::eSubdiv;
}

bool KPqxWriterPqx6::WriteConnections(KPqxDocument *pDocument)
{
    if (!pDocument || !mFile)
        return true;
    KPqxFile &lFile = *mFile;
    WriteSectionBanner(" Object connections");
    lFile.FieldWriteBegin("Connections");
    lFile.FieldWriteBlockBegin();
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    Pqx6RootNameScope lRootName(lScene ? lScene->GetRootNode() : nullptr);
    // A file that stopped taking what is written ends the records; the body reports it.
    const auto lFailed = [&] { return lFile.GetLastErrorID() != -1; };
    KPqxArray<KPqxObject *> lMembers;
    KPqxSourceObjectsOfClass(*pDocument, KPqxObject::ClassId, lMembers);
    for (int i = 0; i < lMembers.GetCount() && !lFailed(); ++i) {
        KPqxPrefetchAhead(lMembers, i);
        KPqxObject *lObject = lMembers[i];
        if (lObject && !lObject->Is(KPqxControlSetPlug::ClassId) && !lObject->Is(KPqxConstraint::ClassId))
            WriteObjectConnections(pDocument, lObject);
    }
    const bool lCharacters = Pqx6ConnectionOption(mIOSettings, "Character");
    const bool lConstraints = Pqx6ConnectionOption(mIOSettings, "Constraint");
    if (lScene && lCharacters)
        for (int i = 0; i < lScene->GetControlSetPlugCount() && !lFailed(); ++i)
            WriteObjectConnections(pDocument, lScene->GetControlSetPlug(i));
    if (lScene && (lCharacters || lConstraints)) {
        const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxConstraint::ClassId);
        for (int i = 0; i < lCount && !lFailed(); ++i) {
            auto *lConstraint =
                static_cast<KPqxConstraint *>(pDocument->RootProperty.GetSrcObjectOfClass(KPqxConstraint::ClassId, i));
            const bool lCharacter = lConstraint && lConstraint->GetConstraintType() == KPqxConstraint::eCharacter;
            if (lCharacter ? lCharacters : lConstraints)
                WriteObjectConnections(pDocument, lConstraint);
        }
    }
    lRootName.Restore();
    if (mMovedObjects)
        for (const MovedObject &lMoved : *mMovedObjects) {
            if (lFailed())
                break;
            ConnectObjectToDocument(pDocument, lMoved.mObject, lMoved.mHome);
        }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

void KPqxWriterPqx6::WriteObjectConnections(KPqxDocument *pDocument, KPqxObject *pObject)
{
    if (!pObject || Pqx6Hidden(pObject))
        return;
    const KPqxProperty &lRoot = pObject->RootProperty;
    // Writing records changes no membership: the sources are looked up once.
    KPqxArray<KPqxObject *> lSources;
    KPqxSourceObjectsOfClass(*pObject, KPqxObject::ClassId, lSources);
    for (int i = 0; i < lSources.GetCount(); ++i) {
        KPqxObject *lSource = lSources[i];
        if (lSource && !Pqx6Hidden(lSource) && lSource->GetDocument() == pDocument)
            ConnectObjectToObject(pDocument, lSource, pObject);
    }
    // Only properties the object's page holds itself can have sources; the root's are the
    // object's own and are done above and below.
    ForEachConnectedProperty(pObject, [&](const KPqxProperty &pProperty) {
        if (pProperty.GetHandle() == lRoot.GetHandle())
            return;
        for (int i = 0; i < pProperty.GetSrcPropertyCount(); ++i) {
            const KPqxProperty lSource = pProperty.GetSrcProperty(i);
            if (!Pqx6Hidden(lSource.GetPqxObject()))
                ConnectPropertyToProperty(pDocument, lSource, pProperty);
        }
        for (int i = 0; i < pProperty.GetSrcObjectCount(); ++i) {
            KPqxObject *lSource = pProperty.GetSrcObject(i);
            if (!Pqx6Hidden(lSource))
                ConnectObjectToProperty(pDocument, lSource, pProperty);
        }
    });
    for (int i = 0; i < lRoot.GetSrcPropertyCount(); ++i) {
        const KPqxProperty lSource = lRoot.GetSrcProperty(i);
        if (!Pqx6Hidden(lSource.GetPqxObject()))
            ConnectPropertyToObject(pDocument, lSource, pObject);
    }
}

bool KPqxWriterPqx6::ConnectObjectToObject(KPqxDocument *, KPqxObject *pSource, KPqxObject *pDestination)
{
    if (!pSource || !pDestination || pSource == pDestination)
        return false;
    // An attribute written inside its node's block needs no link to that node; without the
    // models no attribute is written on its own, and none is linked either.
    auto *lAttribute = KPqxCast<KPqxNodeAttribute>(pSource);
    if (lAttribute && pDestination->Is(KPqxNode::ClassId)) {
        const KPqxNode *lNode = lAttribute->GetNode();
        if (lNode && !lNode->GetSubdiv() &&
            (!Pqx6ConnectionOption(mIOSettings, "Model") || !IsSeparateAttribute(lAttribute)))
            return true;
    }
    if (auto *lInside = KPqxCast<KPqxNodeAttribute>(pDestination); lInside && IsWrittenInsideNode(lInside))
        pDestination = lInside->GetNode();
    Pqx6WriteConnect(*mFile, "OO", {pSource->GetNameWithPrefix(), pDestination->GetNameWithPrefix()});
    return true;
}

bool KPqxWriterPqx6::ConnectObjectToProperty(KPqxDocument *pDocument, KPqxObject *pSource,
                                             const KPqxProperty &pDestination)
{
    KPqxObject *lOwner = pDestination.GetPqxObject();
    if (!pSource || !pDestination.IsValid() || !lOwner)
        return false;
    Pqx6WriteConnect(*mFile, pSource == pDocument ? "EP" : "OP",
                     {pSource->GetNameWithPrefix(), lOwner->GetNameWithPrefix(), pDestination.GetHierarchicalName()});
    return true;
}

bool KPqxWriterPqx6::ConnectPropertyToObject(KPqxDocument *, const KPqxProperty &pSource, KPqxObject *pDestination)
{
    KPqxObject *lOwner = pSource.GetPqxObject();
    if (!pSource.IsValid() || !lOwner || !pDestination)
        return false;
    if (auto *lAttribute = KPqxCast<KPqxNodeAttribute>(pDestination))
        pDestination = lAttribute->GetNode();
    if (!pDestination)
        return false;
    Pqx6WriteConnect(*mFile, "PO",
                     {lOwner->GetNameWithPrefix(), pSource.GetHierarchicalName(), pDestination->GetNameWithPrefix()});
    return true;
}

bool KPqxWriterPqx6::ConnectPropertyToProperty(KPqxDocument *, const KPqxProperty &pSource,
                                               const KPqxProperty &pDestination)
{
    KPqxObject *lSourceOwner = pSource.GetPqxObject();
    KPqxObject *lDestinationOwner = pDestination.GetPqxObject();
    if (!pSource.IsValid() || !pDestination.IsValid() || !lSourceOwner || !lDestinationOwner)
        return false;
    Pqx6WriteConnect(*mFile, "PP",
                     {lSourceOwner->GetNameWithPrefix(), pSource.GetHierarchicalName(),
                      lDestinationOwner->GetNameWithPrefix(), pDestination.GetHierarchicalName()});
    return true;
}

bool KPqxWriterPqx6::ConnectObjectToDocument(KPqxDocument *pDocument, KPqxObject *pObject,
                                             KPqxDocument *pObjectDocument)
{
    if (pObjectDocument == pDocument)
        return true;
    if (!pDocument || !pObject || !pObjectDocument)
        return false;
    Pqx6WriteConnect(*mFile, "OD", {pObject->GetNameWithPrefix(), pObjectDocument->GetNameWithPrefix()});
    return true;
}

} // namespace pqxsdk_2012_0
