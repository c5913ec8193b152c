#pragma once
// Files of one object record for the property block tests: the body writes the record's block
// through the container's writing interface, in either encoding, and a native reader of the
// version opens the file, its main section, and enters the record.
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxNode.h"

#include "support/pqx/PqxRecordWriter.h"

#include "../../ManagedObjects.h"
#include "../fileio/StreamFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pqxsdk_2012_0::test {

/// A "BinaryData" field of raw chunks.
inline void WriteChunks(KPqxFile &pFile, std::initializer_list<std::string> pChunks)
{
    WriteRecordField(pFile, "BinaryData", {}, [&](KPqxFile &f) {
        for (const std::string &lChunk : pChunks)
            f.FieldWriteRaw(lChunk.data(), int64_t(lChunk.size()));
    });
}

class PropertyBlockFixture : public ManagedObjects
{
protected:
    PropertyBlockFixture()
        : mImporter(KPqxImporter::Create(mManager, "importer"))
        , mNode(KPqxNode::Create(mManager, "node"))
    {
    }
    ~PropertyBlockFixture() override
    {
        mReader.reset();
        mImporter->Destroy();
    }

    /// Writes the file: one top-level "Obj" record whose block the body writes.
    std::string Write(int pVersion, bool pBinary, const FileBody &pBody)
    {
        std::string lName = "record";
        lName.append(std::to_string(++mFiles)).append(".pqx");
        const std::string lPath = mFolder.File(lName);
        KPqxFile lFile;
        KPqxFileHeaderInfo lInfo;
        lInfo.mFileVersion = pVersion;
        EXPECT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, pBinary, false, &lInfo));
        WriteRecordBlock(lFile, "Obj", pBody);
        EXPECT_TRUE(lFile.ProjectClose()) << lFile.GetLastErrorString();
        return lPath;
    }

    /// A fresh reader of the class opened on the written file, inside the "Obj" record.
    template <typename Reader>
    Reader &Open(int pVersion, bool pBinary, const FileBody &pBody)
    {
        const std::string lPath = Write(pVersion, pBinary, pBody);
        auto lReader = std::make_unique<Reader>(*mManager, *mImporter, 0);
        Reader &lOpened = *lReader;
        mReader = std::move(lReader);
        EXPECT_TRUE(lOpened.FileOpen(lPath.c_str())) << lOpened.GetLastErrorString();
        mFile = FileOf(lOpened);
        // The read flow opens the main section after the file opened.
        EXPECT_TRUE(File().ProjectOpenMainSection()) << File().GetLastErrorString();
        EXPECT_TRUE(File().FieldReadBegin("Obj"));
        EXPECT_TRUE(File().FieldReadBlockBegin());
        return lOpened;
    }

    /// A version-7 reader over a "Properties70" block of the records.
    KPqxReaderNative7 &Open7(bool pBinary, const FileBody &pRecords, const FileBody &pAfter = {})
    {
        return Open<KPqxReaderNative7>(7100, pBinary, [&](KPqxFile &f) {
            WriteRecordBlock(f, "Properties70", pRecords);
            if (pAfter)
                pAfter(f);
        });
    }
    /// A version-6 reader over a "Properties60" block of the records.
    KPqxReaderNative6 &Open6(bool pBinary, const FileBody &pRecords, const FileBody &pAfter = {},
                             const char *pBlock = "Properties60")
    {
        return Open<KPqxReaderNative6>(6100, pBinary, [&](KPqxFile &f) {
            WriteRecordBlock(f, pBlock, pRecords);
            if (pAfter)
                pAfter(f);
        });
    }

    KPqxFile &File() { return *mFile; }
    static KPqxFile *FileOf(KPqxReaderNative7 &pReader) { return pReader.GetData()->mFile; }
    static KPqxFile *FileOf(KPqxReaderNative6 &pReader) { return pReader.mFile; }
    static KPqxFile *FileOf(KPqxReaderNative5 &pReader) { return pReader.mFile; }

    StreamFolder mFolder;
    int mFiles = 0;
    KPqxImporter *mImporter;
    KPqxNode *mNode;
    std::unique_ptr<KPqxReader> mReader;
    KPqxFile *mFile = nullptr;
};

/// Both encodings, for tests that loop over them.
inline constexpr bool cEncodings[] = {true, false};

} // namespace pqxsdk_2012_0::test
