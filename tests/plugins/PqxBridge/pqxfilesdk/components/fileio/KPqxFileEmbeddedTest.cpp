// Files embedded in native files: the values a disk file becomes in both encodings, and their
// extraction into the media folder; and enciphered files, whose sections follow a key block.
#include "PqxFileFixtures.h"

#include "fileio/KPqxBase64.h"
#include "fileio/KPqxCrcStream.h"
#include "fileio/KPqxStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace pqxsdk_2012_0::test {
namespace {

namespace fs = std::filesystem;

// The generator is seeded, so a given size and seed yield the same bytes on every run. Tests that
// embed two sources pass different seeds and sizes, so the content of one cannot be mistaken for
// the other's.
std::vector<unsigned char> SampleBytes(size_t pSize, unsigned pSeed)
{
    std::mt19937 lRandom(pSeed);
    return RandomBytes(lRandom, pSize);
}

TEST(PqxEmbeddedFiles, ABinaryFieldHoldsTheFileOnceAsOneRawValue)
{
    StreamFolder lFolder;
    const std::string lSource = lFolder.File("tex.png");
    const std::vector<unsigned char> lContent = SampleBytes(300, 1);
    WriteFileBytes(lSource, lContent);
    const std::string lPath = lFolder.File("embed.pqx");
    {
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false));
        lFile.FieldWriteBegin("Content");
        EXPECT_TRUE(lFile.WriteEmbeddedFile(lSource.c_str(), nullptr));
        // The same source a second time within one field answers true but adds no value. The
        // listing below would show it otherwise: two copies would give count=2 and a length of
        // 610.
        EXPECT_TRUE(lFile.WriteEmbeddedFile(lSource.c_str(), nullptr)) << "embedded already: nothing written";
        lFile.FieldWriteEnd();
        lFile.FieldWriteBegin("Missing");
        // A source that cannot be found answers false without setting an error, so the last error
        // is still -1 when it is checked before the close. The field stays open and can take the
        // value of the next call.
        EXPECT_FALSE(lFile.WriteEmbeddedFile(lFolder.File("none.png").c_str(), nullptr));
        EXPECT_TRUE(lFile.WriteEmbeddedFile(lFolder.File("none.png").c_str(), lSource.c_str()))
            << "the alternative path is read";
        lFile.FieldWriteEnd();
        EXPECT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
        ASSERT_TRUE(lFile.ProjectClose());
    }
    const std::vector<std::string> lListing = PqxListing(lPath);
    const std::string lHex = PqxHex(lContent.data(), lContent.size());
    EXPECT_EQ(PqxLinesStarting(lListing, "record /Content at=").size(), 1u);
    // The length counts the whole value: one byte for the code 'R', four for the size and 300 for
    // the content, 305 together.
    EXPECT_NE(PqxLinesStarting(lListing, "record /Content ").at(0).find(" count=1 length=305"), std::string::npos);
    // The search goes by prefix and would also accept a longer line. Comparing the line found with
    // the full text shows that nothing follows the 300 bytes.
    EXPECT_EQ(PqxLinesStarting(lListing, "value /Content 0 R " + lHex), (std::vector<std::string>{"value /Content 0 R " + lHex}));
    EXPECT_EQ(PqxLinesStarting(lListing, "value /Missing 0 R " + lHex).size(), 1u);
}

