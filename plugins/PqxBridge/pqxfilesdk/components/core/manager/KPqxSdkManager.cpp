// The manager's life, the process-wide class set and state, and object creation and lists.
#include "core/manager/KPqxSdkManager.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxLibrary.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "core/objects/KPqxObject.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxVideo.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxEvents.h"
#include "system/KPqxPooledName.h"

#include <cstring>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

/// Class names in byte-wise unsigned order.
struct KPqxClassIdCompareByName
{
    static int Order(const char *a, const char *b) { return std::strcmp(a ? a : "", b ? b : ""); }
    int operator()(const KPqxClassId &a, const KPqxClassId &b) const
    {
        return Order(a.GetInfo()->mName.BufferConst(), b.GetInfo()->mName.BufferConst());
    }
    int operator()(const KPqxClassId &a, const char *b) const { return Order(a.GetInfo()->mName.BufferConst(), b); }
};
using KPqxClassSet = KPqxRedBlackTree<KPqxClassId, KPqxClassIdCompareByName>;

int s_iManagerCount = 0;
KPqxSdkManager *s_pDefaultManager = nullptr;
KPqxClassSet *s_pClassSet = nullptr;

/// The static ids the built-in registration writes, emptied at the teardown so that no id
/// keeps naming a record that is gone.
KPqxClassId *const s_aBuiltInIds[] = {
    &KPqxObject::ClassId,     &KPqxCollection::ClassId,   &KPqxDocument::ClassId,      &KPqxScene::ClassId,
    &KPqxLibrary::ClassId,    &KPqxAnimStack::ClassId,    &KPqxAnimLayer::ClassId,     &KPqxNode::ClassId,
    &KPqxVideo::ClassId,      &KPqxNodeAttribute::ClassId, &KPqxImplementation::ClassId, &KPqxTexture::ClassId,
    &KPqxFileTexture::ClassId};

void DestroyClassSet()
{
    if (!s_pClassSet)
        return;
    // Class by class in name order.
    while (const auto *lFirst = s_pClassSet->Minimum()) {
        KPqxClassId lClass = lFirst->GetValue();
        s_pClassSet->Remove(lClass);
        lClass.Destroy();
    }
    KPqxDelete(s_pClassSet);
    s_pClassSet = nullptr;
    for (KPqxClassId *lId : s_aBuiltInIds)
        *lId = KPqxClassId();
}

} // namespace

KPqxSdkManager *KPqxSdkManager::Create()
{
    return KPqxNew<KPqxSdkManager>();
}

void KPqxSdkManager::Destroy()
{
    KPqxDelete(this);
}

KPqxSdkManager *KPqxSdkManager::GetDefaultManager()
{
    return s_pDefaultManager;
}

KPqxSdkManager::KPqxSdkManager()
{
    const bool lFirst = s_iManagerCount == 0;
    if (lFirst) {
        KPqxStringPoolCreate();
        s_pDefaultManager = this;
        s_pClassSet = KPqxNew<KPqxClassSet>();
        RegisterClasses();
        KPqxDataType::RegisterBuiltIns();
    }
    ++s_iManagerCount;
}

KPqxSdkManager::~KPqxSdkManager()
{
    while (mObjects.GetCount() > 0)
        mObjects.GetAt(0)->Destroy(false, false);
    if (s_iManagerCount == 1) {
        KPqxDataType::DestroyAll();
        KPqxCriteriaCacheClear();
        DestroyClassSet();
    }
    KPqxDelete(mMessageSink);
    if (s_iManagerCount == 1) {
        s_pDefaultManager = nullptr;
        KPqxStringPoolDestroy();
    }
    --s_iManagerCount;
}

// ----- classes -----

KPqxClassId KPqxSdkManager::RegisterClass(const char *pName, const KPqxClassId &pParent, KPqxObjectAllocator pAllocator,
                                          const char *pFileTypeName, const char *pFileSubTypeName)
{
    const KPqxClassId lClass = KPqxClassIdDefine(pName, pParent, pAllocator, pFileTypeName, pFileSubTypeName);
    if (lClass.IsValid() && s_pClassSet)
        s_pClassSet->Insert(lClass);
    return lClass;
}

KPqxClassId KPqxSdkManager::FindClass(const char *pName) const
{
    const auto *lRecord = s_pClassSet && pName ? s_pClassSet->Find(pName) : nullptr;
    return lRecord ? lRecord->GetValue() : KPqxClassId();
}

int KPqxSdkManager::GetRegisteredClassCount() const
{
    return s_pClassSet ? s_pClassSet->GetCount() : 0;
}

