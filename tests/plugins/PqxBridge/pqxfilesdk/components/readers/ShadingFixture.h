#pragma once
// Records of the "Objects" section read one by one by a reader's own routine: the record's
// block entered, the routine called, the block left. Property records in the layout of the
// file's version.
#include "ObjectsFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

class ShadingFixture : public ObjectsFixture
{
protected:
    explicit ShadingFixture(int pVersion)
        : ObjectsFixture(pVersion)
    {
    }

    /// Every record of the type, in order, with its block entered; the callable gets its index.
    template <typename Reader>
    void ForEachRecord(Reader &pReader, const char *pType, const std::function<void(int)> &pRead)
    {
        KPqxFile &lFile = *FileOf(pReader);
        ASSERT_TRUE(lFile.FieldReadBegin("Objects"));
        ASSERT_TRUE(lFile.FieldReadBlockBegin());
        for (int i = 0; lFile.FieldReadBegin(pType); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(lFile.FieldReadBlockBegin());
            pRead(i);
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
        }
        lFile.FieldReadBlockEnd();
        lFile.FieldReadEnd();
    }

    /// A version-5 reader on a text file of the older layout (versions before 5.8) with its
    /// main section open, the layout told to the container as a read does.
    Owned<KPqxReaderNative5> OpenOlderLayout(const PqxFixtureFile &pFile)
    {
        const std::string lPath = Write(pFile, false, FileName("older", ++mFiles));
        Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
        EXPECT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        EXPECT_TRUE(FileOf(*lReader)->ProjectOpenMainSection());
        lReader->DetectPreVersion6Layout(false);
        EXPECT_TRUE(FileOf(*lReader)->IsBeforeVersion6());
        return lReader;
    }

    /// A property record of three doubles in the property block.
    void AddColor(PqxFixtureField &pBlock, const char *pName, double x, double y, double z)
    {
        if (mFixture.GetVersion() >= 7000)
            pBlock.Field("P").String(pName).String("ColorRGB").String("Color").String("").Double(x).Double(y).Double(z);
        else
            pBlock.Field("Property").String(pName).String("ColorRGB").String("").Double(x).Double(y).Double(z);
    }
    void AddNumber(PqxFixtureField &pBlock, const char *pName, double pValue)
    {
        if (mFixture.GetVersion() >= 7000)
            pBlock.Field("P").String(pName).String("double").String("Number").String("").Double(pValue);
        else
            pBlock.Field("Property").String(pName).String("double").String("").Double(pValue);
    }
    void AddText(PqxFixtureField &pBlock, const char *pName, const char *pValue)
    {
        if (mFixture.GetVersion() >= 7000)
            pBlock.Field("P").String(pName).String("KString").String("").String("").String(pValue);
        else
            pBlock.Field("Property").String(pName).String("KString").String("").String(pValue);
    }

    /// A new property block in the record.
    PqxFixtureField &Properties(PqxFixtureField &pRecord)
    {
        return pRecord.Field(mFixture.GetVersion() >= 7000 ? "Properties70" : "Properties60");
    }

    static std::vector<double> Color(const KPqxTypedProperty<pqxDouble3, ePqxDouble3> &pProperty)
    {
        const pqxDouble3 lValue = pProperty.Get();
        return {lValue[0], lValue[1], lValue[2]};
    }
};

/// Records of version 7 (7100) or 6 (6100), the test's parameter, each with a block, read by
/// that version's reader.
class VersionedShadingFixture : public ShadingFixture, public testing::WithParamInterface<int>
{
protected:
    VersionedShadingFixture()
        : ShadingFixture(GetParam())
    {
    }

    bool Is7() const { return GetParam() >= 7000; }

    /// A record "<type>::<name>" with an empty sub-type (and an id in version 7).
    PqxFixtureField &Object(const char *pType, const char *pName)
    {
        std::string lName = pType;
        lName.append("::").append(pName);
        PqxFixtureField &lRecord = Is7() ? Record(pType, {int64_t(++mIds), lName.c_str(), ""}, {}, false)
                                         : Record(pType, {lName.c_str(), ""}, {}, false);
        // Every record has a block, whatever else it holds.
        lRecord.Field("Comment").String("");
        return lRecord;
    }

    /// Every record of the type handed to the callable with the reader of the version (opened
    /// on the file in the encoding) and the record's index.
    template <typename Read>
    void ReadEachRecord(const char *pType, bool pBinary, Read pRead)
    {
        if (Is7()) {
            auto lReader = Open<KPqxReaderNative7>(pBinary);
            ForEachRecord(*lReader, pType, [&](int i) { pRead(*lReader, i); });
        } else {
            auto lReader = Open<KPqxReaderNative6>(pBinary);
            ForEachRecord(*lReader, pType, [&](int i) { pRead(*lReader, i); });
        }
    }

    int mIds = 0;
};

} // namespace pqxsdk_2012_0::test