TEST(PqxEmbeddedFiles, ATextFieldHoldsOneBase64ValuePerChunkAfterAComma)
{
    StreamFolder lFolder;
    const std::string lSource = lFolder.File("clip.bin");
    // A chunk is 524288 bytes, which leaves 2 when divided by 3. The Base64 text of the first
    // chunk therefore ends in padding, and encoding the file in one run would give a different
    // text than encoding it chunk by chunk. The 10 bytes beyond the chunk force a second value.
    const size_t lChunk = 0x80000;
    const std::vector<unsigned char> lContent = SampleBytes(lChunk + 10, 2);
    WriteFileBytes(lSource, lContent);
    const std::string lPath = lFolder.File("embed.pqx");
    {
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, false, false));
        lFile.FieldWriteBegin("Content");
        EXPECT_TRUE(lFile.WriteEmbeddedFile(lSource.c_str(), nullptr));
        lFile.FieldWriteEnd();
        ASSERT_TRUE(lFile.ProjectClose());
    }
    const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    const std::string lText(lBytes.begin(), lBytes.end());
    KString lFirst;
    KString lSecond;
    // Each chunk is encoded on its own, as the writer does it, so the padding falls at the end of
    // each value and a reader can decode the values one after the other.
    KPqxBase64::EncodeToString(lContent.data(), int(lChunk), lFirst);
    KPqxBase64::EncodeToString(lContent.data() + lChunk, 10, lSecond);
    // The value list opens with a comma straight after the field name, then each quoted value
    // stands on a line of its own behind one space. The search covers the layout as well as the
    // encoded bytes.
    const std::string lExpected = std::string("Content: ,\n \"") + lFirst.BufferConst() + "\",\n \"" + lSecond.BufferConst() +
                                  "\"\n";
    EXPECT_NE(lText.find(lExpected), std::string::npos);
}

TEST(PqxEmbeddedFiles, TheSizeTheHeaderStatesIsExactlyWhatIsCopied)
{
    // Files of the system's kernel interfaces report sizes their reads do not give: one of
    // 4096 bytes that reads short stands for a file that shrinks, one of 0 that reads more for
    // one that grows.
    const char *lShrinks = "/sys/kernel/mm/transparent_hugepage/enabled";
    const char *lGrows = "/proc/self/status";
    struct stat lStat;
    // What these two files report depends on the kernel and on how it is configured, so the sizes
    // are checked first and the test is skipped where either differs.
    if (stat(lShrinks, &lStat) != 0 || lStat.st_size != 4096 || stat(lGrows, &lStat) != 0 || lStat.st_size != 0)
        GTEST_SKIP() << "no kernel files of that kind here";
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("sizes.pqx");
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false));
    // The growing file comes first because its success is checked by an error id of -1. The
    // shrinking file sets an error, after which that check could no longer be made on this object.
    lFile.FieldWriteBegin("Grows");
    EXPECT_TRUE(lFile.WriteEmbeddedFile(lGrows, nullptr));
    lFile.FieldWriteEnd();
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    lFile.FieldWriteBegin("Shrinks");
    // The size of 4096 is stated before the content is read, so a read that ends early leaves the
    // value shorter than announced. The call answers false and records a read error rather than
    // reporting a complete value.
    EXPECT_FALSE(lFile.WriteEmbeddedFile(lShrinks, nullptr));
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eReadError);
    EXPECT_STREQ(lFile.GetLastErrorString(), "Read error");
    lFile.ProjectClose();
    const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    // The value of the growing file is 'R' and a size of 0.
    const unsigned char lEmptyRaw[] = {'R', 0, 0, 0, 0};
    // A size of 0 means that no content byte is copied, although the file does give bytes when
    // read. The value is then just the code and four zero bytes.
    EXPECT_NE(std::search(lBytes.begin(), lBytes.end(), std::begin(lEmptyRaw), std::end(lEmptyRaw)), lBytes.end());
}

/// A scratch root with "scene.pqx" and the temporary folder "tmp" in it; sources embedded
/// into the file are written under "src".
class EmbeddedScene
{
public:
    // The scope receives the path of "tmp" before the folder exists; the constructor body creates
    // it. The two source folders let tests embed files of equal name from different places.
    EmbeddedScene()
        : mTemp(mRoot.File("tmp"))
    {
        fs::create_directories(Path("tmp"));
        fs::create_directories(Path("src/a"));
        fs::create_directories(Path("src/b"));
    }
    std::string Path(const std::string &pName) const { return mRoot.File(pName); }
    std::string MediaFile(const std::string &pName) const { return Path("scene.pqm/" + pName); }
    // The folder's name carries the user id: for user 1000 it is "tmp/kpqx-1000/". The path ends
    // in a slash, so tests append the file name directly.
    std::string PrivateTemp() const { return Path("tmp/kpqx-" + std::to_string(getuid())) + "/"; }

