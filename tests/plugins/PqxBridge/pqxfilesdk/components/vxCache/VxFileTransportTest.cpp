// The local file transport and the file system front end on scratch folders, with
// std::filesystem as the independent view of what they did.
#include "iff/VLIB/vxFile.h"
#include "iff/VLIB/vxFileSystem.h"
#include "iff/VLIB/vxFileTransportFactory.h"
#include "iff/VLIB/vxLocalFileTransport.h"

#include "VxScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using vxUtil::Error;
using vxUtil::WString;
namespace fs = std::filesystem;

namespace {

// Replaces whatever the file held. The stream closes when the function returns, so the bytes are
// there for a transport that is opened afterwards.
void VxWriteFile(const std::string &pPath, const std::string &pBytes)
{
    std::ofstream lOut(pPath, std::ios::binary);
    lOut << pBytes;
}

// A missing file reads as an empty string, just like an empty one, so a test that cares about the
// difference also asks fs::exists.
std::string VxReadFile(const std::string &pPath)
{
    std::ifstream lIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(lIn), {});
}

std::string VxText(const WString &pText)
{
    return pText.toUtf8();
}

// Folder entries come in no guaranteed order, so listings are compared as sets.
std::set<std::string> VxNames(const std::vector<WString> &pEntries)
{
    std::set<std::string> lNames;
    for (const WString &lEntry : pEntries)
        lNames.insert(VxText(lEntry));
    return lNames;
}

/// A local transport that names itself otherwise, so that moves between the two cannot rename.
class VxOtherTransport : public LocalFileTransport
{
public:
    using LocalFileTransport::LocalFileTransport;
    WString name() const override { return WString(u"OtherTransport"); }
};

/// Accepts every name.
class VxOtherFactory : public vxUtil::FileTransportFactory
{
public:
    // Never answers null, so once this factory is asked for a transport, no other factory gets a
    // turn.
    vxUtil::FileTransport *create(const WString &pName) override { return new VxOtherTransport(pName); }
};

} // namespace

TEST(VxFileTransport, FactoryNamesAndPathParts)
{
    vxUtil::LocalFileTransportFactory lFactory;
    const std::pair<const char *, const char *> lNames[] = {
        {"file:///srv/c/x.mc", "/srv/c/x.mc"}, {"file:///C:/data/x.mc", "C:/data/x.mc"},
        {"/srv/c/x.mc", "/srv/c/x.mc"},         {"file:rel/x", "rel/x"},
        {"http://h/x", "http://h/x"},           {"FILE:///x", "FILE:///x"}};
    for (const auto &[lName, lPath] : lNames) {
        std::unique_ptr<vxUtil::FileTransport> lTransport(lFactory.create(WString(lName, vxUtil::EncodingUtf8)));
        ASSERT_NE(lTransport, nullptr);
        EXPECT_EQ(VxText(lTransport->path()), lPath) << lName;
    }
    LocalFileTransport lTransport("/a/b");
    EXPECT_EQ(VxText(lTransport.name()), "LocalFileTransport");
    EXPECT_EQ(lTransport.separator(), 47);
    EXPECT_EQ(VxText(lTransport.fileName()), "b");
    // The directory keeps its closing separator. A path without a separator, such as "abc", has
    // neither a file name nor a directory: both come back empty, not "abc".
    EXPECT_EQ(VxText(lTransport.directory()), "/a/");
    EXPECT_EQ(VxText(LocalFileTransport("abc").fileName()), "");
    EXPECT_EQ(VxText(LocalFileTransport(vxUtil::String("abc")).directory()), "");
    // toParent changes the transport's own path, and unlike directory() it leaves no closing
    // separator: "/a/b" becomes "/a".
    EXPECT_EQ(lTransport.toParent().code(), 0);
    EXPECT_EQ(VxText(lTransport.path()), "/a");
    // Neither path has a parent to go to: "/a" has just the leading separator and "a" has none.
    // The call then gives 12 and must leave the path as it was.
    for (const char *lNoParent : {"/a", "a"}) {
        LocalFileTransport lTop(lNoParent);
        EXPECT_EQ(lTop.toParent().code(), 12) << lNoParent;
        EXPECT_EQ(VxText(lTop.path()), lNoParent);
    }
}

