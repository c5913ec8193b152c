#pragma once
// Geometry blocks for the layer and mesh tests: "Geometry" records of an "Objects" block whose
// arrays are stored as the version stores them (one typed array in version 7, one value per
// item before), read by the reader of the version in both encodings, block by block.
#include "ObjectsFixture.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace pqxsdk_2012_0::test {

/// The records of one fixture file.
class GeometryBlocks
{
public:
    explicit GeometryBlocks(int pVersion)
        : mFixture(pVersion)
        , mObjects(&mFixture.Field("Objects"))
    {
    }

    bool Typed() const { return mFixture.GetVersion() >= 7000; }
    /// A new record with a block.
    PqxFixtureField &Record()
    {
        PqxFixtureField &lRecord = mObjects->Field("Geometry");
        if (Typed())
            lRecord.Long(++mIds);
        lRecord.String("Geometry::G").String("Mesh");
        lRecord.Field("GeometryVersion").Int(124);
        return lRecord;
    }
    /// A new field of the block holding the values as the version stores an array.
    PqxFixtureField &Doubles(PqxFixtureField &pBlock, const char *pName, const std::vector<double> &pValues) const
    {
        return pBlock.Field(pName).Doubles(pValues, Typed());
    }
    PqxFixtureField &Ints(PqxFixtureField &pBlock, const char *pName, const std::vector<int32_t> &pValues) const
    {
        return pBlock.Field(pName).Ints(pValues, Typed());
    }
    PqxFixtureField &Bools(PqxFixtureField &pBlock, const char *pName, const std::vector<bool> &pValues) const
    {
        return pBlock.Field(pName).Bools(pValues, Typed());
    }
    /// An element record: its number, then "Version", mapping and reference keywords.
    static PqxFixtureField &Element(PqxFixtureField &pBlock, const char *pRecord, int pVersion, const char *pMapping,
                                    const char *pReference)
    {
        PqxFixtureField &lElement = pBlock.Field(pRecord).Int(0);
        lElement.Field("Version").Int(pVersion);
        lElement.Field("MappingInformationType").String(pMapping);
        lElement.Field("ReferenceInformationType").String(pReference);
        return lElement;
    }
    /// A "Layer" record holding one "LayerElement" reference per (type, typed index) pair.
    static PqxFixtureField &Layer(PqxFixtureField &pBlock, int pIndex,
                                  std::initializer_list<std::pair<const char *, int>> pElements)
    {
        PqxFixtureField &lLayer = pBlock.Field("Layer").Int(pIndex);
        lLayer.Field("Version").Int(100);
        for (const auto &[lType, lTypedIndex] : pElements) {
            PqxFixtureField &lElement = lLayer.Field("LayerElement");
            lElement.Field("Type").String(lType);
            lElement.Field("TypedIndex").Int(lTypedIndex);
        }
        return lLayer;
    }

    PqxFixtureFile mFixture;
    PqxFixtureField *mObjects;
    int mIds = 0;
};

/// The object fixture's own file is not used: each test writes the blocks it builds.
class GeometryFixture : public ObjectsFixture
{
protected:
    void SetShapeOption(bool pValue) { SetPqxOption("Shape", pValue); }

    /// The file of the blocks written in the encoding and each record's block read by the
    /// callable, given the reader of the version, its file and the record's number.
    template <typename Reader, typename Each>
    void ReadBlocks(const GeometryBlocks &pBlocks, bool pBinary, Each &&pEach)
    {
        std::string lName = "geometry";
        lName.append(std::to_string(++mFiles)).append(pBinary ? "b.pqx" : "t.pqx");
        const std::string lPath = Write(pBlocks.mFixture, pBinary, lName);
        Owned<Reader> lReader = Make<Reader>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxFile &lFile = *FileOf(*lReader);
        ASSERT_TRUE(lFile.ProjectOpenMainSection());
        // The version-5 reader reads element records in files laid out with definitions.
        lFile.SetBeforeVersion6(false);
        ASSERT_TRUE(lFile.FieldReadBegin("Objects"));
        ASSERT_TRUE(lFile.FieldReadBlockBegin());
        for (int i = 0; lFile.FieldReadBegin("Geometry"); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(lFile.FieldReadBlockBegin());
            pEach(*lReader, lFile, i);
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
        }
    }

    /// For each version given (7, 6 or 5): the blocks made by the filler, read in both
    /// encodings (binary only where asked) by the callable, given the reader of the version.
    template <int... Versions, typename Fill, typename Each>
    void EachVersion(Fill &&pFill, Each &&pEach, bool pBinaryOnly = false)
    {
        (EachEncoding<Versions>(pFill, pEach, pBinaryOnly), ...);
    }

    template <int Version, typename Fill, typename Each>
    void EachEncoding(Fill &pFill, Each &pEach, bool pBinaryOnly)
    {
        using Reader = std::conditional_t<Version == 7, KPqxReaderNative7,
                                          std::conditional_t<Version == 6, KPqxReaderNative6, KPqxReaderNative5>>;
        GeometryBlocks lBlocks(Version == 7 ? 7100 : Version == 6 ? 6100 : 5800);
        pFill(lBlocks);
        for (const bool lBinary : {true, false}) {
            if (pBinaryOnly && !lBinary)
                continue;
            SCOPED_TRACE(std::to_string(Version) + (lBinary ? " binary" : " text"));
            ReadBlocks<Reader>(lBlocks, lBinary, pEach);
        }
    }

    KPqxMesh *NewMesh() { return KPqxMesh::Create(mManager, "mesh"); }
};

/// The items of a layer element's direct or index array, as read.
template <typename T>
std::vector<T> LayerArrayItems(const KPqxLayerElementArrayTemplate<T> &pArray)
{
    std::vector<T> lItems;
    for (int i = 0; i < pArray.GetCount(); ++i)
        lItems.push_back(pArray.GetAt(i));
    return lItems;
}

} // namespace pqxsdk_2012_0::test
