// Layer elements: the kinds and their construction, copy assignment, index remapping, user-data
// columns, memory use, owner lists and the content stream with its checks.
#include "fileio/KPqxStream.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_layer_element_test {

using Element = KPqxLayerElement;

/// Bytes written in order and read back from the front; a limit cuts the data short.
class MemoryStream : public KPqxStream
{
public:
    // Appends at the end and reports the full size, so a write through this stream never comes up
    // short.
    size_t Write(const void *pData, size_t pSize) override
    {
        mBytes.append(static_cast<const char *>(pData), pSize);
        return pSize;
    }
    // Copies at most what is left past mRead and returns that size. mRead never passes the end
    // here, so the subtraction cannot wrap. With 8 bytes left, a request for 32 yields 8, which is
    // how the tests below make a reader meet the end of its data.
    size_t Read(void *pData, size_t pSize) const override
    {
        const size_t lLeft = mBytes.size() - mRead;
        const size_t lSize = pSize < lLeft ? pSize : lLeft;
        std::memcpy(pData, mBytes.data() + mRead, lSize);
        mRead += lSize;
        return lSize;
    }
    // Adds one four-byte integer in the machine's own byte order, for streams that a test lays out
    // by hand.
    void Int(int32_t pValue) { Write(&pValue, sizeof(pValue)); }

    std::string mBytes;
    // Mutable because Read() is const yet has to advance. Setting it back to 0 replays the same
    // bytes for another element.
    mutable size_t mRead = 0;
};

// One row of the table that drives the tests over all kinds: how to make the element and what it
// must report straight after creation.
struct Kind
{
    const char *mClass;
    // Wraps the kind's own Create() so that every row yields a plain Element pointer, whatever
    // arguments or return type that function has.
    std::function<Element *(KPqxLayerContainer *)> mCreate;
    const char *mDataType;
    EPqxType mDirectType;
    // The reference mode a new element starts with, before any SetReferenceMode(); in this table
    // only the texture row differs from 0.
    int mReferenceMode;
};

// Makes a user-data element with id 7 and two columns, a float one and a text one. The text column
// is there on purpose: it has a name and a type but gets no array, so both cases are covered.
KPqxLayerElementUserData *MakeUserData(KPqxLayerContainer *pOwner)
{
    KPqxArray<KPqxDataType> lTypes;
    lTypes.Add(DTFloat);
    lTypes.Add(DTKString);
    KPqxArray<const char *> lNames;
    lNames.Add("weight");
    lNames.Add("label");
    return KPqxLayerElementUserData::Create(pOwner, "data", 7, lTypes, lNames);
}

const std::vector<Kind> &Kinds()
{
    // Built on the first call and shared by the tests that loop over it. A row added here also
    // goes through the content round trip, so FillElement() must be able to fill its direct type.
    static const std::vector<Kind> lKinds = {
        {"Normal", [](KPqxLayerContainer *c) { return KPqxLayerElementNormal::Create(c, ""); }, "LayerElementNormal", ePqxDouble4, 0},
        {"Binormal", [](KPqxLayerContainer *c) { return KPqxLayerElementBinormal::Create(c, ""); }, "LayerElementBinormal", ePqxDouble4, 0},
        {"Tangent", [](KPqxLayerContainer *c) { return KPqxLayerElementTangent::Create(c, ""); }, "LayerElementTangent", ePqxDouble4, 0},
        {"Material", [](KPqxLayerContainer *c) { return KPqxLayerElementMaterial::Create(c, ""); }, "LayerElementMaterial", ePqxReference, 0},
        {"PolygonGroup", [](KPqxLayerContainer *c) { return KPqxLayerElementPolygonGroup::Create(c, ""); }, "LayerElementPolygonGroup", ePqxInt, 0},
        {"UV", [](KPqxLayerContainer *c) { return KPqxLayerElementUV::Create(c, ""); }, "LayerElementUV", ePqxDouble2, 0},
        {"VertexColor", [](KPqxLayerContainer *c) { return KPqxLayerElementVertexColor::Create(c, ""); }, "LayerElementVertexColor", ePqxDouble4, 0},
        {"Smoothing", [](KPqxLayerContainer *c) { return KPqxLayerElementSmoothing::Create(c, ""); }, "LayerElementSmoothing", ePqxInt, 0},
        {"Crease", [](KPqxLayerContainer *c) { return KPqxLayerElementCrease::Create(c, ""); }, "LayerElementCrease", ePqxDouble, 0},
        {"Hole", [](KPqxLayerContainer *c) { return KPqxLayerElementHole::Create(c, ""); }, "LayerElementHole", ePqxBool, 0},
        {"UserData", [](KPqxLayerContainer *c) { return MakeUserData(c); }, "LayerElementUserData", ePqxReference, 0},
        {"Visibility", [](KPqxLayerContainer *c) { return KPqxLayerElementVisibility::Create(c, ""); }, "LayerElementVisibility", ePqxBool, 0},
        {"Texture", [](KPqxLayerContainer *c) { return KPqxLayerElementTexture::Create(c, ""); }, "LayerElementTexture", ePqxReference, 2},
    };
    return lKinds;
}