void KPqxSdkManager::RegisterClasses()
{
    struct Row
    {
        KPqxClassId *mId;
        const char *mName;
        const KPqxClassId *mParent;
        KPqxObjectAllocator mAllocator;
        const char *mFileTypeName;
        const char *mFileSubTypeName;
        const char *mPrefix;
    };
    // In the order of the full registration table, which the classes still to come fill in.
    const Row lRows[] = {
        {&KPqxObject::ClassId, "KPqxObject", nullptr, &KPqxObject::Allocate, "Object", "", nullptr},
        {&KPqxCollection::ClassId, "KPqxCollection", &KPqxObject::ClassId, &KPqxCollection::Allocate, "Collection",
         nullptr, "Collection::"},
        {&KPqxDocument::ClassId, "KPqxDocument", &KPqxCollection::ClassId, &KPqxDocument::Allocate, "Document",
         nullptr, "Document::"},
        {&KPqxScene::ClassId, "KPqxScene", &KPqxDocument::ClassId, &KPqxScene::Allocate, "Scene", nullptr, "Scene::"},
        {&KPqxLibrary::ClassId, "KPqxLibrary", &KPqxDocument::ClassId, &KPqxLibrary::Allocate, nullptr, nullptr,
         nullptr},
        {&KPqxAnimStack::ClassId, "KPqxAnimStack", &KPqxCollection::ClassId, &KPqxAnimStack::Allocate,
         "AnimationStack", nullptr, "AnimStack::"},
        {&KPqxAnimLayer::ClassId, "KPqxAnimLayer", &KPqxCollection::ClassId, &KPqxAnimLayer::Allocate,
         "AnimationLayer", nullptr, "AnimLayer::"},
        {&KPqxNode::ClassId, "KPqxNode", &KPqxObject::ClassId, &KPqxNode::Allocate, "Model", nullptr, "Model::"},
        {&KPqxVideo::ClassId, "KPqxVideo", &KPqxObject::ClassId, &KPqxVideo::Allocate, "Video", "Clip", "Video::"},
        {&KPqxNodeAttribute::ClassId, "KPqxNodeAttribute", &KPqxObject::ClassId, &KPqxNodeAttribute::Allocate,
         "NodeAttribute", "NodeAttribute", "NodeAttribute::"},
        {&KPqxImplementation::ClassId, "KPqxImplementation", &KPqxObject::ClassId, &KPqxImplementation::Allocate,
         "Implementation", nullptr, "Implementation::"},
        {&KPqxTexture::ClassId, "KPqxTexture", &KPqxObject::ClassId, &KPqxTexture::Allocate, nullptr, nullptr,
         nullptr},
        {&KPqxFileTexture::ClassId, "KPqxFileTexture", &KPqxTexture::ClassId, &KPqxFileTexture::Allocate, "Texture",
         nullptr, "Texture::"},
    };
    for (const Row &lRow : lRows) {
        *lRow.mId = RegisterClass(lRow.mName, lRow.mParent ? *lRow.mParent : KPqxClassId(), lRow.mAllocator,
                                  lRow.mFileTypeName, lRow.mFileSubTypeName);
        if (lRow.mPrefix)
            lRow.mId->SetObjectNamePrefix(lRow.mPrefix);
    }
}

// ----- objects -----

KPqxObject *KPqxSdkManager::CreateObject(const KPqxClassId &pClassId, const char *pName, KPqxObject *pContainer,
                                         const KPqxObject *pCloneFrom)
{
    KPqxObject *lObject = pClassId.Create(this, pName, pCloneFrom);
    if (!lObject)
        return nullptr;
    if (!lObject->Is(KPqxObject::ClassId)) {
        lObject->Destroy();
        return nullptr;
    }
    lObject->SetRuntimeClassId(pCloneFrom ? pCloneFrom->GetRuntimeClassId() : pClassId);
    RegisterObject(lObject);
    if (pContainer)
        pContainer->RootProperty.ConnectSrcObject(lObject, 0);
    return lObject;
}

KPqxObject *KPqxSdkManager::CreateObject(KPqxObject *pContainer, const KPqxClassId &pClassId, const char *pName)
{
    return CreateObject(pClassId, pName, pContainer, nullptr);
}

template <typename Apply>
void KPqxSdkManager::ForEachList(KPqxObject *pObject, Apply pApply)
{
    pApply(mObjects);
    // Each test made on its own: a scene is in the documents and in the scenes.
    const KPqxClassId *const lClasses[] = {&KPqxNode::ClassId, &KPqxTexture::ClassId, &KPqxDocument::ClassId,
                                           &KPqxScene::ClassId};
    KPqxArray<KPqxObject *> *const lLists[] = {&mNodes, &mTextures, &mDocuments, &mScenes};
    for (size_t i = 0; i < std::size(lLists); ++i)
        if (pObject->Is(*lClasses[i]))
            pApply(*lLists[i]);
}

void KPqxSdkManager::RegisterObject(KPqxObjectBase *pObject)
{
    if (KPqxObject *lObject = KPqxCast<KPqxObject>(pObject))
        ForEachList(lObject, [lObject](KPqxArray<KPqxObject *> &pList) { pList.Add(lObject); });
}

void KPqxSdkManager::UnregisterObject(KPqxObjectBase *pObject)
{
    if (KPqxObject *lObject = KPqxCast<KPqxObject>(pObject))
        ForEachList(lObject, [lObject](KPqxArray<KPqxObject *> &pList) { pList.RemoveIt(lObject); });
}

bool KPqxSdkManager::CanDestroyWithObject(const KPqxObject *, const KPqxObject *, bool) const
{
    return false;
}

// ----- data types and services -----

KPqxDataType KPqxSdkManager::CreateDataType(const char *pName, EPqxType pType)
{
    return pqxsdk_2012_0::CreateDataType(pName, pType);
}

KPqxDataType KPqxSdkManager::FindDataType(const char *pName) const
{
    return pqxsdk_2012_0::FindDataType(pName);
}

int KPqxSdkManager::GetDataTypeCount() const
{
    return pqxsdk_2012_0::GetDataTypeCount();
}

KPqxDataType KPqxSdkManager::GetDataType(int pIndex) const
{
    return pqxsdk_2012_0::GetDataType(pIndex);
}

KPqxMessageSink *KPqxSdkManager::GetMessageSink()
{
    if (!mMessageSink)
        mMessageSink = KPqxNew<KPqxMessageSink>();
    return mMessageSink;
}

const char *KPqxSdkManager::Localize(const char *pId, const char *pDefault) const
{
    return pDefault ? pDefault : pId;
}

} // namespace pqxsdk_2012_0
