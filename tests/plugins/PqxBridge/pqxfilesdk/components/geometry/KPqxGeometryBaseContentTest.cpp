// The geometry base's content stream: points and layers back and forth, byte for byte, user
// data stepped over, and damaged streams refused without large allocations.
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"

#include "../../ManagedObjects.h"
#include "support/pqx/GeometryContentSample.h"
#include "support/pqx/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_geometry_base_content_test {

using Element = KPqxLayerElement;

// Writes a sample geometry to a memory stream and uses the resulting bytes as the reference for
// reading back, either whole, cut short or with a few bytes altered. The tests rely on a fixed
// layout: a 4-byte point count, 32 bytes per point, a 4-byte layer count, then the layer entries,
// which start at offset 168 for five points. A good read is judged by its counts and elements, by
// the stream position and by a second write that must equal the first. The fixture holds the
// sample's texture, so a test can check that reading finds the same object again.
class PqxGeometryBaseContent : public ManagedObjects
{
protected:
    KPqxGeometryBase *MakeFilled(const char *pName, bool pUserData = false)
    {
        KPqxGeometryBase *lGeometry = KPqxGeometryBase::Create(mManager, pName);
        FillGeometryContentSample(*lGeometry, mTexture, pUserData);
        return lGeometry;
    }
    // A failed write is reported through EXPECT and the bytes are still returned, since gtest's
    // ASSERT macros can't be used in a function that returns a value.
    static std::vector<unsigned char> Written(const KPqxGeometryBase *pGeometry)
    {
        MemoryStream lStream;
        EXPECT_TRUE(pGeometry->ContentWriteTo(lStream));
        return lStream.Bytes();
    }
    // Copies the value in host byte order, the same way the tests take counts out of a written
    // stream.
    static void AppendInt(std::vector<unsigned char> &pBytes, int32_t pValue)
    {
        unsigned char lBytes[4];
        std::memcpy(lBytes, &pValue, 4);
        pBytes.insert(pBytes.end(), lBytes, lBytes + 4);
    }

    // This initialiser runs right after the base class is constructed, so mManager has to be
    // usable by then; setting it up later, in SetUp, would be too late.
    KPqxFileTexture *mTexture = KPqxFileTexture::Create(mManager, "wood");
};