class PqxLayerElement : public ManagedObjects
{
protected:
    PqxLayerElement()
        : mMesh(KPqxMesh::Create(mManager, "mesh"))
    {
    }
    // Takes a snapshot of the mesh's element list in list order. Only the pointers are copied, so
    // call it again after each change, and do not follow pointers from an old snapshot once
    // elements were destroyed.
    std::vector<Element *> Listed() const
    {
        std::vector<Element *> lElements;
        for (int i = 0; i < mMesh->GetElementCount(); ++i)
            lElements.push_back(mMesh->GetElement(i));
        return lElements;
    }

    KPqxMesh *mMesh;
};

TEST_F(PqxLayerElement, EveryKindStartsEmptyWithItsDataType)
{
    for (const Kind &lKind : Kinds()) {
        SCOPED_TRACE(lKind.mClass);
        Element *lElement = lKind.mCreate(mMesh);
        ASSERT_NE(lElement, nullptr);
        EXPECT_STREQ(lElement->GetDataType().GetName().BufferConst(), lKind.mDataType);
        EXPECT_EQ(lElement->GetDirectArray().GetValueType(), lKind.mDirectType);
        EXPECT_EQ(lElement->GetReferenceMode(), lKind.mReferenceMode);
        EXPECT_EQ(lElement->GetMappingMode(), Element::eNO_MAPPING);
        // User data is left out because MakeUserData() gives it the name "data" and two columns,
        // so neither its name nor its direct array starts empty.
        if (std::string(lKind.mClass) != "UserData") {
            EXPECT_TRUE(lElement->GetName().IsEmpty());
            EXPECT_EQ(lElement->GetDirectArray().GetCount(), 0);
        }
        EXPECT_EQ(lElement->GetIndexArray().GetValueType(), ePqxInt);
        EXPECT_EQ(lElement->GetIndexArray().GetCount(), 0);
        EXPECT_EQ(lElement->GetOwner(), mMesh);
        // A new element is attached to its owner by Create() itself, at the end of the list. The
        // elements of earlier rows stay on the mesh, which is why the count after the loop equals
        // the number of rows.
        EXPECT_EQ(Listed().back(), lElement);
    }
    EXPECT_EQ(mMesh->GetElementCount(), int(Kinds().size()));

    auto *lTexture = KPqxLayerElementTexture::Create(mMesh, "t");
    EXPECT_EQ(lTexture->GetBlendMode(), 0);
    EXPECT_EQ(lTexture->GetAlpha(), 1.0);
    EXPECT_STREQ(lTexture->GetName().BufferConst(), "t");

    auto *lMaterial = KPqxLayerElementMaterial::Create(mMesh, "m");
    // A material element's direct array does not hold its items in ordinary storage: it is linked
    // to the owning container, here with node index 0. The cast gives null if the storage is of
    // another class.
    auto *lLinked = dynamic_cast<KPqxLayerElementArrayLinkedStorage *>(lMaterial->GetDirectArray().GetStorage());
    ASSERT_NE(lLinked, nullptr);
    EXPECT_EQ(lLinked->GetOwner(), mMesh);
    EXPECT_EQ(lLinked->GetNodeIndex(), 0);
}