    /// Writes the file with one field "Content" per source, each embedding it.
    void Write(const std::vector<std::string> &pSources, bool pBinary = true, bool pEncrypted = false)
    {
        // A failed ASSERT leaves only this function, not the test that called it. The test then
        // goes on to its own checks, where opening the scene shows the failure again.
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(Path("scene.pqx").c_str(), nullptr, pBinary, pEncrypted));
        for (const std::string &lSource : pSources) {
            lFile.FieldWriteBegin("Content");
            EXPECT_TRUE(lFile.WriteEmbeddedFile(Path(lSource).c_str(), nullptr)) << lSource;
            lFile.FieldWriteEnd();
        }
        ASSERT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
        ASSERT_TRUE(lFile.ProjectClose());
    }
    // The version 7 setting is made before the open. The third argument turns the CRC check off,
    // which these files need because the writer adds no trailer to them.
    bool Open(KPqxFile &pFile) const
    {
        pFile.SetVersion7(true);
        return pFile.ProjectOpen(Path("scene.pqx").c_str(), nullptr, false, true);
    }

    struct Extracted
    {
        bool mResult = false;
        bool mWritten = false;
        std::string mName;
        std::string mRelative;
    };
    /// Extracts the current instance of "Content" under the name.
    static Extracted Extract(KPqxFile &pFile, const std::string &pName, const char *pFolder = nullptr)
    {
        // Both strings go in and come out: the name enters as the source path and is replaced by
        // the path of the extracted file, and the relative name is replaced likewise. The fixed
        // "relative.png" makes it visible whether the call has set it.
        Extracted lOut;
        KString lName(pName.c_str());
        KString lRelative("relative.png");
        // This is an EXPECT because the function returns a value, which an ASSERT does not allow.
        // Begin takes the current instance and the End below moves to the next, so calling this
        // twice extracts the first and then the second "Content" field.
        EXPECT_TRUE(pFile.FieldReadBegin("Content"));
        lOut.mResult = pFile.ExtractEmbeddedFile(lName, lRelative, pFolder, lOut.mWritten);
        pFile.FieldReadEnd();
        lOut.mName = lName.BufferConst();
        lOut.mRelative = lRelative.BufferConst();
        return lOut;
    }

    // The root is declared before the temporary folder scope because that scope is built from a
    // path inside it. Members are destroyed in reverse order, so the scope ends while the root
    // object still exists.
    StreamFolder mRoot;
    PqxTempFolderScope mTemp;
};

TEST(PqxEmbeddedFiles, EmbeddedThenExtractedFilesAreEqualInEveryEncoding)
{
    struct Case
    {
        const char *mName;
        bool mBinary;
        bool mEncrypted;
    };
    for (const Case &lCase : {Case{"binary", true, false}, Case{"text", false, false}, Case{"enciphered", true, true}}) {
        SCOPED_TRACE(lCase.mName);
        EmbeddedScene s;
        // Two chunks in text.
        const std::vector<unsigned char> lContent = SampleBytes(0x80000 + 77, 3);
        WriteFileBytes(s.Path("src/a/tex.png"), lContent);
        s.Write({"src/a/tex.png"}, lCase.mBinary, lCase.mEncrypted);
        // With the source gone, the bytes compared at the end can come only from the scene file.
        fs::remove(s.Path("src/a/tex.png"));
        KPqxFile lFile;
        ASSERT_TRUE(s.Open(lFile)) << lFile.GetLastErrorString();
        const EmbeddedScene::Extracted e = EmbeddedScene::Extract(lFile, s.Path("src/a/tex.png"));
        EXPECT_TRUE(e.mResult);
        EXPECT_TRUE(e.mWritten);
        EXPECT_TRUE(lFile.IsEmbeddedExtraction());
        // The media folder lies beside the file and takes its base name, so "scene.pqx" gives
        // "scene.pqm". The relative name is the same path seen from the file's own folder.
        EXPECT_EQ(e.mName, s.MediaFile("tex.png"));
        EXPECT_EQ(e.mRelative, "scene.pqm/tex.png");
        EXPECT_EQ(ReadFileBytes(e.mName), lContent);
    }
}