TEST(VxFileTransport, OpenReadWriteAndTheEndOfAFile)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "f.bin";
    VxWriteFile(lPath, "hello");
    struct Case
    {
        uint32_t mFlags;
        std::string mWrite;
        std::string mAfter;
    };
    // Read, create or truncate, append, read and write.
    const Case lCases[] = {{4, "", "hello"}, {8, "new", "new"}, {16, "++", "new++"}, {4 | 8, "N", "New++"}};
    // The cases share one file and build on each other, so their order matters: "hello" is only
    // read, 8 replaces it with "new", 16 adds "++" at the end, and 4 | 8 keeps the content and
    // overwrites from the start, which turns "new++" into "New++".
    for (const Case &lCase : lCases) {
        LocalFileTransport lFile(lPath.c_str());
        ASSERT_EQ(lFile.open(lCase.mFlags).code(), 0) << lCase.mFlags;
        EXPECT_TRUE(lFile.isOpen());
        // The first case opens for reading alone and has nothing to write.
        if (!lCase.mWrite.empty()) {
            EXPECT_EQ(lFile.write(lCase.mWrite.data(), static_cast<uint32_t>(lCase.mWrite.size()), nullptr).code(), 0);
        }
        EXPECT_EQ(lFile.close().code(), 0);
        EXPECT_FALSE(lFile.isOpen());
        // Compared only after the close, because small writes may still wait in the stream's
        // buffer before it.
        EXPECT_EQ(VxReadFile(lPath), lCase.mAfter) << lCase.mFlags;
    }
    LocalFileTransport lMissing((lFolder / "missing").c_str());
    // A failed open leaves the transport closed, so the read and the write after it give 4, the
    // code for a transport that is not open.
    EXPECT_EQ(lMissing.open(4).code(), 18);
    EXPECT_EQ(lMissing.read(nullptr, 0, nullptr).code(), 4) << "not open";
    EXPECT_EQ(lMissing.write("x", 1, nullptr).code(), 4);

    // A read that reaches the end gives its bytes with code 3.
    LocalFileTransport lFile(lPath.c_str());
    ASSERT_EQ(lFile.open(4).code(), 0);
    char lBuffer[16] = {};
    uint32_t lCount = 0;
    // The file now holds the five bytes "New++". The first read takes "New" and gives 0. The
    // second asks for 16, finds two bytes left, and gives code 3 with a count of 2, so a caller
    // must use the count before treating 3 as the end.
    EXPECT_EQ(lFile.read(lBuffer, 3, &lCount).code(), 0);
    EXPECT_EQ(lFile.read(lBuffer, 16, &lCount).code(), 3);
    EXPECT_EQ(lCount, 2u);
    EXPECT_EQ(std::string(lBuffer, 2), "++");
    lFile.close();

    // Copies take the last, partial buffer along: 10000 bytes are 2 x 4096 + 1808.
    std::string lBig(10000, '\0');
    // As 7 is odd, every run of 256 bytes holds each byte value once, zeros and line ends
    // included, so a copy that treated the data as text would differ.
    for (size_t lIndex = 0; lIndex < lBig.size(); ++lIndex)
        lBig[lIndex] = static_cast<char>(lIndex * 7);
    VxWriteFile(lFolder / "big", lBig);
    // Both transports are still closed here. copyTo opens and closes the two files itself and
    // refuses a transport that is already open.
    LocalFileTransport lSource((lFolder / "big").c_str()), lCopy((lFolder / "copy").c_str());
    EXPECT_EQ(lSource.copyTo(lCopy).code(), 0);
    EXPECT_EQ(VxReadFile(lFolder / "copy"), lBig);

    // On Linux this device accepts an open but fails writes as if the disk were full. A megabyte
    // does not fit the stream's buffer, so the failure shows in the write itself.
    LocalFileTransport lFull("/dev/full");
    ASSERT_EQ(lFull.open(8).code(), 0);
    const std::string lMegabyte(1 << 20, 'x');
    EXPECT_EQ(lFull.write(lMegabyte.data(), static_cast<uint32_t>(lMegabyte.size()), &lCount).code(), 4);
    lFull.close();
    // Small writes wait in the stream's buffer: the close reports that they never arrived.
    ASSERT_EQ(lFull.open(8).code(), 0);
    EXPECT_EQ(lFull.write("x", 1, nullptr).code(), 0);
    EXPECT_EQ(lFull.close().code(), 4);
}

