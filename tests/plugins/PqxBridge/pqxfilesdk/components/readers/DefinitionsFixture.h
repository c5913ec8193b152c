#pragma once
// Files with a "Definitions" section for the definitions, template and creation
// tests: object types with or without a count, their property templates with
// "P" records, written in either encoding and opened in a native reader with
// the main section open as a read has it.
#include "ReaderFixture.h"

#include "fileio/KPqxFile.h"
#include "support/pqx/PqxDefinitionsFile.h"

namespace pqxsdk_2012_0::test {

class DefinitionsFixture : public ReaderFixture
{
protected:
    static KPqxFile *FileOf(KPqxReaderNative7 &pReader) { return pReader.GetData()->mFile; }
    static KPqxFile *FileOf(KPqxReaderNative6 &pReader) { return pReader.mFile; }
    static KPqxFile *FileOf(KPqxReaderNative5 &pReader) { return pReader.mFile; }

    /// A fresh reader of the class opened on the file (no open flags), its main
    /// section open.
    template <typename Reader> Owned<Reader> OpenForRead(const PqxFixtureFile &pFixture, bool pBinary)
    {
        const std::string lName = std::to_string(++mFiles) + ".pqx";
        const std::string lPath = Write(pFixture, pBinary, lName);
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(lPath.c_str(), 0u)) << lReader->GetLastErrorString();
        EXPECT_TRUE(FileOf(*lReader)->ProjectOpenMainSection()) << FileOf(*lReader)->GetLastErrorString();
        return lReader;
    }

    /// The names of a statistics record in order, with their counts.
    static std::vector<std::pair<std::string, int>> Items(const KPqxStatistics &pStatistics)
    {
        std::vector<std::pair<std::string, int>> lItems;
        KString lName;
        int lCount = 0;
        for (int i = 0; i < pStatistics.GetNbItems(); ++i)
            if (pStatistics.GetItemPair(i, lName, lCount))
                lItems.emplace_back(lName.BufferConst(), lCount);
        return lItems;
    }

    static std::vector<std::string> Names(const KPqxObjectTypeNames &pList)
    {
        std::vector<std::string> lNames;
        for (const KString &lName : pList)
            lNames.emplace_back(lName.BufferConst());
        return lNames;
    }
    static std::vector<std::string> Names(const KPqxObjectTypeEntries &pList)
    {
        std::vector<std::string> lNames;
        for (const KPqxObjectTypeEntry &lEntry : pList) {
            EXPECT_TRUE(lEntry.mSecond.IsEmpty() && lEntry.mThird.IsEmpty());
            lNames.emplace_back(lEntry.mName.BufferConst());
        }
        return lNames;
    }

    int mFiles = 0;
};

/// Both encodings, for tests that loop over them.
inline constexpr bool cBothEncodings[] = {true, false};

} // namespace pqxsdk_2012_0::test