/// A smoothing element that counts its array allocations.
class CountingSmoothing : public KPqxLayerElementSmoothing
{
public:
    // Shared by all instances and never reset by the class, so a test has to set it to 0 before it
    // counts.
    static inline int s_iAllocations = 0;
    // Goes through CreateElement with this class as the type, so the allocation step reaches the
    // override below and is counted.
    static CountingSmoothing *Create(KPqxLayerContainer *pOwner) { return CreateElement<CountingSmoothing>(pOwner, "n"); }
    void AllocateArrays() override
    {
        ++s_iAllocations;
        // The base call still has to run, since it is what gives the element its arrays; the
        // override only adds the counting.
        KPqxLayerElementSmoothing::AllocateArrays();
    }
};

TEST_F(PqxLayerElement, CreateAllocatesOnceThenAttaches)
{
    CountingSmoothing::s_iAllocations = 0;
    CountingSmoothing *lElement = CountingSmoothing::Create(mMesh);
    ASSERT_NE(lElement, nullptr);
    EXPECT_EQ(CountingSmoothing::s_iAllocations, 1);
    EXPECT_EQ(Listed(), (std::vector<Element *>{lElement}));

    // Without memory there is no element and nothing is listed.
    Counts().mFail = true;
    EXPECT_EQ(KPqxLayerElementNormal::Create(mMesh, ""), nullptr);
    // The switch stays on until it is cleared, so it goes off again before anything else is
    // created.
    Counts().mFail = false;
    // Still just the counting element: the failed Create() left no entry behind, not even a null
    // one.
    EXPECT_EQ(mMesh->GetElementCount(), 1);
}

TEST_F(PqxLayerElement, OwnerListsAndDestruction)
{
    auto *lFirst = KPqxLayerElementNormal::Create(mMesh, "");
    auto *lSecond = KPqxLayerElementUV::Create(mMesh, "");
    // Setting the owner it already has moves the element to the end instead of adding a second
    // entry: {first, second} becomes {second, first}.
    lFirst->SetOwner(mMesh);
    EXPECT_EQ(Listed(), (std::vector<Element *>{lSecond, lFirst})) << "listed once, now last";

    KPqxMesh *lOther = KPqxMesh::Create(mManager, "other");
    // A new owner takes the element over, so it leaves the mesh's list in the same call.
    lSecond->SetOwner(lOther);
    EXPECT_EQ(Listed(), (std::vector<Element *>{lFirst}));
    lFirst->Destroy();
    EXPECT_TRUE(Listed().empty());

    // The container ends the elements still listed, in layers or not.
    KPqxLayerElementCrease::Create(lOther, "");
    ASSERT_GE(lOther->CreateLayer(), 0);
    lOther->GetLayer(0)->SetNormals(KPqxLayerElementNormal::Create(lOther, ""));
    // The UV element taken over from the mesh, the crease and the normals. Being set on a layer
    // adds no further entry for the normals.
    EXPECT_EQ(lOther->GetElementCount(), 3);
    lOther->Destroy();
    // The manager is ended by hand so that the live count can be read while the test still runs.
    // The pointer is then cleared so the fixture is not left holding a dead manager.
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0) << "nothing left behind";
}

TEST_F(PqxLayerElement, AnElementSharedByLayersLeavesThemAll)
{
    auto *lShared = KPqxLayerElementNormal::Create(mMesh, "");
    ASSERT_EQ(mMesh->CreateLayer(), 0);
    ASSERT_EQ(mMesh->CreateLayer(), 1);
    mMesh->GetLayer(0)->SetNormals(lShared);
    mMesh->GetLayer(1)->SetNormals(lShared);
    // Destroying the element has to clear it from each layer that uses it; a layer that kept the
    // pointer would hand out freed memory from GetNormals().
    lShared->Destroy();
    EXPECT_EQ(mMesh->GetLayer(0)->GetNormals(), nullptr);
    EXPECT_EQ(mMesh->GetLayer(1)->GetNormals(), nullptr);

    // Ending the container ends a shared element once.
    auto *lAgain = KPqxLayerElementNormal::Create(mMesh, "");
    mMesh->GetLayer(0)->SetNormals(lAgain);
    mMesh->GetLayer(1)->SetNormals(lAgain);
    // The same element can be reached through both layers and the element list, so teardown must
    // not free it once per place that refers to it.
    mMesh->Destroy();
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0);
}