TEST(VxFileTransport, DirectoriesCopiesMovesAndRemovals)
{
    VxScratchFolder lFolder;
    LocalFileTransport lTop(lFolder.mPath.string().c_str());
    EXPECT_TRUE(lTop.isDirectory());
    // A folder that already exists gives 2 from makeDirectory. makeDirectories below creates the
    // missing parents x and x/y on its way to x/y/z.
    EXPECT_EQ(lTop.makeDirectory().code(), 2);
    LocalFileTransport lDeep((lFolder / "x/y/z").c_str());
    EXPECT_EQ(lDeep.makeDirectories().code(), 0);
    EXPECT_TRUE(fs::is_directory(lFolder / "x/y/z"));

    // The old entry must be gone after the call: list replaces the content of the vector and does
    // not add to it. An empty folder still lists "." and "..".
    std::vector<WString> lEntries{WString(u"stale")};
    EXPECT_EQ(LocalFileTransport((lFolder / "x/y/z").c_str()).list(lEntries, false).code(), 0);
    EXPECT_EQ(VxNames(lEntries), (std::set<std::string>{".", ".."}));
    // With true the entries come with the folder's path in front. The path ends in a slash here,
    // and the result must not double it.
    EXPECT_EQ(LocalFileTransport((lFolder / "x/y/z/").c_str()).list(lEntries, true).code(), 0);
    EXPECT_EQ(VxNames(lEntries), (std::set<std::string>{lFolder / "x/y/z/.", lFolder / "x/y/z/.."}));
    EXPECT_EQ(LocalFileTransport((lFolder / "none").c_str()).list(lEntries, false).code(), 4);
    // remove does not take a folder that still has entries: x holds y, so it gives 13. A filled
    // folder needs removeTree.
    EXPECT_EQ(LocalFileTransport((lFolder / "x").c_str()).remove().code(), 13);

    VxWriteFile(lFolder / "a", "data");
    LocalFileTransport lFile((lFolder / "a").c_str()), lSame((lFolder / "a").c_str());
    // Two separate objects with the same path count as the same file, so the copy is refused with
    // 7 before the source could be overwritten by itself.
    EXPECT_EQ(lFile.copyTo(lSame).code(), 7);
    LocalFileTransport lOther((lFolder / "b").c_str());
    ASSERT_EQ(lOther.open(8).code(), 0);
    // An open transport on either side stops the copy with 9, whether it is the target, as here,
    // or the source, as in the next call. The open with 8 has already created "b", so the code
    // does not come from a missing file.
    EXPECT_EQ(lFile.copyTo(lOther).code(), 9);
    EXPECT_EQ(lOther.copyTo(lFile).code(), 9);
    lOther.close();
    LocalFileTransport lGone((lFolder / "gone").c_str());
    EXPECT_EQ(lGone.moveTo(lOther).code(), 18);

    // Between two transports of different names the move copies and removes.
    VxOtherTransport lForeign((lFolder / "foreign").c_str());
    // After the copying move the source must be gone and the target must hold its bytes. The move
    // to "renamed" below runs between two transports of the same name and must end the same way.
    EXPECT_EQ(lFile.moveTo(lForeign).code(), 0);
    EXPECT_FALSE(fs::exists(lFolder / "a"));
    EXPECT_EQ(VxReadFile(lFolder / "foreign"), "data");
    LocalFileTransport lRenamed((lFolder / "renamed").c_str());
    EXPECT_EQ(LocalFileTransport((lFolder / "foreign").c_str()).moveTo(lRenamed).code(), 0);
    EXPECT_EQ(VxReadFile(lFolder / "renamed"), "data");

    // Files at two depths make removeTree empty the inner folders before it can remove the outer
    // ones.
    VxWriteFile(lFolder / "x/y/f", "f");
    VxWriteFile(lFolder / "x/y/z/g", "g");
    EXPECT_EQ(LocalFileTransport((lFolder / "x").c_str()).removeTree().code(), 0);
    EXPECT_FALSE(fs::exists(lFolder / "x"));
}

