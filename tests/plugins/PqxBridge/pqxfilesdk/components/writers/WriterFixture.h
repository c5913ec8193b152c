#pragma once
// A manager with an exporter and its option tree for the writers' tests, version-7 writers
// built as the registry builds them, and a folder of their own for the files they write.
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxIOSettings.h"
#include "system/KPqxProgress.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxWriterPqx7.h"
#include "support/pqx/PqxFileTree.h"
#include "writers/KPqxWriterPqx7State.h"

#include "../../ManagedObjects.h"
#include "../fileio/StreamFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

class WriterFixture : public ManagedObjects
{
protected:
    WriterFixture()
        : mExporter(KPqxExporter::Create(mManager, "exporter"))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        mExporter->SetIOSettings(mSettings);
    }
    ~WriterFixture() override
    {
        mExporter->Destroy();
        mSettings->Destroy();
    }

    /// A version-7 writer of the variant (0 text, 1 binary, 2 enciphered) for the export
    /// version.
    Owned<KPqxWriterPqx7> NewWriter(int pVariant, const char *pVersion = "PQX201200")
    {
        Owned<KPqxWriterPqx7> lWriter(KPqxNew<KPqxWriterPqx7>(*mManager, mExporter, pVariant, 0));
        lWriter->SetFileExportVersion(pVersion);
        return lWriter;
    }

    /// Creates the file, writes the document and closes the file; false with the writer's
    /// error text as the failure message.
    ::testing::AssertionResult WriteDocument(KPqxWriterPqx7 &pWriter, KPqxDocument *pDocument,
                                             const std::string &pPath)
    {
        if (!pWriter.FileCreate(pPath.c_str()))
            return ::testing::AssertionFailure() << "create: " << pWriter.GetLastErrorString();
        pWriter.Write(pDocument);
        if (pWriter.GetLastErrorID() != -1)
            return ::testing::AssertionFailure() << "write: " << pWriter.GetLastErrorString();
        if (!pWriter.FileClose())
            return ::testing::AssertionFailure() << "close: " << pWriter.GetLastErrorString();
        return ::testing::AssertionSuccess();
    }

    /// What the writer writes into a memory file of the encoding (given the place of its own
    /// file for the time), read back.
    PqxFileTree WriteInto(KPqxWriterPqx7 &pWriter, bool pBinary, const std::function<void()> &pWrite)
    {
        return WriteIntoMemory(pWriter.GetState().mFile, &pWriter, pBinary, 7200, pWrite);
    }

    /// The same for the writer whose file is kept in the slot, in a container of the version.
    PqxFileTree WriteIntoMemory(KPqxFile *&ioSlot, void *pWriter, bool pBinary, int pVersion,
                                const std::function<void()> &pWrite)
    {
        KPqxFile lFile(pBinary);
        lFile.SetVersion7(pVersion >= 7000);
        KPqxFileHeaderInfo lHeader;
        lHeader.mFileVersion = pVersion;
        EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, pWriter, pBinary, false, &lHeader));
        KPqxFile *lOwn = ioSlot;
        ioSlot = &lFile;
        pWrite();
        ioSlot = lOwn;
        return CloseAndReadMemory(lFile);
    }

    /// Closes the memory file and reads back what it holds.
    static PqxFileTree CloseAndReadMemory(KPqxFile &pFile)
    {
        void *lBytes = nullptr;
        size_t lSize = 0;
        EXPECT_TRUE(pFile.ProjectClose(&lBytes, &lSize));
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadMemory(lBytes, lSize)) << lTree.GetError();
        KPqxMemFree(lBytes);
        return lTree;
    }

    /// Writes the document into a file of its own with a new writer of the variant and
    /// version, and reads it back; the file's text (for a text file) and the writer's warnings
    /// are kept in `mWrittenText` and `mWrittenWarnings`.
    PqxFileTree WriteAndReadBack(KPqxDocument *pDocument, int pVariant = 1, const char *pVersion = "PQX201200",
                                 KPqxProgress *pProgress = nullptr)
    {
        const std::string lPath = Path("written" + std::to_string(mWrittenFiles++) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(pVariant, pVersion);
        lWriter->SetProgress(pProgress);
        EXPECT_TRUE(WriteDocument(*lWriter, pDocument, lPath));
        lWriter->GetWarnings(mWrittenWarnings);
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        mWrittenText = pVariant == 0 ? std::string(lBytes.begin(), lBytes.end()) : "";
        return lTree;
    }

    /// Copies every node's pivots and limits into its properties, as writing a node's block
    /// does, so that a snapshot taken afterwards shows only what else a write changes.
    static void SyncNodeProperties(KPqxDocument &pDocument)
    {
        for (int i = 0; i < pDocument.RootProperty.GetSrcObjectCountOfClass(KPqxNode::ClassId); ++i)
            static_cast<KPqxNode *>(pDocument.RootProperty.GetSrcObjectOfClass(KPqxNode::ClassId, i))
                ->UpdatePropertiesFromPivotsAndLimits();
    }

    /// The first block of "Objects" with the name, or null.
    static const PqxFileNode *FirstObjectBlock(const PqxFileTree &pTree, const std::string &pName)
    {
        if (const PqxFileNode *lObjects = pTree.Find("Objects"))
            for (const PqxFileNode &lChild : lObjects->mChildren)
                if (lChild.mName == pName)
                    return &lChild;
        return nullptr;
    }

    KPqxScene *NewScene(const char *pName = "scene") { return KPqxScene::Create(mManager, pName); }
    std::string Path(const std::string &pName) const { return mFolder.File(pName); }

    KPqxExporter *mExporter;
    KPqxIOSettings *mSettings;
    StreamFolder mFolder;
    int mWrittenFiles = 0;
    std::string mWrittenText;
    KString mWrittenWarnings;
};

} // namespace pqxsdk_2012_0::test