TEST(PqxEmbeddedFiles, NamesTakenGoToNumberedFoldersAndASourceIsExtractedOnce)
{
    EmbeddedScene s;
    const std::vector<unsigned char> lFirst = SampleBytes(100, 4);
    const std::vector<unsigned char> lSecond = SampleBytes(120, 5);
    WriteFileBytes(s.Path("src/a/tex.png"), lFirst);
    WriteFileBytes(s.Path("src/b/tex.png"), lSecond);
    // Both sources end in "tex.png", so they compete for one name in the media folder. The first
    // keeps it and the second moves to the numbered folder "1".
    s.Write({"src/a/tex.png", "src/b/tex.png"});
    KPqxFile lFile;
    ASSERT_TRUE(s.Open(lFile));
    const EmbeddedScene::Extracted a = EmbeddedScene::Extract(lFile, s.Path("src/a/tex.png"));
    const EmbeddedScene::Extracted b = EmbeddedScene::Extract(lFile, s.Path("src/b/tex.png"));
    EXPECT_TRUE(a.mResult && a.mWritten && b.mResult && b.mWritten);
    EXPECT_EQ(a.mName, s.MediaFile("tex.png"));
    EXPECT_EQ(b.mName, s.MediaFile("1/tex.png"));
    EXPECT_EQ(b.mRelative, "scene.pqm/1/tex.png");
    EXPECT_EQ(ReadFileBytes(a.mName), lFirst);
    EXPECT_EQ(ReadFileBytes(b.mName), lSecond);
    // The same source again: the file extracted before, not written again.
    lFile.FieldReadResetPosition();
    // After the reset the current "Content" instance is the first one, which holds the bytes of
    // src/a. The answer is nevertheless the file already extracted for src/b, which shows that the
    // lookup goes by source name and that the field's bytes are not written out again.
    const EmbeddedScene::Extracted c = EmbeddedScene::Extract(lFile, s.Path("src/b/tex.png"));
    EXPECT_TRUE(c.mResult);
    EXPECT_FALSE(c.mWritten);
    EXPECT_EQ(c.mName, s.MediaFile("1/tex.png"));
    EXPECT_EQ(ReadFileBytes(c.mName), lSecond);

    KString lNumbered;
    // "tex.png" and "1/tex.png" are both taken by now, so the next free number is 2. The last
    // argument tells whether the numbered folder is to be created.
    lFile.MakeUniqueEmbeddedPath(s.MediaFile("").c_str(), "tex.png", lNumbered, false);
    EXPECT_EQ(std::string(lNumbered), s.MediaFile("2/tex.png"));
    EXPECT_FALSE(fs::exists(s.MediaFile("2"))) << "made only when asked";
}

TEST(PqxEmbeddedFiles, AFieldWithoutBytesLeavesNoFileAndAnswersFalse)
{
    EmbeddedScene s;
    WriteFileBytes(s.Path("src/a/empty.png"), {});
    s.Write({"src/a/empty.png"});
    KPqxFile lFile;
    ASSERT_TRUE(s.Open(lFile));
    // Embedding the empty file succeeds and stores a raw value of size 0. Extracting it fails, and
    // no empty file stays behind that later code could take for real media.
    const EmbeddedScene::Extracted e = EmbeddedScene::Extract(lFile, s.Path("src/a/empty.png"));
    EXPECT_FALSE(e.mResult);
    EXPECT_FALSE(e.mWritten);
    EXPECT_FALSE(fs::exists(s.MediaFile("empty.png")));
}