TEST(VxFileTransport, RemovalsNeverFollowSymbolicLinks)
{
    VxScratchFolder lFolder;
    // The links lead to a folder with content outside the tree: one lies deep within the tree, two
    // stand on their own. A removal that followed any of them would delete "precious" or fail on a
    // filled folder.
    fs::create_directories(lFolder / "outside/keep");
    VxWriteFile(lFolder / "outside/keep/precious", "p");
    fs::create_directories(lFolder / "tree/sub");
    VxWriteFile(lFolder / "tree/sub/f", "f");
    fs::create_directory_symlink(lFolder / "outside", lFolder / "tree/sub/link");
    fs::create_directory_symlink(lFolder / "outside", lFolder / "toplink");
    fs::create_symlink(lFolder / "outside/keep/precious", lFolder / "filelink");

    EXPECT_EQ(LocalFileTransport((lFolder / "tree").c_str()).removeTree().code(), 0);
    // symlink_status looks at the entry itself. Plain fs::exists follows links and would also
    // answer false for a link that is still there but whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(lFolder / "tree")));
    EXPECT_EQ(LocalFileTransport((lFolder / "toplink").c_str()).removeTree().code(), 0);
    EXPECT_EQ(LocalFileTransport((lFolder / "filelink").c_str()).remove().code(), 0);
    fs::create_directory_symlink(lFolder / "outside", lFolder / "again");
    Error lStatus;
    // The same rule holds through the File front end, which reports by its Error argument instead
    // of a return value: the link goes, the filled folder behind it stays.
    vxUtil::File(WString((lFolder / "again").c_str(), vxUtil::EncodingUtf8)).remove(lStatus, 128);
    EXPECT_EQ(lStatus.code(), 0);
    for (const char *lLink : {"toplink", "filelink", "again"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(lFolder / lLink))) << lLink;
    EXPECT_EQ(VxReadFile(lFolder / "outside/keep/precious"), "p") << "the folder a link pointed to is untouched";
}

