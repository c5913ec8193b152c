// The format registry: batches and their ids, flags and version lists, the look-ups by
// extension, description and file name, the create callbacks and options fillers, and batches
// from loadable modules.
#include "fileio/KPqxIOPluginRegistry.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIO.h"

#include "../../ManagedObjects.h"
#include "../../TestFormatModule.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_io_plugin_registry_test {

/// The batch "aaa", "bbb" (native); the writers' "aaa" writes two versions.
const void *TwoFormats(int pRequest, int pIndex)
{
    // The tables are static because the callback hands out bare pointers that must outlive the
    // call. The extension list ends with nullptr and so sets the size of the batch. The
    // description list has no end mark and relies on holding one item per extension.
    static const char *const sExtensions[] = {"aaa", "bbb", nullptr};
    static const char *const sDescriptions[] = {"Format A (*.aaa)", "Format B (*.bbb)"};
    static const char *const sVersions[] = {"A100", "A200", nullptr};
    static const bool sNative = true;
    switch (pRequest) {
    case eInfoExtensions:
        return sExtensions;
    case eInfoDescriptions:
        return sDescriptions;
    case eInfoVersions:
        // The version list is asked for per position: position 0 writes two versions, position 1
        // answers null, which the registry reports as no list.
        return pIndex == 0 ? sVersions : nullptr;
    case eInfoNativeFormat:
        // The answer is a pointer to a bool, not the bool itself, and null counts as not native.
        // So "aaa" is not native and "bbb" is.
        return pIndex == 1 ? &sNative : nullptr;
    default:
        return nullptr;
    }
}

/// A batch whose description list ends after one item: "ccc" and "ddd" go by their extensions.
const void *ShortDescriptions(int pRequest, int)
{
    // Three extensions against one description: position 0 keeps "Format C", while positions 1 and
    // 2 fall back to "ddd" and "eee".
    static const char *const sExtensions[] = {"ccc", "ddd", "eee", nullptr};
    static const char *const sDescriptions[] = {"Format C", nullptr};
    // Other requests get null, so these formats have no versions and are not native.
    return pRequest == eInfoExtensions ? sExtensions : pRequest == eInfoDescriptions ? sDescriptions : nullptr;
}

// Answers null for the description list itself, where ShortDescriptions answers a list that ends
// early. Both lead to the extension as description.
const void *NoDescriptions(int pRequest, int)
{
    static const char *const sExtensions[] = {"fff", nullptr};
    return pRequest == eInfoExtensions ? sExtensions : nullptr;
}

// Null for the extensions means an empty batch, which takes no ids.
const void *NoFormats(int, int)
{
    return nullptr;
}

// What a create callback was told: the position inside its batch and the registry-wide id.
struct CreateCall
{
    int mSubIndex;
    int mId;
};
// The records live at namespace scope because the callbacks are plain functions without a
// user-data argument. They outlast a single test, so the fixture clears them.
std::vector<CreateCall> s_aReaderCalls;
std::vector<CreateCall> s_aWriterCalls;
// The settings object and the untyped entry of each filler call, in call order. The entry is a
// KPqxReaderEntry or a KPqxWriterEntry, depending on which fill method ran.
std::vector<std::pair<KPqxIOSettings *, const void *>> s_aFills;

// Returns null, so there is no reader to destroy. The recorded call, not the result, proves that
// the registry came through here.
KPqxReader *RecordReader(KPqxSdkManager &, KPqxImporter &, int pSubIndex, int pId)
{
    s_aReaderCalls.push_back({pSubIndex, pId});
    return nullptr;
}

KPqxWriter *RecordWriter(KPqxSdkManager &, KPqxExporter &, int pSubIndex, int pId)
{
    s_aWriterCalls.push_back({pSubIndex, pId});
    return nullptr;
}

// One filler serves readers and writers, since the entry arrives as a plain pointer; the test has
// to cast it to the type that fits the call.
void RecordFill(KPqxIOSettings &pSettings, const void *pEntry)
{
    s_aFills.emplace_back(&pSettings, pEntry);
}

