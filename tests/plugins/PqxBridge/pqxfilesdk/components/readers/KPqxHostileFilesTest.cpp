// Files made to mislead the readers: a media folder planted beside the file as a link to a
// folder outside, as a file or as another user's folder; text files of every version cut
// inside their blocks or with braces that do not balance; a document of a type that is no
// document. Each is refused with a reason, and nothing outside the file's own folders is
// written.
#include "EmbeddingFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>

namespace pqxsdk_2012_0::test::hostile {
namespace {

namespace fs = std::filesystem;

class PqxHostileFiles : public EmbeddingFixture
{
protected:
    /// A scene of four models with their property blocks, in the layout of the version.
    static PqxFixtureFile ModelScene(int pVersion)
    {
        PqxFixtureFile lFile(pVersion);
        PqxFixtureField &lObjects = lFile.Field("Objects");
        for (int i = 0; i < 4; ++i) {
            const std::string lName = "Model::M" + std::to_string(i);
            PqxFixtureField &lModel = pVersion >= 7000 ? lObjects.Field("Model").Long(100 + i).String(lName).String("Null")
                                                       : lObjects.Field("Model").String(lName).String("Null");
            PqxFixtureField &lProperties = lModel.Field(pVersion >= 7000 ? "Properties70" : "Properties60");
            for (const char *lProperty : {"Lcl Translation", "Visibility"}) {
                if (pVersion >= 7000)
                    lProperties.Field("P").String(lProperty).String("double").String("Number").String("").Double(i);
                else
                    lProperties.Field("Property").String(lProperty).String("double").String("").Double(i);
            }
        }
        return lFile;
    }

    /// Initialises a new importer on the file and imports it into a new scene; the importer's
    /// error text, empty when the import succeeded.
    std::string ImportError(const std::string &pPath)
    {
        KPqxImporter *lImporter = KPqxImporter::Create(mManager, "hostile");
        KPqxScene *lScene = KPqxScene::Create(mManager, "imported");
        const bool lImported = lImporter->Initialize(pPath.c_str(), -1, mSettings) && lImporter->Import(lScene);
        std::string lError = lImported ? std::string() : std::string(lImporter->GetLastErrorString());
        if (!lImported && lError.empty())
            lError = "(failed without a text)";
        lScene->Destroy();
        lImporter->Destroy();
        return lError;
    }

    /// The depth of braces outside quoted text before the position.
    static int DepthAt(const std::string &pText, size_t pPosition)
    {
        int lDepth = 0;
        bool lQuoted = false;
        for (size_t i = 0; i < pPosition; ++i) {
            if (pText[i] == '\n')
                lQuoted = false;
            else if (pText[i] == '"')
                lQuoted = !lQuoted;
            else if (!lQuoted && pText[i] == '{')
                ++lDepth;
            else if (!lQuoted && pText[i] == '}')
                --lDepth;
        }
        return lDepth;
    }

