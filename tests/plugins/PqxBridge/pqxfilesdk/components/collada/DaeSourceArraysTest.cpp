// COLLADA sources: number lists copied column by column into typed slots within a capacity,
// the source reader with its accessor counts and value array, input lookup by semantic, and
// the fills of mesh layer elements, which parse straight into the locked direct array.
#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeSource.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace pqx_dae_source_arrays_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

class DaeSourceArrays : public PqxFormatFixture
{
protected:
    /// The element of a source document of one value array and an accessor.
    static std::string SourceText(const std::string &pArray, const std::string &pAccessor)
    {
        // Both parts are put in as they are, so an empty accessor text makes a source whose
        // technique_common has no accessor.
        return "<source id=\"s\">" + pArray + "<technique_common>" + pAccessor + "</technique_common></source>";
    }
};

TEST_F(DaeSourceArrays, NumberListsStoreTheChosenColumnsInSlots)
{
    struct ListCase
    {
        const char *mName;
        const char *mText;
        // The capacity counts slots of the buffer, not numbers. Of each row of mStride columns,
        // mTake are kept from column mFirst on. The kept numbers are grouped by mPer into elements
        // of mSize slots, with mPad fill slots before the numbers.
        int mCapacity, mFirst, mTake, mStride, mPad, mPer, mSize;
        double mFill;
        std::vector<double> mBuffer;
        // Counts the numbers stored, without the fill slots: two points with w take 8 slots but
        // store 6.
        int mStored;
    };
    // With a pad of 1, two numbers and a size of 4, "1 2" becomes 9 1 2 9. A bad token is dropped
    // but still uses up its column: in "1 abc 3 4 5 6" with two of three columns kept, abc was
    // column 1, so 4 and 5 are the next numbers kept. An element is written only if its whole slot
    // fits: a capacity of 7 takes one point of four slots, as the second would end at slot 8.
    const ListCase lCases[] = {
        {"points with w", "1 2 3 4 5 6", 16, 0, 3, 3, 0, 3, 4, 1.0, {1, 2, 3, 1, 4, 5, 6, 1}, 6},
        {"two of three", "1 2 3 4 5 6", 16, 0, 2, 3, 0, 2, 2, 0, {1, 2, 4, 5}, 4},
        {"the middle column", "1 2 3", 16, 1, 1, 3, 0, 1, 1, 0, {2}, 1},
        {"pad before", "1 2 3 4", 16, 0, 2, 2, 1, 2, 4, 9, {9, 1, 2, 9, 9, 3, 4, 9}, 4},
        {"a bad token is one column", "1 x 3", 16, 0, 1, 1, 0, 1, 1, 0, {1, 3}, 2},
        {"a bad token in a stride", "1 abc 3 4 5 6", 16, 0, 2, 3, 0, 2, 2, 0, {1, 4, 5}, 3},
        {"a trailing blank", "1 2  \n", 16, 0, 1, 1, 0, 1, 1, 0, {1, 2}, 2},
        {"the capacity", "1 2 3 4 5 6", 4, 0, 1, 1, 0, 1, 1, 0, {1, 2, 3, 4}, 4},
        {"a slot past the capacity", "1 2 3 4 5 6", 7, 0, 3, 3, 0, 3, 4, 1.0, {1, 2, 3, 1}, 3},
        {"overflowing numbers are skipped", "1e400 2", 16, 0, 1, 1, 0, 1, 1, 0, {2}, 1},
    };
    for (const ListCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // The value -7 occurs in no case, so a slot that still holds it was not written. The
        // buffer has 16 slots even where the capacity is 4 or 7, which makes a write past the
        // capacity visible.
        std::vector<double> lBuffer(16, -7);
        EXPECT_EQ(DaeParseNumberList(lCase.mText, lBuffer.data(), lCase.mCapacity, lCase.mFirst, lCase.mTake,
                                     lCase.mStride, lCase.mPad, lCase.mPer, lCase.mSize, lCase.mFill),
                  lCase.mStored);
        std::vector<double> lExpected = lCase.mBuffer;
        // Padding the expected numbers with the same mark lets one comparison cover both the
        // stored slots and the untouched rest.
        lExpected.resize(16, -7);
        EXPECT_EQ(lBuffer, lExpected) << "nothing written past the stored slots";
    }
    double lUntouched = -7;
    // A null text, a null buffer and a capacity of 0 each store nothing and answer 0.
    EXPECT_EQ(DaeParseNumberList(nullptr, &lUntouched, 1, 0, 1, 1, 0, 1, 1, 0), 0);
    EXPECT_EQ(DaeParseNumberList("1", nullptr, 1, 0, 1, 1, 0, 1, 1, 0), 0);
    EXPECT_EQ(DaeParseNumberList("1", &lUntouched, 0, 0, 1, 1, 0, 1, 1, 0), 0);
    EXPECT_EQ(lUntouched, -7);
}