TEST_F(PqxGeometryBaseContent, PointsAndLayersComeBackByteForByte)
{
    KPqxGeometryBase *lGeometry = MakeFilled("geometry");
    const std::vector<unsigned char> lBytes = Written(lGeometry);
    ASSERT_GT(lBytes.size(), 4u + 5 * 32 + 4);
    int32_t lCount = 0;
    std::memcpy(&lCount, lBytes.data(), 4);
    EXPECT_EQ(lCount, 5);
    double lY = 0;
    // Skips the count, two whole points and one double: 4 + 64 + 8 = 76 is the y of point 2.
    std::memcpy(&lY, lBytes.data() + 4 + 2 * 32 + 8, 8);
    EXPECT_EQ(lY, -2.0) << "points are four doubles each";
    int32_t lLayers = 0;
    std::memcpy(&lLayers, lBytes.data() + 4 + 5 * 32, 4);
    EXPECT_EQ(lLayers, 2);

    lGeometry->ContentClear();
    EXPECT_EQ(lGeometry->GetControlPointsCount(), 0);
    EXPECT_EQ(lGeometry->GetLayerCount(), 0);
    MemoryStream lStream(lBytes);
    ASSERT_TRUE(lGeometry->ContentReadFrom(lStream));
    // A read that stopped early or ran past the last layer would show here even if the content
    // looked right.
    EXPECT_EQ(lStream.Position(), lBytes.size());
    ASSERT_EQ(lGeometry->GetControlPointsCount(), 5);
    EXPECT_EQ(lGeometry->GetControlPointAt(4), KPqxVector4(4, -4, 2, 1));
    ASSERT_EQ(lGeometry->GetLayerCount(), 2);
    KPqxLayer *lFirst = lGeometry->GetLayer(0);
    ASSERT_NE(lFirst->GetNormals(), nullptr);
    EXPECT_EQ(lFirst->GetNormals()->GetDirectArray().GetAt(3), KPqxVector4(0, 0, 1, 0));
    ASSERT_NE(lFirst->GetUVs(14), nullptr);
    EXPECT_EQ(lFirst->GetLayerElementOfType(6), lFirst->GetUVs(14));
    EXPECT_STREQ(lFirst->GetUVs(14)->GetName().BufferConst(), "main");
    EXPECT_EQ(lFirst->GetUVs(14)->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    EXPECT_EQ(lFirst->GetUVs(14)->GetIndexArray().GetCount(), 3);
    ASSERT_NE(lFirst->GetUVs(23), nullptr);
    EXPECT_EQ(lFirst->GetUVs(23)->GetDirectArray().GetAt(0), KPqxVector2(1, 2));
    ASSERT_NE(lFirst->GetTextures(14), nullptr);
    EXPECT_EQ(lFirst->GetTextures(14)->GetDirectItem(0), mTexture) << "a live texture of the manager";
    ASSERT_NE(lGeometry->GetLayer(1)->GetSmoothing(), nullptr);
    EXPECT_EQ(lGeometry->GetLayer(1)->GetSmoothing()->GetDirectArray().GetAt(2), 1);
    EXPECT_EQ(Written(lGeometry), lBytes);

    // Read over a geometry holding more points and normals: they end at the stream's counts.
    KPqxGeometryBase *lLarger = KPqxGeometryBase::Create(mManager, "larger");
    lLarger->InitControlPoints(8);
    lLarger->InitNormals();
    MemoryStream lOver(lBytes);
    ASSERT_TRUE(lLarger->ContentReadFrom(lOver));
    EXPECT_EQ(lLarger->GetControlPointsCount(), 5);
    EXPECT_EQ(lLarger->GetLayer(0)->GetNormals()->GetDirectArray().GetCount(), 5);
    EXPECT_EQ(Written(lLarger), lBytes);
}

TEST_F(PqxGeometryBaseContent, UserDataIsSteppedOverAndTheRestStaysAligned)
{
    KPqxGeometryBase *lGeometry = MakeFilled("geometry", true);
    // Kept so that the second read below can be checked for leaving this very element in place,
    // not an equal one made anew.
    KPqxLayerElementUserData *lUserData = lGeometry->GetLayer(1)->GetUserData();
    const std::vector<unsigned char> lBytes = Written(lGeometry);

    KPqxGeometryBase *lRead = KPqxGeometryBase::Create(mManager, "read");
    MemoryStream lStream(lBytes);
    ASSERT_TRUE(lRead->ContentReadFrom(lStream));
    EXPECT_EQ(lStream.Position(), lBytes.size());
    ASSERT_EQ(lRead->GetLayerCount(), 2);
    EXPECT_EQ(lRead->GetLayer(1)->GetUserData(), nullptr) << "its columns are not in the stream";
    // The smoothing element shares layer 1 with the user data, so finding it with its four values
    // shows that the reader resumed at the right byte.
    ASSERT_NE(lRead->GetLayer(1)->GetSmoothing(), nullptr);
    EXPECT_EQ(lRead->GetLayer(1)->GetSmoothing()->GetDirectArray().GetCount(), 4);
    EXPECT_EQ(lRead->GetLayer(1)->GetUVs(30), nullptr);

    // Reading into a layer that has user data leaves the element as it is.
    MemoryStream lAgain(lBytes);
    ASSERT_TRUE(lGeometry->ContentReadFrom(lAgain));
    EXPECT_EQ(lGeometry->GetLayer(1)->GetUserData(), lUserData);
    EXPECT_EQ(lUserData->GetIndexArray().GetCount(), 2);
}

TEST_F(PqxGeometryBaseContent, EveryShortStreamFails)
{
    const std::vector<unsigned char> lBytes = Written(MakeFilled("geometry"));
    // Stops one byte before the full length, because the whole stream is the one length that must
    // succeed. A new geometry per cut keeps content left by one failed read from affecting the
    // next.
    for (size_t lCut = 0; lCut < lBytes.size(); ++lCut) {
        MemoryStream lStream(std::vector<unsigned char>(lBytes.begin(), lBytes.begin() + lCut));
        KPqxGeometryBase *lRead = KPqxGeometryBase::Create(mManager, "read");
        EXPECT_FALSE(lRead->ContentReadFrom(lStream)) << lCut;
        lRead->Destroy();
    }
    KPqxGeometryBase *lGeometry = MakeFilled("short writes");
    // The limits fall before the first byte, inside the point count, inside the points (byte 100
    // is in the third one) and one byte before the end, so a failure has to be passed up from
    // different depths of the write.
    for (size_t lLimit : {size_t(0), size_t(3), size_t(100), lBytes.size() - 1}) {
        MemoryStream lStream;
        lStream.SetWriteLimit(lLimit);
        EXPECT_FALSE(lGeometry->ContentWriteTo(lStream)) << lLimit;
    }
}

TEST_F(PqxGeometryBaseContent, DamagedStreamsAreRefusedWithoutLargeAllocations)
{
    const std::vector<unsigned char> lGood = Written(MakeFilled("geometry"));
    const size_t lLayerStart = 4 + 5 * 32 + 4;
    struct Case
    {
        const char *mWhat;
        std::vector<unsigned char> mBytes;
    };
    std::vector<Case> lCases;
    {
        std::vector<unsigned char> lBytes;
        AppendInt(lBytes, -1);
        lCases.push_back({"a negative point count", lBytes});
    }
    {
        std::vector<unsigned char> lBytes;
        AppendInt(lBytes, 0x7fffffff);
        // Leaves 64 bytes, room for two points, behind a count of 2147483647 that would need about
        // 64 GiB at 32 bytes each.
        lBytes.resize(4 + 64, 0);
        lCases.push_back({"a huge point count", lBytes});
    }
    {
        std::vector<unsigned char> lBytes;
        // With no points the layer count follows directly, at offset 4.
        AppendInt(lBytes, 0);
        AppendInt(lBytes, -2);
        lCases.push_back({"a negative layer count", lBytes});
    }
    {
        std::vector<unsigned char> lBytes;
        AppendInt(lBytes, 0);
        AppendInt(lBytes, 0x7fffffff);
        lCases.push_back({"a huge layer count", lBytes});
    }
    {
        std::vector<unsigned char> lBytes = lGood;
        lBytes[lLayerStart] = 2;
        lCases.push_back({"an entry of another type", lBytes});
    }
    {
        std::vector<unsigned char> lBytes = lGood;
        // The presence byte comes after the entry's four leading bytes; a value other than 0 or 1
        // has to be refused, not taken as true.
        lBytes[lLayerStart + 4] = 2;
        lCases.push_back({"a presence byte of 2", lBytes});
    }
    {
        std::vector<unsigned char> lBytes = lGood;
        // The normal element's direct count.
        std::memset(lBytes.data() + lLayerStart + 5, 0x7f, 4);
        // Four bytes of 0x7f make the count 2139062143. It is positive, so a check for negative
        // counts alone would let it through.
        lCases.push_back({"a huge element count", lBytes});
    }
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        // Cleared for each case so that the largest size seen belongs to this case. The stream's
        // own copy of the bytes and the new geometry fall inside the measured stretch, but they
        // are small beside the 4 MiB limit.
        Counts().mSizes.clear();
        MemoryStream lStream(c.mBytes);
        KPqxGeometryBase *lRead = KPqxGeometryBase::Create(mManager, "read");
        EXPECT_FALSE(lRead->ContentReadFrom(lStream));
        // The empty case needs its own branch, as max_element would return the end iterator and
        // reading through it is undefined.
        const size_t lLargest = Counts().mSizes.empty() ? 0 : *std::max_element(Counts().mSizes.begin(), Counts().mSizes.end());
        EXPECT_LT(lLargest, size_t(4) << 20) << "nothing is sized from a count alone";
        lRead->Destroy();
    }
}