// Assignment copies the direct array, the index array or both, depending on the reference mode of
// the source. An array which that mode does not read keeps the target's old content.
TEST_F(PqxLayerElement, CopyTakesTheArraysTheSourceModeReads)
{
    struct Case
    {
        int mMode;
        // What the target's direct array must hold after the assignment. The source has {7, 8} and
        // the target starts with {9}, so a 9 means that the array was left alone.
        std::vector<int> mDirect;
        // The same for the indices: the source has {1, 2, 3}, the target starts with {5}. With
        // eDIRECT the 5 survives, with eINDEX the 9 does, and with eINDEX_TO_DIRECT neither.
        std::vector<int> mIndex;
    };
    const Case lCases[] = {
        {Element::eDIRECT, {7, 8}, {5}},
        {Element::eINDEX, {9}, {1, 2, 3}},
        {Element::eINDEX_TO_DIRECT, {7, 8}, {1, 2, 3}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mMode);
        auto *lSource = KPqxLayerElementSmoothing::Create(mMesh, "source");
        auto *lTarget = KPqxLayerElementSmoothing::Create(mMesh, "target");
        lSource->GetDirectArray().Add(7);
        lSource->GetDirectArray().Add(8);
        for (int i = 1; i <= 3; ++i)
            lSource->GetIndexArray().Add(i);
        lSource->SetReferenceMode(lCase.mMode);
        lSource->SetMappingMode(Element::eBY_POLYGON);
        lTarget->GetDirectArray().Add(9);
        lTarget->GetIndexArray().Add(5);
        *lTarget = *lSource;
        std::vector<int> lDirect;
        std::vector<int> lIndex;
        for (int i = 0; i < lTarget->GetDirectArray().GetCount(); ++i)
            lDirect.push_back(lTarget->GetDirectArray().GetAt(i));
        for (int i = 0; i < lTarget->GetIndexArray().GetCount(); ++i)
            lIndex.push_back(lTarget->GetIndexArray().GetAt(i));
        EXPECT_EQ(lDirect, lCase.mDirect);
        EXPECT_EQ(lIndex, lCase.mIndex);
        EXPECT_EQ(lTarget->GetReferenceMode(), lCase.mMode);
        EXPECT_EQ(lTarget->GetMappingMode(), Element::eBY_POLYGON);
        // The modes come across but the name does not: the target keeps its own.
        EXPECT_STREQ(lTarget->GetName().BufferConst(), "target");
        EXPECT_TRUE(lTarget->GetDataType() == DTLayerElementSmoothing);
    }
}