// Texts of megabytes are split between threads at blanks; each layout must come out as one
// walk over the tokens puts it, with bad tokens, strides, pads and a capacity that ends inside
// a later share. The model reads whole tokens: the text holds no number glued to other bytes.
TEST_F(DaeSourceArrays, LongListsReadAcrossSharesAsInOnePass)
{
    std::string lText;
    std::vector<double> lTokens; // NaN for a bad token
    for (int i = 0; lText.size() < (size_t(6) << 20); ++i) {
        // Bad tokens come at 5, 1002, 1999 and so on. As 997 is odd, their indexes alternate
        // between odd and even, so both the word and the overflowing number occur.
        if (i % 997 == 5) {
            lText += i % 2 ? "x\t" : "1e400\n";
            lTokens.push_back(std::nan(""));
        } else {
            // Quarters from -300 to 700 are exact in binary and in the six decimals of to_string,
            // so the parsed values can be compared for equality.
            const double lValue = (i % 4001) * 0.25 - 300.0;
            // Each thirteenth token is followed by a run of four blanks instead of one, so a split
            // may also fall inside a run.
            lText += std::to_string(lValue) + (i % 13 ? " " : "  \r\n");
            lTokens.push_back(lValue);
        }
    }
    struct LongCase
    {
        const char *mName;
        int mFirst, mTake, mStride, mPad, mPer, mSize;
        int64_t mCapacity; // -1: room for every number
    };
    // The third layout keeps two numbers of each row but needs three for an element, so elements
    // begin in one row and end in another. The last one uses one slot per number and therefore
    // stops after 500001 stored numbers.
    const LongCase lCases[] = {
        {"normals in slots of four", 0, 3, 3, 0, 3, 4, -1},
        {"two of three columns", 1, 2, 3, 0, 2, 2, -1},
        {"pad before, elements across rows", 0, 2, 5, 1, 3, 5, -1},
        {"a capacity ending in a later share", 0, 1, 1, 0, 1, 1, 500'001},
    };
    for (const LongCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        std::vector<double> lExpected;
        // An element takes its stated size, or the pad and its numbers if those need more.
        const int64_t lSlot = std::max(lCase.mSize, lCase.mPad + lCase.mPer);
        // A whole slot for each token is more than enough when there is no limit, as a slot holds
        // at least one number.
        const int64_t lCapacity = lCase.mCapacity < 0 ? int64_t(lTokens.size()) * lSlot : lCase.mCapacity;
        int lStored = 0;
        for (size_t i = 0; i < lTokens.size(); ++i) {
            // The column comes from the token's index and not from the count of good numbers, so a
            // bad token moves no later number into another column.
            const int64_t lColumn = int64_t(i) % lCase.mStride;
            if (std::isnan(lTokens[i]) || lColumn < lCase.mFirst || lColumn >= lCase.mFirst + lCase.mTake)
                continue;
            // The place in the element follows the stored numbers, which run on over the rows:
            // with three per element, the fourth stored number starts the second element.
            const int lInElement = lStored % lCase.mPer;
            // Room is checked once for the whole element, before its pad is written. The walk can
            // end here because a later element would need the same room.
            if (lInElement == 0 && int64_t(lExpected.size()) + lSlot > lCapacity)
                break;
            if (lInElement == 0)
                lExpected.insert(lExpected.end(), size_t(lCase.mPad), 5.0);
            lExpected.push_back(lTokens[i]);
            ++lStored;
            // The fills after the numbers come only with the last number of an element. An element
            // that the text leaves incomplete keeps its pad and numbers and gets no trailing
            // fills.
            if (lInElement == lCase.mPer - 1)
                lExpected.resize(lExpected.size() + size_t(std::max(0, lCase.mSize - lCase.mPad - lCase.mPer)), 5.0);
        }
        // The eight slots beyond the capacity must still hold -7 afterwards.
        std::vector<double> lBuffer(size_t(lCapacity) + 8, -7);
        EXPECT_EQ(DaeParseNumberList(lText.c_str(), lBuffer.data(), int(lCapacity), lCase.mFirst, lCase.mTake,
                                     lCase.mStride, lCase.mPad, lCase.mPer, lCase.mSize, 5.0),
                  lStored);
        lExpected.resize(lBuffer.size(), -7);
        // The message gives the index of the first wrong slot, which tells more than a print of
        // such long vectors.
        EXPECT_TRUE(lBuffer == lExpected) << "the first difference at "
                                          << std::mismatch(lBuffer.begin(), lBuffer.end(), lExpected.begin()).first -
                                                 lBuffer.begin();
    }
}

TEST_F(DaeSourceArrays, ReadersTakeTheAccessorCountsAndTheirValueArray)
{
    const DaeDocument lDocument = ParseDaeText(
        "<r>" + SourceText("<float_array>1.5 2 x</float_array>", "<accessor count=\"3\"/>") +
        SourceText("<float_array>1 2 3</float_array>", "") +
        SourceText("<IDREF_array>hip knee</IDREF_array>", "<accessor count=\"2\"/>") +
        SourceText("<float_array>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</float_array>", "<accessor count=\"1\" stride=\"16\"/>") +
        SourceText("<float_array>1 2 3 4 5 6</float_array>", "<accessor count=\"-4\" stride=\"0\" offset=\"2\"/>") +
        SourceText("<float_array>1 2 3 4 5</float_array>", "<accessor count=\"2000000000\" stride=\"2\"/>") +
        "<source><technique_common><accessor count=\"9\"/></technique_common></source></r>");
    xmlNode *lRoot = DaeRootOf(lDocument);
    ASSERT_NE(lRoot, nullptr);
    std::vector<xmlNode *> lSources;
    // The texts are joined without blanks between the sources, so each child of the root is a
    // source, and the indexes used below follow the order in the text.
    for (xmlNode *lChild = lRoot->children; lChild; lChild = lChild->next)
        lSources.push_back(lChild);
    ASSERT_EQ(lSources.size(), 7u);

    DaeSource<double> lNumbers(lSources[0]);
    EXPECT_EQ(lNumbers.GetCount(), 3);
    EXPECT_EQ(lNumbers.GetStride(), 1) << "no stride reads as 1";
    double lValue = 0;
    EXPECT_TRUE(lNumbers.ReadDouble(lValue));
    EXPECT_EQ(lValue, 1.5);
    // The cursor now stands behind 1.5. Reading values starts here and not at the start of the
    // text, so the first value stored is 2.
    const char *lAfterFirst = lNumbers.GetCursor();
    double lBuffer[4] = {};
    EXPECT_EQ(lNumbers.ReadValues(lBuffer, 4, 0, 1, 1, 0, 1, 1, 0), 1) << "2, then x is no number";
    EXPECT_EQ(lBuffer[0], 2);
    EXPECT_EQ(lNumbers.GetCursor(), lAfterFirst) << "reading values leaves the cursor";
    EXPECT_EQ(lNumbers.ReadValues(nullptr, 4, 0, 1, 1, 0, 1, 1, 0), 0);
    EXPECT_TRUE(lNumbers.ReadDouble(lValue));
    // This read fails at x and does not step over it, so the token read that follows still finds
    // x.
    EXPECT_FALSE(lNumbers.ReadDouble(lValue));
    KString lToken;
    EXPECT_TRUE(lNumbers.ReadToken(lToken));
    EXPECT_EQ(lToken, "x");
    EXPECT_FALSE(lNumbers.ReadToken(lToken)) << "past the end";

    // Without an accessor the source has no text either, although its array holds three numbers.
    const DaeSource<double> lNoAccessor(lSources[1]);
    EXPECT_EQ(lNoAccessor.GetCount(), 0);
    EXPECT_EQ(lNoAccessor.GetStride(), 1);
    EXPECT_EQ(lNoAccessor.GetText(), nullptr);
    EXPECT_EQ(lNoAccessor.ReadValues(lBuffer, 4, 0, 1, 1, 0, 1, 1, 0), 0);

    // The element type picks the array: strings look for a Name_array, and this source has only an
    // IDREF_array, which is read in its place.
    DaeSource<KString> lNames(lSources[2]);
    EXPECT_STREQ(DaeSource<KString>::ArrayName(), "Name_array");
    ASSERT_TRUE(lNames.ReadToken(lToken)) << "the IDREF_array stands in";
    EXPECT_EQ(lToken, "hip");
    ASSERT_TRUE(lNames.ReadToken(lToken));
    EXPECT_EQ(lToken, "knee");
    // The same source read as numbers looks for a float_array and finds none. The count is then 0,
    // although the accessor states 2.
    DaeSource<KPqxVector4> lNumericOfNames(lSources[2]);
    EXPECT_STREQ(DaeSource<KPqxVector4>::ArrayName(), "float_array");
    EXPECT_EQ(lNumericOfNames.GetText(), nullptr);
    EXPECT_EQ(lNumericOfNames.GetCount(), 0);
    EXPECT_FALSE(lNumericOfNames.ReadToken(lToken));
    KPqxVector4 lPoint;
    EXPECT_FALSE(lNumericOfNames.ReadPoint(lPoint));

    DaeSource<KPqxMatrix> lMatrices(lSources[3]);
    KPqxMatrix lMatrix;
    // The text gives the matrix row by row with the translation in its last column, and the read
    // puts that into row 3. The sixteen numbers are used up by one matrix, so a further matrix or
    // integer fails.
    ASSERT_TRUE(lMatrices.ReadMatrix(lMatrix));
    EXPECT_EQ(lMatrix.Get(3, 0), 5);
    EXPECT_EQ(lMatrix.Get(3, 2), 7);
    EXPECT_FALSE(lMatrices.ReadMatrix(lMatrix));
    int lInt = 0;
    EXPECT_FALSE(lMatrices.ReadInt(lInt));

    const DaeSource<KPqxVector2> lNegative(lSources[4]);
    EXPECT_EQ(lNegative.GetCount(), 0) << "a negative count reads as 0";
    EXPECT_EQ(lNegative.GetStride(), 1) << "a stride below 1 reads as 1";
    EXPECT_EQ(lNegative.GetOffset(), 2);
    // The accessor claims 2000000000 elements. A value needs at least one byte and a blank between
    // it and the next, so 9 bytes hold (9 + 1) / 2 = 5 values, and a stride of 2 makes 5 / 2 = 2
    // whole elements.
    const DaeSource<KPqxColor> lOverstated(lSources[5]);
    EXPECT_EQ(lOverstated.GetCount(), 2) << "9 bytes hold 5 values at most: 2 elements of 2";
    const DaeSource<double> lNoArray(lSources[6]);
    EXPECT_EQ(lNoArray.GetCount(), 0) << "no array holds no elements";
    // A reader can be made from a null source; its reads fail.
    EXPECT_FALSE(DaeSource<double>(nullptr).ReadDouble(lValue));
}

TEST_F(DaeSourceArrays, InputsFindTheirSourceByExactSemantic)
{
    const DaeDocument lDocument = ParseDaeText(R"(<mesh><input semantic="NORMAL" source="#missing"/>
        <input semantic="NORMAL" source="#n"/><input source="#e"/><input semantic="POSITION" source="p"/>
        <source id="n"/><source id="e"/><source id="p"/></mesh>)");
    xmlNode *lMesh = DaeRootOf(lDocument);
    ASSERT_NE(lMesh, nullptr);
    DaeSourceMap lSources;
    for (xmlNode *lSource = DaeFindChild(lMesh, "source"); lSource; lSource = DaeFindChild(lMesh, "source", lSource))
        lSources[DaeGetAttribute(lSource, "id")] = lSource;
    // The search settles on the first input of the semantic. That one refers to an id that does
    // not exist, so the answer is null even though the second input leads to a source.
    EXPECT_EQ(DaeFindInputSource(lMesh, "NORMAL", lSources), nullptr) << "the second NORMAL is not looked at";
    EXPECT_EQ(DaeFindInputSource(lMesh, "", lSources), lSources["e"]) << "no semantic matches only the empty one";
    EXPECT_EQ(DaeFindInputSource(lMesh, "normal", lSources), nullptr);
    EXPECT_EQ(DaeFindInputSource(lMesh, "POSITION", lSources), nullptr) << "a source without # names none";
    EXPECT_EQ(DaeFindInputSource(nullptr, "", lSources), nullptr);
}

// Adds a mesh with one layer, on which the layer elements to be filled are created, and the
// helpers that make a source and check the lock.
class DaeSourceFills : public DaeSourceArrays
{
protected:
    DaeSourceFills()
        : mMesh(KPqxMesh::Create(mManager, "mesh"))
    {
        mMesh->CreateLayer();
    }

    /// A document of one source of the count and stride over the text.
    static DaeDocument SourceDocument(const std::string &pValues, int pCount, int pStride)
    {
        return ParseDaeText(SourceText("<float_array>" + pValues + "</float_array>",
                                       "<accessor count=\"" + std::to_string(pCount) + "\" stride=\"" +
                                           std::to_string(pStride) + "\"/>"));
    }

    /// The direct array can be locked again: the fill released it.
    static bool IsUnlocked(KPqxLayerElement &pElement)
    {
        KPqxLayerElementArray &lDirect = pElement.GetDirectArray();
        // Taking a lock is the test itself: it is expected to give a buffer for an array that
        // holds elements and is free.
        void *lBuffer = lDirect.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
        // An empty array may have no buffer to give, so null counts as unlocked only when the
        // array has no elements.
        if (!lBuffer)
            return lDirect.GetCount() == 0;
        // The lock taken for the check is given back, so that the check does not itself leave the
        // array locked.
        lDirect.Release(&lBuffer);
        return true;
    }

    KPqxMesh *mMesh;
};

TEST_F(DaeSourceFills, LayerElementsTakeTheFirstComponentsOfEachElement)
{
    const DaeDocument lColors = SourceDocument("0.1 0.2 0.3 0.4 0.5 0.6", 2, 3);
    KPqxLayerElementVertexColor *lColor = KPqxLayerElementVertexColor::Create(mMesh, "");
    ASSERT_NE(lColor, nullptr);
    // The fill answers the element's index array, which is still empty. The caller has to add the
    // indexes, as the element refers to its direct values through them.
    EXPECT_EQ(DaeFillColorElement(lColor, DaeRootOf(lColors), 3), &lColor->GetIndexArray());
    EXPECT_EQ(lColor->GetMappingMode(), KPqxLayerElement::eBY_POLYGON_VERTEX);
    EXPECT_EQ(lColor->GetReferenceMode(), KPqxLayerElement::eINDEX_TO_DIRECT);
    EXPECT_EQ(lColor->GetIndexArray().GetCount(), 0);
    ASSERT_EQ(lColor->GetDirectArray().GetCount(), 2);
    const KPqxColor lSecond = lColor->GetDirectArray().GetAt(1);
    EXPECT_EQ(lColor->GetDirectArray().GetAt(0).mRed, 0.1);
    EXPECT_EQ(lSecond.mRed, 0.4);
    EXPECT_EQ(lSecond.mGreen, 0.5);
    EXPECT_EQ(lSecond.mBlue, 0.6);
    EXPECT_EQ(lSecond.mAlpha, 1.0) << "alpha 1 after three components";
    EXPECT_TRUE(IsUnlocked(*lColor));

    // Two components are taken of a stride of three, so 3 and 6 are passed over and the second
    // pair starts at 4.
    const DaeDocument lCoordinates = SourceDocument("1 2 3 4 5 6", 2, 3);
    KPqxLayerElementUV *lUV = KPqxLayerElementUV::Create(mMesh, "");
    DaeFillUVElement(lUV, DaeRootOf(lCoordinates), 2);
    ASSERT_EQ(lUV->GetDirectArray().GetCount(), 2);
    EXPECT_EQ(lUV->GetDirectArray().GetAt(0), KPqxVector2(1, 2)) << "S and T of S, T, P";
    EXPECT_EQ(lUV->GetDirectArray().GetAt(1), KPqxVector2(4, 5));
    EXPECT_TRUE(IsUnlocked(*lUV));

    const DaeDocument lVectors = SourceDocument("0 0 1 0 1 0", 2, 3);
    KPqxLayerElementNormal *lNormal = KPqxLayerElementNormal::Create(mMesh, "");
    DaeFillVectorElement(lNormal, DaeRootOf(lVectors), 3);
    ASSERT_EQ(lNormal->GetDirectArray().GetCount(), 2);
    EXPECT_EQ(lNormal->GetDirectArray().GetAt(1)[3], 1.0) << "W is 1";
    EXPECT_EQ(lNormal->GetDirectArray().GetAt(1)[1], 1.0);
    EXPECT_TRUE(IsUnlocked(*lNormal));

    // The element still holds the two vectors of the fill before. A source without values must
    // empty the array rather than leave them.
    const DaeDocument lEmpty = SourceDocument("", 0, 3);
    DaeFillVectorElement(lNormal, DaeRootOf(lEmpty), 3);
    EXPECT_EQ(lNormal->GetDirectArray().GetCount(), 0);
    DaeFillVectorElement(lNormal, nullptr, 3);
    EXPECT_EQ(lNormal->GetDirectArray().GetCount(), 0);
    // A null element gives null instead of an index array.
    EXPECT_EQ(DaeFillUVElement(nullptr, DaeRootOf(lCoordinates), 2), nullptr);
}

TEST_F(DaeSourceFills, FillingAllocatesNothingPerValue)
{
    // Counts the allocation calls of one fill. The document and the element are made before the
    // first reading of the counters, so their allocations stay out of the difference. At least one
    // element is needed, as the last one is looked at.
    const auto lAllocationsOfFill = [this](int pElements) {
        std::string lValues;
        for (int i = 0; i < pElements; ++i)
            lValues += "0.25 -1 2 ";
        const DaeDocument lDocument = SourceDocument(lValues, pElements, 3);
        KPqxLayerElementNormal *lNormal = KPqxLayerElementNormal::Create(mMesh, "");
        const size_t lBefore = Counts().mAllocs + Counts().mCallocs + Counts().mReallocs;
        DaeFillVectorElement(lNormal, DaeRootOf(lDocument), 3);
        const size_t lAfter = Counts().mAllocs + Counts().mCallocs + Counts().mReallocs;
        EXPECT_EQ(lNormal->GetDirectArray().GetCount(), pElements);
        EXPECT_EQ(lNormal->GetDirectArray().GetAt(pElements - 1), KPqxVector4(0.25, -1, 2, 1));
        return lAfter - lBefore;
    };
    // Ten and a hundred thousand elements must cost the same number of allocation calls. One call
    // per value, or an array that grows step by step, would make the second number larger.
    EXPECT_EQ(lAllocationsOfFill(10), lAllocationsOfFill(100000));
}

} // namespace pqx_dae_source_arrays_test