TEST_F(PqxGeometryBaseContent, BoolItemsFromAStreamAreZeroOrOne)
{
    KPqxGeometryBase *lGeometry = KPqxGeometryBase::Create(mManager, "geometry");
    lGeometry->CreateLayer();
    // The cast is unchecked, so the number passed must be the one that makes a visibility element.
    auto *lVisibility = static_cast<KPqxLayerElementVisibility *>(lGeometry->GetLayer(0)->CreateLayerElementOfType(13));
    lVisibility->GetDirectArray().Add(false);
    lVisibility->GetDirectArray().Add(false);
    MemoryStream lStream;
    ASSERT_TRUE(lVisibility->WriteContent(lStream));
    std::vector<unsigned char> lBytes = lStream.Bytes();
    // An element written by itself has no type or presence byte in front: bytes 0 to 3 are the
    // direct count and byte 4 is the first bool, changed here from 0 to 40.
    lBytes[4] = 40;
    MemoryStream lDamaged(lBytes);
    ASSERT_TRUE(lVisibility->ReadContent(lDamaged));
    // Looks at the stored byte itself, since GetAt could return true for 40 as well. A C++ bool
    // holding a pattern other than 0 or 1 has undefined behaviour, so the reader must turn 40 into
    // 1.
    EXPECT_EQ(*static_cast<const unsigned char *>(lVisibility->GetDirectArray().GetStorage()->GetItem(0)), 1);
    EXPECT_TRUE(lVisibility->GetDirectArray().GetAt(0));
    KPqxGeometryBase *lCopy = KPqxGeometryBase::Create(mManager, "copy");
    lCopy->Copy(*lGeometry);
    EXPECT_TRUE(lCopy->GetLayer(0)->GetVisibility()->GetDirectArray().GetAt(0));
}

} // namespace pqx_geometry_base_content_test