class PqxFormatRegistry : public ManagedObjects
{
protected:
    // Members are initialised before this body runs, so anything recorded while the registry was
    // built is dropped as well.
    PqxFormatRegistry()
    {
        s_aReaderCalls.clear();
        s_aWriterCalls.clear();
        s_aFills.clear();
    }
    // Has to stay declared before R and W: members are initialised in declaration order, and both
    // read their count from it.
    KPqxIOPluginRegistry mRegistry;
    /// The built-in formats come first; added batches follow them.
    const int R = mRegistry.ReaderCount();
    // Taken once, before a test adds anything, so R and W are the first free reader and writer ids
    // throughout the test.
    const int W = mRegistry.WriterCount();
};

// Follows ids through three reader batches: the empty one takes none, the next takes R, and the
// pair takes R + 1 and R + 2. Writers then start at W, whatever was added for readers.
TEST_F(PqxFormatRegistry, BatchesTakeConsecutiveIdsWithTheirFlags)
{
    EXPECT_EQ(mRegistry.DefaultReader(), 0) << "the first built-in batch";
    EXPECT_EQ(mRegistry.DefaultWriter(), 0);
    // Neither 7 is a possible answer for an empty batch, so the checks below show that both
    // outputs are written even when nothing is added.
    int lFirst = 7, lCount = 7;
    mRegistry.AddReaders(RecordReader, NoFormats, lFirst, lCount);
    EXPECT_EQ(lFirst, -1);
    EXPECT_EQ(lCount, 0);
    mRegistry.AddReaders(RecordReader, NoDescriptions, lFirst, lCount);
    // The empty batch before this one left no gap: the first real entry still gets R.
    ASSERT_EQ(std::make_pair(lFirst, lCount), std::make_pair(R, 1));
    mRegistry.AddReaders(RecordReader, TwoFormats, lFirst, lCount, RecordFill);
    ASSERT_EQ(std::make_pair(lFirst, lCount), std::make_pair(R + 1, 2));
    ASSERT_EQ(mRegistry.ReaderCount(), R + 3);
    EXPECT_STREQ(mRegistry.ReaderExtension(R + 1), "aaa");
    EXPECT_STREQ(mRegistry.ReaderDescription(R + 2), "Format B (*.bbb)");
    EXPECT_FALSE(mRegistry.IsNativeReader(R + 1));
    EXPECT_TRUE(mRegistry.IsNativeReader(R + 2)) << "native through its info answer";
    for (int lId : {R, R + 1, R + 2})
        EXPECT_FALSE(mRegistry.IsBuiltInReader(lId)) << lId;

    // The create callback learns the position inside the batch and the id.
    KPqxImporter *lImporter = KPqxImporter::Create(mManager, "importer");
    ASSERT_NE(lImporter, nullptr);
    // The id is turned back into a position: the batch starts at R + 1, so R + 2 is position 1.
    EXPECT_EQ(mRegistry.NewReader(*mManager, *lImporter, R + 2), nullptr) << "what the callback answers";
    ASSERT_EQ(s_aReaderCalls.size(), 1u);
    EXPECT_EQ(s_aReaderCalls[0].mSubIndex, 1);
    EXPECT_EQ(s_aReaderCalls[0].mId, R + 2);
    // A refused id and the recording callback both give null. Only the call count checked after
    // the loop tells that the callback did not run.
    for (int lId : {-1, R + 3})
        EXPECT_EQ(mRegistry.NewReader(*mManager, *lImporter, lId), nullptr);
    EXPECT_EQ(s_aReaderCalls.size(), 1u);

    // Writers number apart from readers and keep each position's version list.
    mRegistry.AddWriters(RecordWriter, TwoFormats, lFirst, lCount);
    ASSERT_EQ(std::make_pair(lFirst, lCount), std::make_pair(W, 2));
    // The list comes back as the callback gave it, with its closing nullptr at index 2, so a
    // caller can walk it without a count.
    const char *const *lVersions = mRegistry.WriterVersions(W);
    ASSERT_NE(lVersions, nullptr);
    EXPECT_STREQ(lVersions[0], "A100");
    EXPECT_STREQ(lVersions[1], "A200");
    EXPECT_EQ(lVersions[2], nullptr);
    EXPECT_EQ(mRegistry.WriterVersions(W + 1), nullptr);
    EXPECT_TRUE(mRegistry.IsNativeWriter(W + 1));
    KPqxExporter *lExporter = KPqxExporter::Create(mManager, "exporter");
    ASSERT_NE(lExporter, nullptr);
    mRegistry.NewWriter(*mManager, *lExporter, W + 1);
    ASSERT_EQ(s_aWriterCalls.size(), 1u);
    EXPECT_EQ(s_aWriterCalls[0].mSubIndex, 1);
    EXPECT_EQ(s_aWriterCalls[0].mId, W + 1);
    lExporter->Destroy();
    lImporter->Destroy();
}

