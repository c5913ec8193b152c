#pragma once
// Blocks at the top level of fixture files, read by a reader of the file's version with its
// main section open: scene information, thumbnails and the settings blocks.
#include "ObjectsFixture.h"

#include <string>
#include <type_traits>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A fixture version and encoding of a table row.
struct FileKind
{
    int mVersion;
    bool mBinary;
};
/// Each reader in binary, and the text forms.
inline const std::vector<FileKind> cFileKinds = {{7100, true}, {6100, true}, {5800, true},
                                                 {7100, false}, {6100, false}, {5800, false}};

inline std::string KindName(const FileKind &pKind)
{
    std::string lName = std::to_string(pKind.mVersion);
    lName += pKind.mBinary ? " binary" : " text";
    return lName;
}

class SettingsFixture : public ObjectsFixture
{
protected:
    /// The reader of the fixture's major version, opened on it with its main section open,
    /// handed to the visit (a generic lambda).
    template <typename Visit>
    void WithReader(const PqxFixtureFile &pFixture, bool pBinary, Visit pVisit)
    {
        const std::string lPath = Write(pFixture, pBinary, FileName(pBinary ? "blocksb" : "blockst", ++mFiles));
        // A visit of one reader class is only called with that class.
        const int lMajor = pFixture.GetVersion() / 1000;
        if constexpr (std::is_invocable_v<Visit, KPqxReaderNative7 &>)
            if (lMajor == 7)
                pVisit(*OpenSection<KPqxReaderNative7>(lPath));
        if constexpr (std::is_invocable_v<Visit, KPqxReaderNative6 &>)
            if (lMajor == 6)
                pVisit(*OpenSection<KPqxReaderNative6>(lPath));
        if constexpr (std::is_invocable_v<Visit, KPqxReaderNative5 &>)
            if (lMajor < 6)
                pVisit(*OpenSection<KPqxReaderNative5>(lPath));
    }

    template <typename Reader>
    Owned<Reader> OpenSection(const std::string &pPath)
    {
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(pPath.c_str())) << lReader->GetLastErrorString();
        EXPECT_TRUE(FileOf(*lReader)->ProjectOpenMainSection());
        return lReader;
    }

    /// A number property in the property block of the file's version.
    static void NumberProperty(PqxFixtureField &pRecord, int pVersion, const char *pName, double pValue)
    {
        if (pVersion >= 7000)
            pRecord.Field("Properties70").Field("P").String(pName).String("double").String("Number").String("").Double(
                pValue);
        else
            pRecord.Field("Properties60").Field("Property").String(pName).String("double").String("").Double(pValue);
    }

    static int MajorOf(const FileKind &pKind) { return pKind.mVersion / 1000; }
};

} // namespace pqxsdk_2012_0::test