TEST(PqxEmbeddedFiles, NamesThatAreNotPlainFileNamesAreRefused)
{
    EmbeddedScene s;
    WriteFileBytes(s.Path("src/a/tex.png"), SampleBytes(50, 6));
    s.Write({"src/a/tex.png"});
    KPqxFile lFile;
    ASSERT_TRUE(s.Open(lFile));
    // The last path component decides: "x/.." ends in "..", and "dir/" ends in an empty name. The
    // last two names contain control characters.
    for (const std::string &lName : {std::string(""), std::string("."), std::string(".."), std::string("x/.."),
                                    std::string("dir/"), std::string("bad\x01name"), std::string("tab\tname")}) {
        // Each extraction moves past the only "Content" instance. Without the reset the second
        // name would be refused for lack of a field and not because of the name.
        lFile.FieldReadResetPosition();
        const EmbeddedScene::Extracted e = EmbeddedScene::Extract(lFile, lName);
        EXPECT_FALSE(e.mResult) << lName;
        EXPECT_FALSE(e.mWritten) << lName;
    }
    // Even the media folder is absent, so a name is refused before any folder is created.
    EXPECT_FALSE(fs::exists(s.Path("scene.pqm"))) << "nothing was written";
    // A name whose folders climb out keeps only its last component, inside the media folder.
    lFile.FieldReadResetPosition();
    const EmbeddedScene::Extracted e = EmbeddedScene::Extract(lFile, "../../../outside/evil.png");
    EXPECT_TRUE(e.mResult);
    EXPECT_EQ(e.mName, s.MediaFile("evil.png"));
}

TEST(PqxEmbeddedFiles, ALinkPlantedAtTheTargetIsNotFollowed)
{
    EmbeddedScene s;
    const std::vector<unsigned char> lContent = SampleBytes(64, 7);
    WriteFileBytes(s.Path("src/a/tex.png"), lContent);
    s.Write({"src/a/tex.png"});
    const std::vector<unsigned char> lKept = {'k', 'e', 'e', 'p'};
    WriteFileBytes(s.Path("victim.txt"), lKept);
    // The media folder has to exist beforehand, since the link is placed in it under the exact
    // name the extraction would choose first.
    fs::create_directories(s.Path("scene.pqm"));
    fs::create_symlink(s.Path("victim.txt"), s.MediaFile("tex.png"));
    KPqxFile lFile;
    ASSERT_TRUE(s.Open(lFile));
    const EmbeddedScene::Extracted e = EmbeddedScene::Extract(lFile, s.Path("src/a/tex.png"));
    EXPECT_EQ(ReadFileBytes(s.Path("victim.txt")), lKept);
    // The first fallback: this user's temporary folder.
    EXPECT_TRUE(e.mResult);
    EXPECT_TRUE(e.mWritten);
    // The link does not count as an ordinary name already taken: the file goes to the private
    // temporary folder and not to "scene.pqm/1".
    EXPECT_EQ(e.mName, s.PrivateTemp() + "tex.png");
    EXPECT_EQ(ReadFileBytes(e.mName), lContent);
}