// With two formats added, the last valid ids are R + 1 and W + 1, so -1 and R + 2 or W + 2 lie
// just outside at either end. Pointers come back null and flags false.
TEST_F(PqxFormatRegistry, IdsOutOfRangeAnswerNothing)
{
    int lFirst = -1, lCount = 0;
    mRegistry.AddReaders(RecordReader, TwoFormats, lFirst, lCount);
    mRegistry.AddWriters(RecordWriter, TwoFormats, lFirst, lCount);
    for (int lId : {-1, R + 2}) {
        EXPECT_EQ(mRegistry.ReaderDescription(lId), nullptr) << lId;
        EXPECT_EQ(mRegistry.ReaderExtension(lId), nullptr) << lId;
        EXPECT_FALSE(mRegistry.IsNativeReader(lId)) << lId;
    }
    for (int lId : {-1, W + 2}) {
        EXPECT_EQ(mRegistry.WriterDescription(lId), nullptr) << lId;
        EXPECT_EQ(mRegistry.WriterVersions(lId), nullptr) << lId;
        EXPECT_FALSE(mRegistry.IsNativeWriter(lId)) << lId;
        EXPECT_FALSE(mRegistry.IsBuiltInWriter(lId)) << lId;
    }
    // The count is one past the last id, so it is not an id itself.
    EXPECT_EQ(mRegistry.ReaderDescription(mRegistry.ReaderCount()), nullptr);
}