// Covers the calls that must leave the element as it is. The result tells them apart: -1 for a
// conversion that is refused, 0 when the owner is not a mesh, 1 when the mapping is already the
// wanted one or the target value is unknown. So 1 alone does not mean that indices were rewritten.
TEST_F(PqxLayerElement, RemapIndexArray)
{
    // A layer container that is no mesh, used to reach the 0 result with modes that are otherwise
    // the same as in the other rows.
    KPqxLayerContainer *lNotAMesh = KPqxShape::Create(mManager, "shape");
    struct Case
    {
        const char *mWhat;
        int mReference;
        int mMapping;
        int mNewMapping;
        bool mMeshOwner;
        int mResult;
    };
    const Case lCases[] = {
        {"direct", Element::eDIRECT, Element::eBY_POLYGON, Element::eBY_POLYGON_VERTEX, true, -1},
        {"already", Element::eINDEX_TO_DIRECT, Element::eBY_POLYGON, Element::eBY_POLYGON, true, 1},
        {"by vertice", Element::eINDEX_TO_DIRECT, Element::eBY_VERTICE, Element::eBY_POLYGON_VERTEX, true, -1},
        {"not a mesh", Element::eINDEX_TO_DIRECT, Element::eBY_POLYGON, Element::eBY_POLYGON_VERTEX, false, 0},
        {"other target", Element::eINDEX_TO_DIRECT, Element::eBY_POLYGON, Element::eBY_EDGE, true, -1},
        {"unknown target", Element::eINDEX_TO_DIRECT, Element::eBY_POLYGON, 9, true, 1},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        auto *lElement = KPqxLayerElementMaterial::Create(lCase.mMeshOwner ? mMesh : lNotAMesh, "");
        lElement->SetReferenceMode(lCase.mReference);
        lElement->SetMappingMode(lCase.mMapping);
        lElement->GetIndexArray().Add(0);
        lElement->GetIndexArray().Add(1);
        EXPECT_EQ(lElement->RemapIndexArray(lCase.mNewMapping), lCase.mResult);
        EXPECT_EQ(lElement->GetIndexArray().GetCount(), 2) << "unchanged";
        EXPECT_EQ(lElement->GetMappingMode(), lCase.mMapping);
    }
}

