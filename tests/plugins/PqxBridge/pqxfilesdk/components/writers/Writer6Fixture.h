#pragma once
// Version-6 writers for the writers' tests: a writer whose members the tests can reach, and the
// fields it writes into a memory file read back.
#include "WriterFixture.h"

#include "support/pqx/PqxFileTree.h"
#include "system/KTime.h"
#include "writers/KPqxWriterPqx6.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// The values of a field read back, as numbers; none for a missing field.
inline std::vector<double> Pqx6FieldValues(const PqxFileNode *pField)
{
    std::vector<double> lValues;
    if (pField)
        for (const PqxFileValue &lValue : pField->mValues)
            lValues.push_back(lValue.AsReal());
    return lValues;
}

/// The values of a field read back, as texts; none for a missing field.
inline std::vector<std::string> Pqx6FieldTexts(const PqxFileNode *pField)
{
    std::vector<std::string> lTexts;
    if (pField)
        for (const PqxFileValue &lValue : pField->mValues)
            lTexts.push_back(lValue.AsText());
    return lTexts;
}

/// Writes the document through `Write` into a version-6 file of the mode at the path and closes
/// it; a failure names the step and the writer's error.
inline ::testing::AssertionResult Pqx6WriteFile(KPqxSdkManager &pManager, KPqxExporter &pExporter,
                                                KPqxDocument *pDocument, const std::string &pPath, int pMode,
                                                const char *pVersion = "PQX201000")
{
    KPqxWriterPqx6 lWriter(pManager, pExporter, 0);
    lWriter.SetFileMode(pMode);
    lWriter.SetFileExportVersion(pVersion);
    if (!lWriter.FileCreate(pPath.c_str()))
        return ::testing::AssertionFailure() << "create: " << lWriter.GetLastErrorString();
    if (!lWriter.Write(pDocument) || lWriter.GetLastErrorID() != -1)
        return ::testing::AssertionFailure() << "write: " << lWriter.GetLastErrorString();
    if (!lWriter.FileClose())
        return ::testing::AssertionFailure() << "close: " << lWriter.GetLastErrorString();
    return ::testing::AssertionSuccess();
}

/// A version-6 writer whose body runs the test's step, if any, into the writer's file.
class Pqx6TestWriter : public KPqxWriterPqx6
{
public:
    using KPqxWriterPqx6::KPqxWriterPqx6;
    using KPqxWriterPqx6::mFile;
    using KPqxWriterPqx6::mMovedObjects;
    using KPqxWriterPqx6::mOutsideObjects;
    using KPqxWriterPqx6::mProperties70Mode;
    using KPqxWriterPqx6::mPropertyTemplateMode;
    using KPqxWriterPqx6::mReferenceTable;
    using KPqxWriterPqx6::mScene;

    bool WriteDocumentBody(KPqxDocument *pDocument, KPqxFile *pFile) override
    {
        if (mBody && pDocument)
            mBody(*this);
        return KPqxWriterPqx6::WriteDocumentBody(pDocument, pFile);
    }
    std::function<void(Pqx6TestWriter &)> mBody;
};

class Writer6Fixture : public WriterFixture
{
protected:
    Owned<Pqx6TestWriter> NewWriter6(int pFileMode, const char *pVersion = "PQX201000")
    {
        Owned<Pqx6TestWriter> lWriter(KPqxNew<Pqx6TestWriter>(*mManager, *mExporter, 0));
        lWriter->SetFileMode(pFileMode);
        lWriter->SetFileExportVersion(pVersion);
        return lWriter;
    }

    static KTime Seconds6(double pSeconds)
    {
        KTime lTime;
        lTime.SetSeconds(pSeconds);
        return lTime;
    }

    /// The document written through `Write` into a new file of the mode and read back; the
    /// file's bytes are kept in `mWrittenText`.
    PqxFileTree WriteWhole6(KPqxDocument *pDocument, int pMode)
    {
        const std::string lPath = Path("whole6_" + std::to_string(mWrittenFiles++) + ".pqx");
        EXPECT_TRUE(Pqx6WriteFile(*mManager, *mExporter, pDocument, lPath, pMode));
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        mWrittenText.assign(lBytes.begin(), lBytes.end());
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        return lTree;
    }

    /// What the writer writes into a version-6 memory file of the encoding (given the place of
    /// its own file for the time), read back.
    PqxFileTree WriteInto6(Pqx6TestWriter &pWriter, bool pBinary, const std::function<void()> &pWrite)
    {
        return WriteIntoMemory(pWriter.mFile, &pWriter, pBinary, 6100, pWrite);
    }
};

} // namespace pqxsdk_2012_0::test
