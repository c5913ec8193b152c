#pragma once
// Files of an "Objects" section for the object dispatch tests: records written as fixture
// fields in either encoding, and a reader of the version opened on the file with its main
// section open, ready for `ReadObjects`.
#include "ReaderFixture.h"

#include "core/documents/KPqxScene.h"
#include "core/string/KString.h"
#include "fileio/KPqxFile.h"

#include <initializer_list>
#include <variant>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A header value after the type name: a text or a 64-bit integer.
using HeaderValue = std::variant<const char *, int64_t>;

class ObjectsFixture : public ReaderFixture
{
protected:
    explicit ObjectsFixture(int pVersion = 7100)
        : mFixture(pVersion)
        , mObjects(&mFixture.Field("Objects"))
    {
    }

    /// One record of the section: the header values, then a block holding the properties
    /// given as ("name", number) pairs (in the property block of the file's version), or no
    /// block at all.
    PqxFixtureField &Record(const char *pType, const std::vector<HeaderValue> &pHeader,
                            std::initializer_list<std::pair<const char *, double>> pNumbers = {},
                            bool pBlock = true)
    {
        PqxFixtureField &lRecord = mObjects->Field(pType);
        for (const HeaderValue &lValue : pHeader) {
            if (const auto *lText = std::get_if<const char *>(&lValue))
                lRecord.String(*lText);
            else
                lRecord.Long(std::get<int64_t>(lValue));
        }
        if (pBlock && mFixture.GetVersion() >= 7000) {
            PqxFixtureField &lProperties = lRecord.Field("Properties70");
            for (const auto &[lName, lNumber] : pNumbers)
                lProperties.Field("P").String(lName).String("double").String("Number").String("").Double(lNumber);
        } else if (pBlock) {
            PqxFixtureField &lProperties = lRecord.Field("Properties60");
            for (const auto &[lName, lNumber] : pNumbers)
                lProperties.Field("Property").String(lName).String("double").String("").Double(lNumber);
        }
        return lRecord;
    }

    /// A reader of the class opened on the fixture with its main section open.
    template <typename Reader>
    Owned<Reader> Open(bool pBinary)
    {
        const std::string lPath = Write(mFixture, pBinary, std::string("objects") + std::to_string(++mFiles) +
                                                               (pBinary ? "b.pqx" : "t.pqx"));
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        EXPECT_TRUE(FileOf(*lReader)->ProjectOpenMainSection());
        return lReader;
    }

    /// The fixture written in binary and read whole into a new scene by a new reader of the
    /// class, which stays open on its file.
    template <typename Reader>
    Owned<Reader> ReadWhole(KPqxScene *&outScene)
    {
        const std::string lPath = Write(mFixture, true, std::string("whole") + std::to_string(++mFiles) + "b.pqx");
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        outScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(lReader->Read(outScene)) << lReader->GetLastErrorString();
        return lReader;
    }

    /// Sets the bool import option "Import|AdvOptGrp|FileFormat|Pqx|<name>", adding it first
    /// when the settings do not have it.
    void SetPqxOption(const char *pName, bool pValue)
    {
        std::string lPath = "Import|AdvOptGrp|FileFormat|Pqx|";
        lPath.append(pName);
        if (!mSettings->GetProperty(lPath.c_str()).IsValid()) {
            KPqxProperty lPqx = mSettings->GetProperty("Import|AdvOptGrp|FileFormat|Pqx");
            if (!lPqx.IsValid())
                lPqx = mSettings->AddOption(mSettings->GetProperty("Import|AdvOptGrp|FileFormat"), "Pqx", DTCompound);
            mSettings->AddOption(lPqx, pName, DTBool);
        }
        mSettings->SetBoolProp(lPath.c_str(), pValue);
        EXPECT_EQ(mSettings->GetBoolProp(lPath.c_str(), !pValue), pValue) << lPath;
    }

    static KPqxFile *FileOf(KPqxReaderNative7 &pReader) { return pReader.GetData()->mFile; }
    static KPqxFile *FileOf(KPqxReaderNative6 &pReader) { return pReader.mFile; }
    static KPqxFile *FileOf(KPqxReaderNative5 &pReader) { return pReader.mFile; }

    static std::vector<KString> Types(std::initializer_list<const char *> pNames)
    {
        std::vector<KString> lTypes;
        for (const char *lName : pNames)
            lTypes.emplace_back(lName);
        return lTypes;
    }

    /// The number property of the object, or -1 when it has none.
    static double Number(KPqxObject *pObject, const char *pName)
    {
        const KPqxProperty lProperty = pObject ? pObject->FindProperty(pName) : KPqxProperty();
        return lProperty.IsValid() ? lProperty.Get<double>(ePqxDouble) : -1.0;
    }

    PqxFixtureFile mFixture;
    PqxFixtureField *mObjects;
    int mFiles = 0;
};

/// Both encodings, for tests that loop over them.
inline constexpr bool cObjectEncodings[] = {true, false};

} // namespace pqxsdk_2012_0::test