    std::string WriteText(const std::string &pName, const std::string &pText)
    {
        const std::string lPath = mFolder.File(pName);
        std::ofstream(lPath, std::ios::binary) << pText;
        return lPath;
    }
};

TEST_F(PqxHostileFiles, AMediaFolderThatIsALinkAFileOrAnotherUsersIsRefused)
{
    struct Row
    {
        const char *mCase;
        /// Plants the folder's stand-in; false when it cannot be planted here.
        std::function<bool(const std::string &pMedia, const std::string &pOutside)> mPlant;
    };
    const Row cRows[] = {
        {"a link to a folder outside",
         [](const std::string &pMedia, const std::string &pOutside) {
             fs::create_directory_symlink(pOutside, pMedia);
             return true;
         }},
        {"a file", [](const std::string &pMedia, const std::string &) { return bool(std::ofstream(pMedia)); }},
        {"another user's folder",
         [](const std::string &pMedia, const std::string &) {
             return mkdir(pMedia.c_str(), 0777) == 0 && chmod(pMedia.c_str(), 0777) == 0 &&
                    chown(pMedia.c_str(), geteuid() + 1, getegid()) == 0;
         }},
    };
    int lRow = 0;
    for (const Row &r : cRows) {
        SCOPED_TRACE(r.mCase);
        const std::string lStem = "planted" + std::to_string(++lRow);
        const std::string lMedia = mFolder.File(lStem + ".pqm");
        const std::string lOutside = mFolder.File(lStem + "-outside");
        Plant(lOutside + "/a.png", "original");
        if (!r.mPlant(lMedia, lOutside)) {
            // Giving a folder to another user takes the super-user.
            std::cout << "[ SKIPPED  ] " << r.mCase << ": cannot be planted by this user\n";
            continue;
        }
        const auto lUntouched = [&] {
            EXPECT_EQ(Bytes(lOutside + "/a.png"), "original");
            EXPECT_EQ(std::distance(fs::directory_iterator(lOutside), fs::directory_iterator()), 1);
            if (fs::is_directory(fs::symlink_status(lMedia))) {
                EXPECT_TRUE(fs::is_empty(lMedia)) << "nothing written into another user's folder";
            }
        };

        // The version-7 "Embedding" section: the read goes on without the media and says why.
        PqxFixtureFile lFixture(7100);
        PqxFixtureField &lFile = lFixture.Field("Embedding").Field("File");
        lFile.Field("Filename").String("a.png");
        AddBlobContent(lFile, "evil");
        {
            Owned<KPqxReaderNative7> lReader = Open<KPqxReaderNative7>(lFixture, true, nullptr, lStem + ".pqx");
            lReader->GetData()->mScene = mScene;
            EXPECT_TRUE(lReader->ReadEmbedding(mScene));
            const std::string lText = lReader->GetLastErrorString();
            EXPECT_NE(lText.find("Unable to create directory " + lMedia), std::string::npos) << lText;
        }
        lUntouched();

        // A file the container extracts goes to this user's temporary folder instead.
        PqxFixtureFile lContent(7100);
        lContent.Field("Content").Raw("evil");
        const std::string lPath = Write(lContent, true, lStem + ".pqx");
        KPqxFile lContainer;
        lContainer.SetVersion7Mode(true);
        ASSERT_TRUE(lContainer.ProjectOpen(lPath.c_str(), nullptr, false, true));
        ASSERT_TRUE(lContainer.FieldReadBegin("Content"));
        KString lName("a.png");
        KString lRelative("a.png");
        bool lWritten = false;
        EXPECT_TRUE(lContainer.ExtractEmbeddedFile(lName, lRelative, nullptr, lWritten));
        EXPECT_EQ(std::string(lName.BufferConst()), std::string(KPqxGetPrivateTempFolder().BufferConst()) + "/a.png");
        EXPECT_EQ(Bytes(lName.BufferConst()), "evil");
        EXPECT_EQ(lContainer.GetLastErrorID(), KPqxFile::eDirectoryNotCreated);
        EXPECT_NE(std::string(lContainer.GetLastErrorString()).find(lMedia), std::string::npos);
        lContainer.FieldReadEnd();
        lContainer.ProjectClose();
        fs::remove(lName.BufferConst());
        lUntouched();
    }
}

TEST_F(PqxHostileFiles, TextFilesCutInsideTheirBlocksOrWithUnbalancedBracesAreRefused)
{
    for (const int lVersion : {5800, 6100, 7100}) {
        SCOPED_TRACE(lVersion);
        const std::string lWhole = Bytes(Write(ModelScene(lVersion), false, "whole" + std::to_string(lVersion) + ".pqx"));
        ASSERT_EQ(ImportError(mFolder.File("whole" + std::to_string(lVersion) + ".pqx")), "") << "the whole file reads";
        const size_t lBody = lWhole.find('\n') + 1;
        const size_t lLastClose = lWhole.rfind('}');
        ASSERT_NE(lLastClose, std::string::npos);

        struct Case
        {
            std::string mName;
            std::string mText;
        };
        std::vector<Case> lCases = {
            {"a closing brace missing", lWhole.substr(0, lLastClose) + lWhole.substr(lLastClose + 1)},
            {"a closing brace too many", lWhole + "}\n"},
            {"an opening brace too many", lWhole + "Extra: 1 {\n"},
        };
        // Cuts inside a block, spread over the whole file.
        for (size_t lCut = lBody; lCut < lWhole.size(); lCut += 97)
            if (DepthAt(lWhole, lCut) > 0)
                lCases.push_back({"cut at " + std::to_string(lCut), lWhole.substr(0, lCut)});
        ASSERT_GT(lCases.size(), 8u);
        int lFile = 0;
        for (const Case &c : lCases) {
            const std::string lPath = WriteText("damaged" + std::to_string(lVersion) + "-" + std::to_string(++lFile) + ".pqx", c.mText);
            const std::string lError = ImportError(lPath);
            EXPECT_NE(lError.find("File is corrupted"), std::string::npos) << c.mName << ": " << lError;
        }
    }
}

TEST_F(PqxHostileFiles, ADocumentOfATypeThatIsNoDocumentFailsWithItsReason)
{
    PqxFixtureFile lFixture(7100);
    PqxFixtureField &lDocuments = lFixture.Field("Documents");
    lDocuments.Field("Count").Int(2);
    lDocuments.Field("Document").Long(1).String("Scene").String("Scene").Field("RootNode").Long(0);
    lDocuments.Field("Document").Long(2).String("Other").String("Sc\x7fne").Field("RootNode").Long(0);
    for (const bool lBinary : {true, false}) {
        const std::string lError = ImportError(Write(lFixture, lBinary, lBinary ? "documentb.pqx" : "documentt.pqx"));
        EXPECT_NE(lError.find("File is corrupted"), std::string::npos) << lError;
        EXPECT_NE(lError.find("\"Other\""), std::string::npos) << lError;
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test::hostile