TEST(PqxEmbeddedFiles, FilesWithoutAPathExtractIntoTheTemporaryFolderAndGivenFoldersAreUsed)
{
    EmbeddedScene s;
    const std::vector<unsigned char> lContent = SampleBytes(80, 8);
    WriteFileBytes(s.Path("src/a/clip.avi"), lContent);
    s.Write({"src/a/clip.avi"});
    // The buffer is declared outside the inner block, so it outlives the file object that is
    // opened on it.
    std::vector<unsigned char> lBytes = ReadFileBytes(s.Path("scene.pqx"));
    {
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true));
        const EmbeddedScene::Extracted e = EmbeddedScene::Extract(lFile, s.Path("src/a/clip.avi"));
        EXPECT_TRUE(e.mResult && e.mWritten);
        EXPECT_EQ(e.mName, s.PrivateTemp() + "clip.avi");
        EXPECT_EQ(ReadFileBytes(e.mName), lContent);
    }
    KPqxFile lFile;
    ASSERT_TRUE(s.Open(lFile));
    // A folder given by the caller is used in place of the media folder. Nothing created "given"
    // before, so the extraction creates it.
    const EmbeddedScene::Extracted e = EmbeddedScene::Extract(lFile, s.Path("src/a/clip.avi"), s.Path("given").c_str());
    EXPECT_TRUE(e.mResult && e.mWritten);
    EXPECT_EQ(e.mName, s.Path("given/clip.avi"));
    EXPECT_EQ(ReadFileBytes(e.mName), lContent);
}

TEST(PqxEncipheredFile, TheKeyBlockFollowsTheHeaderAndTheRestIsEnciphered)
{
    // The file is written once plain and once enciphered with the same fields. The clock and the
    // random source are fixed, so the two runs do not differ by time stamps or drawn bytes.
    const auto lWrite = [](bool pEncrypted) {
        const PqxFixedClockScope lClock;
        // Byte i is i * 13 + 5 cut to eight bits: 5, 18, 31, and at i = 20 the sum 265 becomes 9.
        // The source is installed before the file is created, so it is in place whenever the key
        // block is drawn.
        KPqxFile::SetRandomSource([](unsigned char *outBytes, size_t pCount) {
            for (size_t i = 0; i < pCount; ++i)
                outBytes[i] = static_cast<unsigned char>(i * 13 + 5);
        });
        KPqxFile lFile;
        EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, pEncrypted));
        EXPECT_EQ(lFile.IsEncrypted(), pEncrypted);
        lFile.FieldWriteIntField("Answer", 42);
        lFile.FieldWriteBegin("Name");
        lFile.FieldWriteString("enciphered");
        lFile.FieldWriteEnd();
        std::vector<unsigned char> lBytes = PqxCloseToBytes(lFile);
        // The random source is static and shared by all files, so it is put back before returning;
        // otherwise later tests would draw the same fixed bytes.
        KPqxFile::SetRandomSource(nullptr);
        return lBytes;
    };
    const std::vector<unsigned char> lPlain = lWrite(false);
    const std::vector<unsigned char> lEnciphered = lWrite(true);
    const size_t lHeader = kPqxBinaryHeaderEnd;
    const size_t lKeyBlock = KPqxFileConstants::kKeyBlockSize;
    ASSERT_GT(lEnciphered.size(), lHeader + lKeyBlock);
    // The file start and header extension differ only in "EncryptionType"; the null record
    // that ends the header is plain.
    EXPECT_EQ(std::vector<unsigned char>(lEnciphered.begin() + long(lHeader) - 13, lEnciphered.begin() + long(lHeader)),
              std::vector<unsigned char>(13, 0));
    // The key block holds the drawn bytes as they are, so the pattern of the fixed source can be
    // read directly behind the header.
    for (size_t i = 0; i < lKeyBlock; ++i)
        ASSERT_EQ(lEnciphered[lHeader + i], static_cast<unsigned char>(i * 13 + 5)) << i;
    const std::vector<unsigned char> lRest(lEnciphered.begin() + long(lHeader + lKeyBlock), lEnciphered.end());
    // What follows the key block is made of whole 16-byte blocks, so the end of the content is
    // filled up to the next multiple of 16.
    EXPECT_EQ(lRest.size() % 16, 0u);
    // The section starts after the key block in the one, after the header in the other.
    ASSERT_GE(lRest.size(), 64u);
    ASSERT_GE(lPlain.size(), lHeader + 64);
    EXPECT_NE(std::vector<unsigned char>(lRest.begin(), lRest.begin() + 64),
              std::vector<unsigned char>(lPlain.begin() + long(lHeader), lPlain.begin() + long(lHeader) + 64));
    // Field names stand as plain letters in an unenciphered binary file, so finding "Answer" here
    // would mean that a part of the section had escaped the cipher.
    const std::string lName = "Answer";
    EXPECT_EQ(std::search(lRest.begin(), lRest.end(), lName.begin(), lName.end()), lRest.end());
}