TEST(VxFileTransport, RandomTreesAgreeWithStdFilesystem)
{
    VxScratchFolder lFolder;
    // The seed is fixed and the numbers are reduced with %, not with a library distribution whose
    // results may differ, so a failing round can be repeated.
    std::mt19937 lRandom(109);
    for (int lRound = 0; lRound < 50; ++lRound) {
        const fs::path lRoot = lFolder.mPath / ("t" + std::to_string(lRound));
        // A tree of up to 12 entries, folders and files of random sizes, at random depths.
        std::vector<fs::path> lFolders{lRoot};
        fs::create_directory(lRoot);
        std::map<std::string, std::string> lFiles;
        // The count runs from 0 to 11, so a tree may also be empty. Counting down gives every
        // entry its own number, so no two names in a tree collide, whatever folder they land in.
        for (unsigned lEntry = lRandom() % 12; lEntry > 0; --lEntry) {
            // The parent is drawn from the folders made so far, the root included, so it exists
            // already and trees can grow deeper with each new folder.
            const fs::path lParent = lFolders[lRandom() % lFolders.size()];
            fs::path lPath = lParent / "e";
            lPath += std::to_string(lEntry);
            if (lRandom() % 3 == 0) {
                fs::create_directory(lPath);
                lFolders.push_back(lPath);
            } else {
                // Sizes from 0 to 8999 cover empty files, files below one copy buffer of 4096
                // bytes, and files that need three.
                std::string lBytes(lRandom() % 9000, '\0');
                for (char &lByte : lBytes)
                    lByte = static_cast<char>(lRandom());
                VxWriteFile(lPath.string(), lBytes);
                // The key is relative to the root, so the same key finds the file again in the
                // moved copy.
                lFiles[fs::relative(lPath, lRoot).string()] = lBytes;
            }
        }
        std::vector<WString> lEntries;
        ASSERT_EQ(LocalFileTransport(lRoot.string().c_str()).list(lEntries, false).code(), 0);
        // directory_iterator leaves out "." and "..", while list reports them, so they are put in
        // by hand.
        std::set<std::string> lExpected{".", ".."};
        for (const fs::directory_entry &lEntry : fs::directory_iterator(lRoot))
            lExpected.insert(lEntry.path().filename().string());
        EXPECT_EQ(VxNames(lEntries), lExpected);

        const fs::path lCopy = lFolder.mPath / ("c" + std::to_string(lRound));
        LocalFileTransport lSource(lRoot.string().c_str()), lTarget(lCopy.string().c_str());
        ASSERT_EQ(lSource.copyTo(lTarget).code(), 0) << lRound;
        const fs::path lMoved = lFolder.mPath / ("m" + std::to_string(lRound));
        LocalFileTransport lCopied(lCopy.string().c_str()), lMoveTarget(lMoved.string().c_str());
        // The copy is moved, not the original, so the checks below on the moved tree cover copyTo
        // and moveTo together, with the original still there to compare with.
        ASSERT_EQ(lCopied.moveTo(lMoveTarget).code(), 0);
        EXPECT_FALSE(fs::exists(lCopy));
        size_t lFileCount = 0;
        for (const fs::directory_entry &lEntry : fs::recursive_directory_iterator(lMoved)) {
            const std::string lRelative = fs::relative(lEntry.path(), lMoved).string();
            EXPECT_TRUE(fs::exists(lRoot / lRelative)) << lRelative;
            if (lEntry.is_regular_file()) {
                ++lFileCount;
                // This must stop the test before lFiles[lRelative] is used: for an unknown path
                // that operator would insert an empty entry and so change the size compared at the
                // end.
                ASSERT_EQ(lFiles.count(lRelative), 1u) << lRelative;
                EXPECT_EQ(fs::file_size(lEntry.path()), lFiles[lRelative].size());
                EXPECT_EQ(VxReadFile(lEntry.path().string()), lFiles[lRelative]);
            }
        }
        // Each file found is known by its path, so equal counts mean that none was lost.
        EXPECT_EQ(lFileCount, lFiles.size());
        for (const fs::path &lPath : {lRoot, lMoved})
            EXPECT_EQ(LocalFileTransport(lPath.string().c_str()).removeTree().code(), 0);
        EXPECT_FALSE(fs::exists(lRoot));
        EXPECT_FALSE(fs::exists(lMoved));
    }
}