TEST_F(PqxLayerElement, UserDataColumnsAndMemoryUse)
{
    KPqxLayerElementUserData *lData = MakeUserData(mMesh);
    ASSERT_NE(lData, nullptr);
    EXPECT_EQ(lData->GetId(), 7);
    ASSERT_EQ(lData->GetDirectArrayCount(), 2);
    EXPECT_STREQ(lData->GetDataName(1).BufferConst(), "label");
    EXPECT_TRUE(lData->GetColumnType(0) == DTFloat);
    auto *lFloats = dynamic_cast<KPqxLayerElementArrayTemplate<float> *>(lData->GetDirectArrayVoid(0));
    ASSERT_NE(lFloats, nullptr);
    EXPECT_EQ(lFloats->GetValueType(), ePqxFloat);
    // The column still counts and keeps its name and type, so callers must expect null from
    // GetDirectArrayVoid() for an index that is in range.
    EXPECT_EQ(lData->GetDirectArrayVoid(1), nullptr) << "no array for a text column";
    EXPECT_EQ(lData->GetDirectArray().GetCount(), 2);
    lData->GetIndexArray().Add(0);
    // With two columns and one index this is 16 + 4 + 4 + 32 + 16 = 72. After Clear() further down
    // only the single 4 remains, so the other terms come from the columns and the index.
    EXPECT_EQ(lData->MemoryUsage(), 2 * 8 + 1 * 4 + 4 + 2 * 16 + 2 * 8);

    lFloats->Add(0.5f);
    lFloats->Add(2.5f);
    lData->SetMappingMode(Element::eBY_POLYGON);
    lData->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    // Clones the id, columns, modes and indices but not the name "data". The float column becomes
    // an array of its own, so later changes to lData do not reach the clone.
    KPqxLayerElementUserData *lClone = KPqxLayerElementUserData::Clone(mMesh, *lData);
    ASSERT_NE(lClone, nullptr);
    EXPECT_TRUE(lClone->GetName().IsEmpty());
    EXPECT_EQ(lClone->GetId(), 7);
    auto *lCloned = dynamic_cast<KPqxLayerElementArrayTemplate<float> *>(lClone->GetDirectArrayVoid(0));
    ASSERT_NE(lCloned, nullptr);
    EXPECT_NE(lCloned, lFloats);
    ASSERT_EQ(lCloned->GetCount(), 2);
    EXPECT_EQ(lCloned->GetAt(1), 2.5f);
    EXPECT_EQ(lClone->GetMappingMode(), Element::eBY_POLYGON);
    EXPECT_EQ(lClone->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    EXPECT_EQ(lClone->GetIndexArray().GetCount(), 1);

    // Every column takes one count: kept items stay, new ones are zero.
    lData->ResizeColumns(3);
    ASSERT_EQ(lFloats->GetCount(), 3);
    EXPECT_EQ(lFloats->GetAt(1), 2.5f);
    EXPECT_EQ(lFloats->GetAt(2), 0.0f);
    // A negative count acts like 0 and empties the column rather than being ignored.
    lData->ResizeColumns(-1);
    EXPECT_EQ(lFloats->GetCount(), 0);

    EXPECT_TRUE(lData->Clear());
    EXPECT_EQ(lData->GetDirectArrayCount(), 0);
    // Index 0 is now past the end, and the name lookup answers with an empty string.
    EXPECT_TRUE(lData->GetDataName(0).IsEmpty());
    EXPECT_EQ(lData->GetDirectArray().GetCount(), 0);
    EXPECT_EQ(lData->MemoryUsage(), 4);

    auto *lTexture = KPqxLayerElementTexture::Create(mMesh, "");
    lTexture->GetDirectArray().Add(nullptr);
    lTexture->GetIndexArray().Add(0);
    lTexture->GetIndexArray().Add(0);
    // One pointer, two indices and a fixed 12 make 28. The item is counted although it is null, as
    // the size goes by slots and not by the objects behind them.
    EXPECT_EQ(lTexture->MemoryUsage(), 8 + 2 * 4 + 12);
    auto *lNormals = KPqxLayerElementNormal::Create(mMesh, "");
    lNormals->GetDirectArray().Add(KPqxVector4(0, 1, 0, 0));
    // One item of four doubles, 4 * 8 = 32. Without indices nothing is added, so this kind has no
    // fixed part as the texture and user-data kinds do.
    EXPECT_EQ(lNormals->MemoryUsage(), 32);
}

TEST_F(PqxLayerElement, DirectItemsOfPointerElements)
{
    auto *lTextures = KPqxLayerElementTexture::Create(mMesh, "");
    KPqxTexture *lTexture = KPqxFileTexture::Create(mManager, "file");
    lTextures->GetDirectArray().Add(lTexture);
    bool lValid = true;
    EXPECT_EQ(lTextures->GetDirectItem(-1, &lValid), nullptr);
    EXPECT_FALSE(lValid);
    // Set back to true so that the next check proves the call wrote false itself, instead of
    // seeing the value left by the call before.
    lValid = true;
    // With one item, index 1 is the first one past the end, so this pins the upper bound.
    EXPECT_EQ(lTextures->GetDirectItem(1, &lValid), nullptr);
    EXPECT_FALSE(lValid);
    EXPECT_EQ(lTextures->GetDirectItem(0, &lValid), lTexture);
    EXPECT_TRUE(lValid);
}

// ----- content stream -----

/// Fills an element of any kind with two direct items (pointer kinds with live objects of the
/// manager), three indices, modes and a name.
void FillElement(Element &pElement, KPqxObject *pMaterial, KPqxObject *pTexture)
{
    KPqxLayerElementArray &lDirect = pElement.GetDirectArray();
    // The direct items of user data are its columns, made by MakeUserData(), so they must not be
    // extended or overwritten with plain values.
    if (!dynamic_cast<KPqxLayerElementUserData *>(&pElement)) {
        lDirect.AddMultiple(2);
        // Large enough for the widest direct type in Kinds(), four doubles of 8 bytes each.
        unsigned char lItem[32];
        for (int i = 0; i < 2; ++i) {
            // Cleared on each pass, so only the bytes set below differ between items. For the
            // double kinds that gives tiny values and not 1.0 or 2.0, which is enough for a
            // comparison of stored bytes or values.
            std::memset(lItem, 0, sizeof(lItem));
            if (lDirect.GetValueType() == ePqxReference) {
                KPqxObject *lObject = pElement.GetDataType() == DTLayerElementMaterial ? pMaterial : pTexture;
                // Stores the pointer itself, not the object: a reference item in the array is an
                // address.
                std::memcpy(lItem, &lObject, sizeof(lObject));
            } else {
                // A bool item is 0 or 1.
                lItem[0] = static_cast<unsigned char>(lDirect.GetValueType() == ePqxBool ? i : i + 1);
            }
            lDirect.SetAt(i, lItem, lDirect.GetValueType());
        }
    }
    // Adds 2, 1, 0, a falling order, so indices that came back sorted or renumbered would show up
    // as a difference.
    for (int i = 0; i < 3; ++i)
        pElement.GetIndexArray().Add(2 - i);
    pElement.SetMappingMode(Element::eBY_POLYGON);
    pElement.SetReferenceMode(Element::eINDEX_TO_DIRECT);
    pElement.SetName("content");
}

TEST_F(PqxLayerElement, ContentRoundTripsForEveryKind)
{
    // The pointer items have to be live objects of the same manager, because reading turns any
    // other address into null and the arrays would no longer match.
    KPqxObject *lMaterial = KPqxSurfaceMaterial::Create(mManager, "material");
    KPqxObject *lTexture = KPqxFileTexture::Create(mManager, "texture");
    for (const Kind &lKind : Kinds()) {
        SCOPED_TRACE(lKind.mClass);
        Element *lSource = lKind.mCreate(mMesh);
        FillElement(*lSource, lMaterial, lTexture);
        MemoryStream lStream;
        ASSERT_TRUE(lSource->WriteContent(lStream));

        // A fresh element with other modes and another name or none, so what matches afterwards
        // must have come from the stream.
        Element *lRead = lKind.mCreate(mMesh);
        ASSERT_TRUE(lRead->ReadContent(lStream));
        // The reader used up exactly what the writer produced; bytes left over would mean that the
        // two disagree on the layout.
        EXPECT_EQ(lStream.mRead, lStream.mBytes.size());
        if (std::string(lKind.mClass) == "UserData")
            EXPECT_EQ(lRead->GetDirectArray().GetCount(), 2) << "its own columns";
        else
            EXPECT_TRUE(lRead->GetDirectArray() == lSource->GetDirectArray());
        EXPECT_TRUE(lRead->GetIndexArray() == lSource->GetIndexArray());
        EXPECT_EQ(lRead->GetMappingMode(), Element::eBY_POLYGON);
        EXPECT_EQ(lRead->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
        EXPECT_STREQ(lRead->GetName().BufferConst(), "content");
    }
}

TEST_F(PqxLayerElement, ContentPointersMustNameLiveObjects)
{
    KPqxObject *lTexture = KPqxFileTexture::Create(mManager, "texture");
    KPqxObject *lMaterial = KPqxSurfaceMaterial::Create(mManager, "material");
    MemoryStream lStream;
    // The layout is written out by hand: the direct count, the items as raw pointers, the index
    // count, the two modes and the name length. Here that is 3 items, no indices, modes 0 and 2,
    // and an empty name.
    lStream.Int(3);
    // A live object of the right class, a live one of the wrong class and an address where no
    // object lives. The reader must look an address up before it follows it, or the third one
    // would crash.
    KPqxObject *const lItems[] = {lTexture, lMaterial, reinterpret_cast<KPqxObject *>(0x1234)};
    lStream.Write(lItems, sizeof(lItems));
    lStream.Int(0);
    for (int lField : {0, 2, 0})
        lStream.Int(lField);

    auto *lTextures = KPqxLayerElementTexture::Create(mMesh, "");
    ASSERT_TRUE(lTextures->ReadContent(lStream));
    // Rejected pointers leave a null in their slot and are not dropped, so the items after them
    // keep the positions that indices refer to.
    ASSERT_EQ(lTextures->GetDirectArray().GetCount(), 3);
    EXPECT_EQ(lTextures->GetDirectArray().GetAt(0), lTexture);
    EXPECT_EQ(lTextures->GetDirectArray().GetAt(1), nullptr) << "not a texture";
    EXPECT_EQ(lTextures->GetDirectArray().GetAt(2), nullptr) << "no object";

    lStream.mRead = 0;
    // The same bytes now give the opposite result: the material is kept and the texture becomes
    // null. The owner is a plain shape, so the lookup does not depend on a mesh.
    auto *lMaterials = KPqxLayerElementMaterial::Create(KPqxShape::Create(mManager, "shape"), "");
    ASSERT_TRUE(lMaterials->ReadContent(lStream));
    EXPECT_EQ(lMaterials->GetDirectArray().GetAt(0), nullptr);
    EXPECT_EQ(lMaterials->GetDirectArray().GetAt(1), lMaterial);

    lStream.mRead = 0;
    auto *lUnowned = KPqxLayerElementTexture::Create(nullptr, "");
    ASSERT_TRUE(lUnowned->ReadContent(lStream));
    EXPECT_EQ(lUnowned->GetDirectArray().GetAt(0), nullptr) << "no owner, no objects";
    // No container lists this element, so none would end it; the test has to do so itself.
    Element::Destroy(lUnowned);

    lStream.mRead = 0;
    KPqxLayerElementUserData *lData = MakeUserData(mMesh);
    // Remembered before the read, so the check below can tell that the very same array is still in
    // place and was not replaced by an equal one.
    KPqxLayerElementArray *lColumn = lData->GetDirectArrayVoid(0);
    ASSERT_TRUE(lData->ReadContent(lStream));
    EXPECT_EQ(lData->GetDirectArrayVoid(0), lColumn) << "columns never come from a stream";
}

TEST_F(PqxLayerElement, ShortOrBadStreamsStopAtOnce)
{
    // Two items of four announced, then the data ends: what arrived stays.
    MemoryStream lShort;
    lShort.Int(4);
    const int32_t lItems[] = {11, 12};
    lShort.Write(lItems, sizeof(lItems));
    auto *lGroups = KPqxLayerElementPolygonGroup::Create(mMesh, "keep");
    EXPECT_FALSE(lGroups->ReadContent(lShort));
    ASSERT_EQ(lGroups->GetDirectArray().GetCount(), 2);
    EXPECT_EQ(lGroups->GetDirectArray().GetAt(1), 12);
    // The name comes last in the stream, and reading stopped in the direct items, so it was never
    // touched.
    EXPECT_STREQ(lGroups->GetName().BufferConst(), "keep");

    // A huge count in a short stream fails at the short read, without a block of its size.
    MemoryStream lHuge;
    // Announces over two thousand million items of 32 bytes, about 64 GiB, while the 8 bytes that
    // follow do not fill even one.
    lHuge.Int(0x7fffffff);
    lHuge.Write(lItems, sizeof(lItems));
    auto *lNormals = KPqxLayerElementNormal::Create(mMesh, "");
    // Forgets the sizes recorded while the element was created, so the loop below looks only at
    // what the read itself asked for.
    Counts().mSizes.clear();
    EXPECT_FALSE(lNormals->ReadContent(lHuge));
    // The limit is 65536 * 32 + 64 = 2097216 bytes. The array may grow in blocks as data arrives,
    // but must not be sized from the announced count.
    for (size_t lSize : Counts().mSizes)
        EXPECT_LE(lSize, size_t(64 * 1024 * 32 + 64));

    struct Bad
    {
        const char *mWhat;
        // The whole stream as integers, in reading order: direct count, index count, two modes,
        // name length. For {0, 0, 1, 2, 10} both arrays are empty, the modes are read, and then
        // ten name bytes are announced but none follow.
        std::vector<int32_t> mInts;
    };
    const Bad lBad[] = {
        {"negative count", {-1}},
        {"negative index count", {0, -5}},
        {"negative name length", {0, 0, 1, 2, -3}},
        {"name cut short", {0, 0, 1, 2, 10}},
        {"modes missing", {0, 0, 1}},
    };
    for (const Bad &lCase : lBad) {
        SCOPED_TRACE(lCase.mWhat);
        MemoryStream lStream;
        for (int32_t lValue : lCase.mInts)
            lStream.Int(lValue);
        auto *lElement = KPqxLayerElementSmoothing::Create(mMesh, "");
        // Only the failure is checked. Parts read before the bad value may already be in the
        // element, as the short stream above shows.
        EXPECT_FALSE(lElement->ReadContent(lStream));
    }
}

} // namespace pqx_layer_element_test