TEST(PqxEncipheredFile, ItReadsBackFieldForFieldAndPassesTheCrcCheckOnlyWithItsTrailer)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("secret.pqx");
    {
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, true));
        lFile.FieldWriteIntField("Answer", 42);
        lFile.FieldWriteBegin("Name");
        lFile.FieldWriteString("enciphered");
        lFile.FieldWriteEnd();
        lFile.FieldWriteBegin("Model");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteDoubleField("Inner", 2.5);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        // The main section has to be closed before an extended one can begin. The second section
        // checks that deciphering also works for content that does not directly follow the key
        // block.
        ASSERT_TRUE(lFile.ProjectCloseSection());
        ASSERT_TRUE(lFile.ProjectCreateExtendedSection(false));
        lFile.FieldWriteIntField("Second", 2);
        ASSERT_TRUE(lFile.ProjectClose());
    }
    // The function returns nothing, so ASSERT may be used inside it. When the open fails, as one
    // call expects, it checks that the missing trailer was the cause and leaves before any field
    // is read.
    const auto lRead = [&](bool pCheckCrc, bool pExpectOpen) {
        KPqxFile lFile;
        lFile.SetVersion7(true);
        const bool lOpened = lFile.ProjectOpen(lPath.c_str(), nullptr, pCheckCrc, true);
        EXPECT_EQ(lOpened, pExpectOpen) << lFile.GetLastErrorString();
        if (!lOpened) {
            EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eCrcCheckFailed);
            return;
        }
        EXPECT_TRUE(lFile.IsEncrypted());
        EXPECT_EQ(lFile.FieldReadIntField("Answer", 0), 42);
        ASSERT_TRUE(lFile.FieldReadBegin("Name"));
        EXPECT_STREQ(lFile.FieldReadString(), "enciphered");
        lFile.FieldReadEnd();
        ASSERT_TRUE(lFile.FieldReadBegin("Model"));
        ASSERT_TRUE(lFile.FieldReadBlockBegin());
        EXPECT_EQ(lFile.FieldReadDoubleField("Inner", 0.0), 2.5);
        lFile.FieldReadBlockEnd();
        lFile.FieldReadEnd();
        ASSERT_TRUE(lFile.ProjectCloseSection());
        ASSERT_EQ(lFile.GetExtendedSectionCount(), 1);
        ASSERT_TRUE(lFile.ProjectOpenExtendedSection(0)) << lFile.GetLastErrorString();
        EXPECT_EQ(lFile.FieldReadIntField("Second", 0), 2);
    };
    lRead(false, true);
    lRead(true, false);
    {
        // A CRC stream in writing mode appends the trailer when it closes.
        KPqxStream *lPlain = KPqxFile::CreateStream();
        // The mode "r+b" opens the existing file for writing without emptying it.
        ASSERT_TRUE(lPlain->Open(lPath.c_str(), "r+b"));
        KPqxCrcStream lCrc(0, lPlain, eKPqxStreamWriting, true);
        // The position is moved to the end because the trailer has to come after the last byte
        // already in the file.
        ASSERT_EQ(lCrc.Seek(eKPqxSeekEnd, 0), 0);
        ASSERT_TRUE(lCrc.Close());
    }
    lRead(true, true);
}

} // namespace
} // namespace pqxsdk_2012_0::test