TEST_F(PqxFormatRegistry, MissingDescriptionsBecomeTheExtension)
{
    int lFirst = -1, lCount = 0;
    mRegistry.AddReaders(RecordReader, ShortDescriptions, lFirst, lCount);
    mRegistry.AddReaders(RecordReader, NoDescriptions, lFirst, lCount);
    ASSERT_EQ(mRegistry.ReaderCount(), R + 4);
    // R to R + 2 come from the first batch and R + 3 from the second, so this order also checks
    // that the batches are joined without a gap.
    const char *const lExpected[] = {"Format C", "ddd", "eee", "fff"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(mRegistry.ReaderDescription(R + i), lExpected[i]) << i;
    // The substituted text takes part in the look-up like a given description, and case is ignored
    // there too.
    EXPECT_EQ(mRegistry.ReaderIdForDescription("DDD"), R + 1);
}

// The same two reader formats are added twice, at R and again at R + 2. Offsets 0 and 1 are
// expected, so the earliest id wins among duplicates.
TEST_F(PqxFormatRegistry, LookupsByExtensionDescriptionAndFileName)
{
    int lFirst = -1, lCount = 0;
    mRegistry.AddReaders(RecordReader, TwoFormats, lFirst, lCount);
    mRegistry.AddReaders(RecordReader, TwoFormats, lFirst, lCount);
    mRegistry.AddWriters(RecordWriter, TwoFormats, lFirst, lCount);
    /// Offsets from the first added id; -1 for none.
    struct Case
    {
        const char *mText;
        int mByExtension;
        int mByDescription;
    };
    // The whole text has to match apart from case: "aa" does not find "aaa", and "Format B"
    // without its pattern does not find "Format B (*.bbb)". An extension is no description, nor
    // the reverse.
    const Case lCases[] = {
        {"AAA", 0, -1}, {"bBb", 1, -1}, {"aa", -1, -1}, {"", -1, -1}, {"format a (*.AAA)", -1, 0}, {"Format B", -1, -1}};
    // Keeps -1 as it is; adding it to the base would give R - 1, a built-in format's id.
    const auto lId = [](int pBase, int pOffset) { return pOffset < 0 ? -1 : pBase + pOffset; };
    for (const Case &lCase : lCases) {
        EXPECT_EQ(mRegistry.ReaderIdForExtension(lCase.mText), lId(R, lCase.mByExtension)) << lCase.mText;
        EXPECT_EQ(mRegistry.WriterIdForExtension(lCase.mText), lId(W, lCase.mByExtension)) << lCase.mText;
        EXPECT_EQ(mRegistry.ReaderIdForDescription(lCase.mText), lId(R, lCase.mByDescription)) << lCase.mText;
        EXPECT_EQ(mRegistry.WriterIdForDescription(lCase.mText), lId(W, lCase.mByDescription)) << lCase.mText;
    }
    EXPECT_EQ(mRegistry.ReaderIdForExtension(nullptr), -1);

    // For a found name mId is an offset from the first added id; otherwise it is the exact value
    // expected in the output.
    struct NameCase
    {
        const char *mPath;
        bool mFound;
        int mId;
    };
    // Without a dot, or with a null path, the output keeps its earlier 42. Once there is a dot it
    // is overwritten, with -1 if no format fits. That holds for "dir.aaa/file" too, whose only dot
    // is in the folder, and for the empty extension of "trailing.".
    const NameCase lNames[] = {{"x/y.AAA", true, 0},
                               {"archive.tar.bbb", true, 1},
                               {"archive.bbb.tar", false, -1},
                               {"dir.aaa/file", false, -1},
                               {"noextension", false, 42},
                               {"trailing.", false, -1},
                               {nullptr, false, 42}};
    for (const NameCase &lCase : lNames) {
        // Set again for each name, because some failures leave the output alone and an id from the
        // case before would show through.
        int lFound = 42;
        EXPECT_EQ(mRegistry.ReaderIdForFileName(lCase.mPath, lFound), lCase.mFound) << (lCase.mPath ? lCase.mPath : "null");
        EXPECT_EQ(lFound, lCase.mFound ? R + lCase.mId : lCase.mId) << (lCase.mPath ? lCase.mPath : "null");
        lFound = 42;
        EXPECT_EQ(mRegistry.WriterIdForFileName(lCase.mPath, lFound), lCase.mFound);
        EXPECT_EQ(lFound, lCase.mFound ? W + lCase.mId : lCase.mId);
    }
}

// Four batches, one of them without a filler. The filler runs once per format, not once per batch,
// so a batch of two gives two calls.
TEST_F(PqxFormatRegistry, FillersRunInIdOrderAndEntriesWithoutOneAreSkipped)
{
    int lFirst = -1, lCount = 0;
    mRegistry.AddReaders(RecordReader, TwoFormats, lFirst, lCount, RecordFill);
    mRegistry.AddReaders(RecordReader, NoDescriptions, lFirst, lCount);
    mRegistry.AddReaders(RecordReader, NoDescriptions, lFirst, lCount, RecordFill);
    mRegistry.AddWriters(RecordWriter, TwoFormats, lFirst, lCount, RecordFill);
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    ASSERT_NE(lSettings, nullptr);
    // Creating settings runs the fillers of the manager's own registry, so the record is emptied
    // to count only the direct call below.
    s_aFills.clear();
    mRegistry.FillReaderOptions(*lSettings);
    // Two calls from the first batch, none from the second and one from the third: 2 + 0 + 1.
    ASSERT_EQ(s_aFills.size(), 3u);
    std::vector<std::string> lExtensions;
    for (const auto &[lFilled, lEntry] : s_aFills) {
        EXPECT_EQ(lFilled, lSettings);
        lExtensions.push_back(static_cast<const KPqxReaderEntry *>(lEntry)->mExtension);
    }
    // "fff" was added twice but appears once, from the batch that came with a filler.
    EXPECT_EQ(lExtensions, (std::vector<std::string>{"aaa", "bbb", "fff"}));
    s_aFills.clear();
    mRegistry.FillWriterOptions(*lSettings);
    ASSERT_EQ(s_aFills.size(), 2u);
    // Writer fillers receive writer entries, so the cast differs from the one in the reader loop
    // above.
    EXPECT_STREQ(static_cast<const KPqxWriterEntry *>(s_aFills[1].second)->mExtension, "bbb");
    EXPECT_TRUE(static_cast<const KPqxWriterEntry *>(s_aFills[1].second)->mNative);
    lSettings->Destroy();
}

TEST_F(PqxFormatRegistry, SettingsFillTheManagersFormatOptions)
{
    int lFirst = -1, lCount = 0;
    // These batches go into the manager's registry instead of the fixture's mRegistry, because
    // that is the one new settings consult.
    mManager->GetIOPluginRegistry()->AddReaders(RecordReader, NoDescriptions, lFirst, lCount, RecordFill);
    mManager->GetIOPluginRegistry()->AddWriters(RecordWriter, TwoFormats, lFirst, lCount, RecordFill);
    // Creation alone triggers the fillers; the test makes no fill call of its own.
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    ASSERT_EQ(s_aFills.size(), 3u) << "one reader filler, then two writer fillers";
    EXPECT_EQ(s_aFills[0].first, lSettings);
    EXPECT_STREQ(static_cast<const KPqxReaderEntry *>(s_aFills[0].second)->mExtension, "fff");
    EXPECT_STREQ(static_cast<const KPqxWriterEntry *>(s_aFills[2].second)->mExtension, "bbb");
    lSettings->Destroy();
}

/// Registry batches from the built test modules.
class PqxModules : public PqxFormatRegistry
{
protected:
    /// The module's own record, through a handle of the test's own, which it closes again.
    static PqxTestFormatLog *ModuleLog(const char *pPath, void *&pHandle)
    {
        // RTLD_NOLOAD does not load anything: it gives a handle only if the module is already in
        // the process, so a null handle means the registry did not keep it. A handle obtained here
        // adds a reference that the caller must close.
        pHandle = dlopen(pPath, RTLD_NOW | RTLD_NOLOAD);
        auto lRecord = pHandle ? reinterpret_cast<PqxTestFormatLogFunction>(dlsym(pHandle, "PqxTestFormatRecord"))
                               : nullptr;
        // Null if the module is not loaded or lacks the record function. The record belongs to the
        // module, so read it before closing the handle.
        return lRecord ? lRecord() : nullptr;
    }
};

// Module batches take ids like batches added directly: after two formats at R, the module's two
// get R + 2 and R + 3.
TEST_F(PqxModules, ModuleBatchesFollowTheExistingIdsAndStayLoaded)
{
    int lFirst = -1, lCount = 0;
    mRegistry.AddReaders(RecordReader, TwoFormats, lFirst, lCount, RecordFill);
    mRegistry.AddReadersFromModule(PQX_TEST_FORMAT_MODULE_READER, lFirst, lCount);
    ASSERT_EQ(std::make_pair(lFirst, lCount), std::make_pair(R + 2, 2));
    EXPECT_STREQ(mRegistry.ReaderExtension(R + 2), "mod1");
    EXPECT_STREQ(mRegistry.ReaderDescription(R + 3), "Module format two (*.mod2)");
    EXPECT_TRUE(mRegistry.IsNativeReader(R + 3));
    EXPECT_FALSE(mRegistry.IsBuiltInReader(R + 2));
    EXPECT_FALSE(mRegistry.IsBuiltInReader(R + 3));
    // The look-up writes lFirst before the conditional reads it, so a miss shows as -1 and not as
    // an old value.
    EXPECT_EQ(mRegistry.ReaderIdForFileName("take.MOD2", lFirst) ? lFirst : -1, R + 3);

    void *lHandle = nullptr;
    PqxTestFormatLog *lLog = ModuleLog(PQX_TEST_FORMAT_MODULE_READER, lHandle);
    ASSERT_NE(lLog, nullptr) << "the module stays loaded";
    KPqxImporter *lImporter = KPqxImporter::Create(mManager, "importer");
    // The create callback lives inside the module, so s_aReaderCalls does not see this call and
    // the module's own record is read. R + 3 is position 1 of its batch.
    mRegistry.NewReader(*mManager, *lImporter, R + 3);
    EXPECT_EQ(lLog->mCreates, 1);
    EXPECT_EQ(lLog->mSubIndex, 1);
    EXPECT_EQ(lLog->mId, R + 3);
    lImporter->Destroy();
    // Gives back the test's reference only. lLog is not used from here on.
    dlclose(lHandle);

    // A module's entries carry no options filler.
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    s_aFills.clear();
    mRegistry.FillReaderOptions(*lSettings);
    EXPECT_EQ(s_aFills.size(), 2u) << "only the two formats added with a filler";
    lSettings->Destroy();

    // Four reader formats have been added by now, yet the writer batch starts at W.
    mRegistry.AddWritersFromModule(PQX_TEST_FORMAT_MODULE_WRITER, lFirst, lCount);
    ASSERT_EQ(std::make_pair(lFirst, lCount), std::make_pair(W, 2));
    ASSERT_NE(mRegistry.WriterVersions(W), nullptr);
    EXPECT_STREQ(mRegistry.WriterVersions(W)[0], "MOD100");
    EXPECT_TRUE(mRegistry.IsNativeWriter(W + 1));
    EXPECT_FALSE(mRegistry.IsBuiltInWriter(W + 1));
    // The earlier handle was closed above, so reusing the variable loses no reference.
    EXPECT_NE(ModuleLog(PQX_TEST_FORMAT_MODULE_WRITER, lHandle), nullptr);
    dlclose(lHandle);
}

// A module is refused whole: if it cannot serve the wanted kind, no entry is added and the outputs
// say -1 and 0. The cases cover a partial module, modules of the other kind, and missing, empty
// and null paths.
TEST_F(PqxModules, ModulesThatDoNotServeAddNothing)
{
    struct Case
    {
        const char *mPath;
        bool mWriters;
    };
    const Case lCases[] = {{PQX_TEST_FORMAT_MODULE_PARTIAL, false},
                           {PQX_TEST_FORMAT_MODULE_PARTIAL, true},
                           {PQX_TEST_FORMAT_MODULE_WRITER, false},
                           {PQX_TEST_FORMAT_MODULE_READER, true},
                           {"/nonexistent/formats.so", false},
                           {"", true},
                           {nullptr, false}};
    for (const Case &lCase : lCases) {
        // Neither 5 is the failure answer, so the check shows that a refused module still writes
        // both outputs.
        int lFirst = 5, lCount = 5;
        if (lCase.mWriters)
            mRegistry.AddWritersFromModule(lCase.mPath, lFirst, lCount);
        else
            mRegistry.AddReadersFromModule(lCase.mPath, lFirst, lCount);
        EXPECT_EQ(std::make_pair(lFirst, lCount), std::make_pair(-1, 0)) << (lCase.mPath ? lCase.mPath : "null");
    }
    // Checked after all the cases, so an entry left behind by any one of them would show here.
    EXPECT_EQ(mRegistry.ReaderCount(), R);
    EXPECT_EQ(mRegistry.WriterCount(), W);
}

TEST_F(PqxModules, ModuleFunctionsRefuseEmptyInput)
{
    EXPECT_EQ(KPqxLoadModule(""), nullptr);
    EXPECT_EQ(KPqxLoadModule(nullptr), nullptr);
    EXPECT_EQ(KPqxLoadModule("/nonexistent/module.so"), nullptr);
    // Asked straight after the failed load, before the successful one below.
    EXPECT_NE(KPqxModuleError(), nullptr) << "the loader says why";
    EXPECT_FALSE(KPqxFreeModule(nullptr));
    void *lModule = KPqxLoadModule(PQX_TEST_FORMAT_MODULE_READER);
    ASSERT_NE(lModule, nullptr);
    EXPECT_EQ(KPqxModuleEntry(lModule, ""), nullptr);
    EXPECT_EQ(KPqxModuleEntry(lModule, nullptr), nullptr);
    EXPECT_EQ(KPqxModuleEntry(nullptr, "GetInfoReader"), nullptr);
    // The reader module has no such entry, so the look-up gives null although the module itself is
    // valid.
    EXPECT_EQ(KPqxModuleEntry(lModule, "GetInfoWriter"), nullptr);
    EXPECT_NE(KPqxModuleEntry(lModule, "GetInfoReader"), nullptr);
    // The handle is freed last, since the entry look-ups above need the module loaded.
    EXPECT_TRUE(KPqxFreeModule(lModule));
}

} // namespace pqx_io_plugin_registry_test