TEST(VxFileTransport, InformationOwnersAndWhatIsNotImplemented)
{
    VxScratchFolder lFolder;
    const std::string lSparse = lFolder / "sparse";
    {
        const int lDescriptor = ::open(lSparse.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(lDescriptor, 0);
        // Extends the file to 5 GiB without writing data. The size lies above 2^32, so one kept in
        // 32 bits would come out as 1073741824.
        ASSERT_EQ(ftruncate(lDescriptor, 5368709120LL), 0);
        ::close(lDescriptor);
    }
    struct stat lStatus;
    ASSERT_EQ(stat(lSparse.c_str(), &lStatus), 0);
    LocalFileTransport lFile(lSparse.c_str());
    vxUtil::FileInfo lInfo;
    EXPECT_EQ(lFile.getInfo(lInfo).code(), 0);
    EXPECT_TRUE(lInfo.exists);
    EXPECT_TRUE(lInfo.readable);
    EXPECT_TRUE(lInfo.writable);
    EXPECT_TRUE(lInfo.isFile);
    EXPECT_FALSE(lInfo.isDirectory);
    EXPECT_EQ(lInfo.size, 5368709120ull);
    EXPECT_EQ(lInfo.modified, lStatus.st_mtime);
    // The stat record used for comparison holds no creation time, so the value can only be
    // bounded: after the epoch, and not later than the last status change.
    EXPECT_GT(lInfo.created, 0);
    EXPECT_LE(lInfo.created, lStatus.st_ctime);

    vxUtil::FileInfo lFolderInfo;
    EXPECT_EQ(LocalFileTransport(lFolder.mPath.string().c_str()).getInfo(lFolderInfo).code(), 0);
    EXPECT_TRUE(lFolderInfo.isDirectory);
    vxUtil::FileInfo lMissingInfo;
    // A missing file is no error for getInfo: the code is 0, and a caller has to look at exists.
    EXPECT_EQ(LocalFileTransport((lFolder / "none").c_str()).getInfo(lMissingInfo).code(), 0);
    EXPECT_FALSE(lMissingInfo.exists);
    lInfo.clear();
    EXPECT_FALSE(lInfo.exists);
    EXPECT_EQ(lInfo.size, 0u);

    char lHost[256] = {};
    // The last byte is held back so that the name ends in a zero even when gethostname fills the
    // space it is given.
    gethostname(lHost, sizeof lHost - 1);
    const std::string lUser = getpwuid(lStatus.st_uid)->pw_name, lGroup = getgrgid(lStatus.st_gid)->gr_name;
    EXPECT_EQ(lFile.getOwnerGroup(lInfo).code(), 0);
    EXPECT_EQ(std::string(lInfo.owner.cStr()), std::string(lHost) + "\\" + lUser);
    EXPECT_EQ(std::string(lInfo.group.cStr()), std::string(lHost) + "\\" + lGroup);
    LocalFileTransport lMissing((lFolder / "none").c_str());
    // On failure both names are overwritten with "Unknown", so the ones from the successful call
    // above do not linger in lInfo.
    const Error lFailed = lMissing.getOwnerGroup(lInfo);
    EXPECT_EQ(lFailed.code(), -1);
    EXPECT_EQ(std::string(lFailed.message()), "Failed to query Owner/Group of " + (lFolder / "none"));
    EXPECT_STREQ(lInfo.owner.cStr(), "Unknown");
    EXPECT_STREQ(lInfo.group.cStr(), "Unknown");

    for (const Error &lError : {lFile.changeMode(0644), lFile.reservedOperation()}) {
        EXPECT_EQ(lError.code(), -1);
        EXPECT_STREQ(lError.message(), "This function is not implemented.");
    }
    // The qualified name calls the base class version directly, past the override of the local
    // transport, and so shows what a transport without its own version would answer.
    const Error lInterface = lFile.vxUtil::FileTransport::getOwnerGroup(lInfo);
    EXPECT_EQ(lInterface.code(), -1);
    EXPECT_STREQ(lInterface.message(), "This function still not supported.");
    EXPECT_STREQ(lInfo.owner.cStr(), "Unknown");

    WString lLong;
    // The doubled slash collapses and ".." takes "b" away. A relative path, as in the next call,
    // is completed with the current folder of the process.
    EXPECT_EQ(vxUtil::toLongPath(WString(u"/a//b/../c"), lLong).code(), 0);
    EXPECT_EQ(VxText(lLong), "/a/c");
    EXPECT_EQ(vxUtil::toLongPath(WString(u"rel/x"), lLong).code(), 0);
    EXPECT_EQ(VxText(lLong), (fs::current_path() / "rel/x").string());
}

TEST(VxFileSystem, FactoriesInOrderAndTheFileChecks)
{
    VxScratchFolder lFolder;
    vxUtil::FileSystem lSystem;
    const WString lName((lFolder / "f").c_str(), vxUtil::EncodingUtf8);
    std::unique_ptr<vxUtil::File> lPlain(lSystem.openFile(lName));
    ASSERT_NE(lPlain, nullptr);
    EXPECT_NE(dynamic_cast<LocalFileTransport *>(lPlain->transport()), nullptr);
    // VxOtherTransport derives from LocalFileTransport, so the cast above would succeed for it
    // too. This one tells the two apart.
    EXPECT_EQ(dynamic_cast<VxOtherTransport *>(lPlain->transport()), nullptr);
    // A factory registered later is asked before the built-in one: the same name now gives the
    // other transport, both inside a File and on its own.
    lSystem.registerFactory(new VxOtherFactory);
    std::unique_ptr<vxUtil::File> lOther(lSystem.openFile((lFolder / "f").c_str()));
    EXPECT_NE(dynamic_cast<VxOtherTransport *>(lOther->transport()), nullptr);
    std::unique_ptr<vxUtil::FileTransport> lTransport(lSystem.createTransport(vxUtil::String((lFolder / "f").c_str())));
    EXPECT_NE(dynamic_cast<VxOtherTransport *>(lTransport.get()), nullptr);
    EXPECT_EQ(&vxUtil::FileSystem::instance(), &vxUtil::FileSystem::instance());

    VxWriteFile(lFolder / "f", "x");
    vxUtil::File lFile(lName);
    Error lStatus;
    std::vector<WString> lNames{WString(u"kept")};
    // On a regular file the call gives 10 and leaves the vector alone, whereas the successful call
    // on the folder below replaces "kept".
    lFile.listDirectory(lStatus, lNames, false);
    EXPECT_EQ(lStatus.code(), 10);
    ASSERT_EQ(lNames.size(), 1u);
    EXPECT_EQ(VxText(lNames[0]), "kept");
    vxUtil::File lFolderFile(WString(lFolder.mPath.string().c_str(), vxUtil::EncodingUtf8));
    lFolderFile.listDirectory(lStatus, lNames, false);
    EXPECT_EQ(lStatus.code(), 0);
    EXPECT_EQ(VxNames(lNames), (std::set<std::string>{".", "..", "f"}));

    // While its transport is open, a File can be neither removed nor copied: both give 9. The same
    // calls succeed once the transport is closed.
    ASSERT_EQ(lFile.transport()->open(4).code(), 0);
    lFile.remove(lStatus, 0);
    EXPECT_EQ(lStatus.code(), 9);
    vxUtil::File lCopy(WString((lFolder / "g").c_str(), vxUtil::EncodingUtf8));
    lFile.copyTo(lStatus, lCopy);
    EXPECT_EQ(lStatus.code(), 9);
    lFile.transport()->close();
    lFile.copyTo(lStatus, lCopy);
    EXPECT_EQ(lStatus.code(), 0);
    uint32_t lCount = 0;
    char lByte = 0;
    ASSERT_EQ(lCopy.transport()->open(4).code(), 0);
    // Asking for exactly the one byte there is gives 0, not 3: the end is reported only when fewer
    // bytes arrive than were asked for.
    EXPECT_EQ(lCopy.read(&lByte, 1, &lCount).code(), 0);
    EXPECT_EQ(lByte, 'x');
    lCopy.transport()->close();
    lFile.remove(lStatus, 0);
    EXPECT_EQ(lStatus.code(), 0);
    EXPECT_FALSE(fs::exists(lFolder / "f"));
}
