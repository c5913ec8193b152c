// The built-in formats: the registry's reader and writer tables, the info and create callbacks
// with the classes they build, the registration sets left out of the registry, and the choice
// of the native reader generation by probing files the container wrote.
#include "fileio/KPqxBuiltInFormats.h"

#include "PqxFileFixtures.h"

#include "3ds/reader/KPqxReader3ds.h"
#include "collada/KPqxReaderCollada.h"
#include "collada/KPqxWriterCollada.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "dxf/KPqxReaderDxf.h"
#include "dxf/KPqxWriterDxf.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxNativeReaderChoice.h"
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"
#include "motion/KPqxAsfFormat.h"
#include "motion/KPqxBvhFormat.h"
#include "motion/KPqxC3dFormat.h"
#include "motion/KPqxHtrFormat.h"
#include "motion/KPqxMcdAoaFormat.h"
#include "motion/amc/KPqxAmcFormat.h"
#include "obj/KPqxReaderObj.h"
#include "obj/KPqxWriterObj.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "readers/KPqxStatistics.h"
#include "readers/KPqxUnsupportedReader.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxUnsupportedWriter.h"
#include "writers/KPqxWriterPqx5.h"
#include "writers/KPqxWriterPqx6.h"
#include "writers/KPqxWriterPqx7.h"
#include "writers/KPqxWriterPqx7State.h"

#include "../../ManagedObjects.h"
#include "StreamFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_built_in_formats_test {

// Copies a null-terminated array of C strings. A null pointer and an array holding just its
// terminator both give an empty vector, so a test that must tell them apart has to compare the
// pointer itself.
std::vector<std::string> Texts(const void *pList)
{
    std::vector<std::string> lTexts;
    for (auto lItem = static_cast<const char *const *>(pList); lItem && *lItem; ++lItem)
        lTexts.push_back(*lItem);
    return lTexts;
}

// Gives the tests the manager's registry plus an importer and an exporter that share one settings
// object. Because the settings are the same object, a test can compare pointers to see that a
// create callback handed them over to the reader or writer it built.
class PqxBuiltInFormats : public ManagedObjects
{
protected:
    PqxBuiltInFormats()
        : mRegistry(*mManager->GetIOPluginRegistry()),
          mImporter(KPqxImporter::Create(mManager, "importer")),
          mExporter(KPqxExporter::Create(mManager, "exporter")),
          mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        mImporter->SetIOSettings(mSettings);
        mExporter->SetIOSettings(mSettings);
    }
    // Readers and writers that a test body owns are gone by now, since locals of the body end
    // before the fixture does. The importer and exporter were given the settings, so the settings
    // go last.
    ~PqxBuiltInFormats() override
    {
        mImporter->Destroy();
        mExporter->Destroy();
        mSettings->Destroy();
    }

    // The id is the position in the registry's table, and the result is null for an id outside it.
    // Id 0 is the native format, whose create probes the file set on mImporter, so the importer
    // has to be prepared before the call.
    Owned<KPqxReader> NewReader(int pId) { return Owned<KPqxReader>(mRegistry.NewReader(*mManager, *mImporter, pId)); }
    Owned<KPqxWriter> NewWriter(int pId) { return Owned<KPqxWriter>(mRegistry.NewWriter(*mManager, *mExporter, pId)); }

    // Belongs to the manager, so the destructor leaves it alone; the three pointers below are
    // created by this fixture and destroyed by it.
    KPqxIOPluginRegistry &mRegistry;
    KPqxImporter *mImporter;
    KPqxExporter *mExporter;
    KPqxIOSettings *mSettings;
};

TEST_F(PqxBuiltInFormats, ReaderTable)
{
    struct Case
    {
        const char *mExtension, *mDescription;
        bool mNative;
    };
    // The position in this list is the reader id. Other tests pass these numbers to NewReader, for
    // example 1 for DXF and 4 for COLLADA, so a change of order has to be carried over to them.
    const Case lCases[] = {{"pqx", "PQX (*.pqx)", true},
                           {"dxf", "Draftora DXF (*.dxf)", false},
                           {"obj", "Vorlane OBJ (*.obj)", false},
                           {"3ds", "Quadrel Studio 3DS (*.3ds)", false},
                           {"dae", "Collada DAE (*.dae)", false}};
    ASSERT_EQ(mRegistry.ReaderCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(mRegistry.ReaderExtension(i), lCases[i].mExtension);
        EXPECT_STREQ(mRegistry.ReaderDescription(i), lCases[i].mDescription);
        EXPECT_EQ(mRegistry.IsNativeReader(i), lCases[i].mNative) << i;
        EXPECT_TRUE(mRegistry.IsBuiltInReader(i)) << i;
    }
    EXPECT_EQ(mRegistry.DefaultReader(), 0);
    int lId = -1;
    // The lookup takes the text after the last dot and ignores case: "Scene.v2.DAE" is matched as
    // "dae", not "v2", and gives id 4.
    EXPECT_TRUE(mRegistry.ReaderIdForFileName("/models/Scene.v2.DAE", lId));
    EXPECT_EQ(lId, 4);
}

TEST_F(PqxBuiltInFormats, WriterTable)
{
    const std::vector<std::string> lPqx7 = {"PQX201200", "PQX201100"};
    const std::vector<std::string> lPqx6 = {"PQX201000", "PQX200900", "PQX200611"};
    struct Case
    {
        const char *mExtension, *mDescription;
        std::vector<std::string> mVersions;
        bool mNative;
    };
    // Writer ids again follow the position. Three version-7 entries come first, then three
    // version-6 ones, both in the order binary, ascii, encrypted; the create test below relies on
    // this to pair ids with file modes.
    const Case lCases[] = {{"pqx", "PQX binary (*.pqx)", lPqx7, true},
                           {"pqx", "PQX ascii (*.pqx)", lPqx7, true},
                           {"pqx", "PQX encrypted (*.pqx)", lPqx7, true},
                           {"pqx", "PQX 6.0 binary (*.pqx)", lPqx6, true},
                           {"pqx", "PQX 6.0 ascii (*.pqx)", lPqx6, true},
                           {"pqx", "PQX 6.0 encrypted (*.pqx)", lPqx6, true},
                           {"dxf", "Draftora DXF (*.dxf)", {}, false},
                           {"obj", "Vorlane OBJ (*.obj)", {}, false},
                           {"dae", "Collada DAE (*.dae)", {}, false}};
    ASSERT_EQ(mRegistry.WriterCount(), 9);
    int lFirstAscii = -1;
    for (int i = 0; i < 9; ++i) {
        EXPECT_STREQ(mRegistry.WriterExtension(i), lCases[i].mExtension);
        EXPECT_STREQ(mRegistry.WriterDescription(i), lCases[i].mDescription);
        EXPECT_EQ(Texts(mRegistry.WriterVersions(i)), lCases[i].mVersions) << i;
        // A format without versions has to answer with a null pointer, not with an empty list. The
        // comparison above cannot see the difference because Texts gives an empty vector for both.
        EXPECT_EQ(mRegistry.WriterVersions(i) == nullptr, lCases[i].mVersions.empty()) << i;
        EXPECT_EQ(mRegistry.IsNativeWriter(i), lCases[i].mNative) << i;
        EXPECT_TRUE(mRegistry.IsBuiltInWriter(i)) << i;
        // Searches the way a caller would that wants a native ascii writer and knows just the
        // descriptions. Ids 1 and 4 both match, and the first one found has to be the newer
        // generation.
        if (lFirstAscii < 0 && mRegistry.IsNativeWriter(i) &&
            std::string(mRegistry.WriterDescription(i)).find("ascii") != std::string::npos)
            lFirstAscii = i;
    }
    EXPECT_EQ(lFirstAscii, 1);
    EXPECT_EQ(mRegistry.DefaultWriter(), 0);
    // Six writers share the extension "pqx". The lookup ignores case and gives the first of them,
    // which is also the default writer.
    EXPECT_EQ(mRegistry.WriterIdForExtension("PQX"), 0);
}

TEST_F(PqxBuiltInFormats, NativeWriterInfosGiveTheVersionTextsPerPosition)
{
    const std::vector<std::string> lTexts = {
        "Compatible with Orvantis 2012 applications and 2012 PQX plug-ins",
        "Compatible with Orvantis 2011 applications and 2011 PQX plug-ins",
        "Compatible with Orvantis 2010 applications, 2010 PQX plug-ins and Kinetrix 2009",
        "Compatible with Orvantis 2009 applications and 2009 PQX plug-ins",
        "Compatible with Orvantis 2006 PQX plug-ins and Kinetrix 7.5, 7.0, 6.0"};
    const std::vector<std::string> lLabels = {"PQX 2012", "PQX 2011", "PQX 2010", "PQX 2009", "PQX 2006"};
    // Positions 0 to 2 stand for the three file modes of a generation. Position 3 is one past the
    // end and has to give null for the three version requests.
    for (int lPosition = 0; lPosition < 4; ++lPosition) {
        const bool lAnswers = lPosition < 3;
        for (int lRequest : {eInfoVersions, eInfoVersionTexts, eInfoVersionLabels}) {
            EXPECT_EQ(Pqx7WriterInfo(lRequest, lPosition) != nullptr, lAnswers) << lRequest << " " << lPosition;
            EXPECT_EQ(Pqx6WriterInfo(lRequest, lPosition) != nullptr, lAnswers) << lRequest << " " << lPosition;
        }
        if (!lAnswers)
            continue;
        // The version-7 writer lists the two newest versions and the version-6 writer the other
        // three. Joined in this order they must give the five entries above, newest first,
        // whichever of the three positions was asked.
        std::vector<std::string> lAllTexts = Texts(Pqx7WriterInfo(eInfoVersionTexts, lPosition));
        std::vector<std::string> lAllLabels = Texts(Pqx7WriterInfo(eInfoVersionLabels, lPosition));
        for (const std::string &lText : Texts(Pqx6WriterInfo(eInfoVersionTexts, lPosition)))
            lAllTexts.push_back(lText);
        for (const std::string &lLabel : Texts(Pqx6WriterInfo(eInfoVersionLabels, lPosition)))
            lAllLabels.push_back(lLabel);
        EXPECT_EQ(lAllTexts, lTexts);
        EXPECT_EQ(lAllLabels, lLabels);
    }
    // The answer to this request points to a bool, not to a list of texts, so it is cast
    // differently and must not go through Texts.
    for (KPqxWriterInfoFunc lInfo : {Pqx7WriterInfo, Pqx6WriterInfo})
        EXPECT_TRUE(*static_cast<const bool *>(lInfo(eInfoNativeFormat, 0)));
    EXPECT_TRUE(*static_cast<const bool *>(NativeReaderInfo(eInfoNativeFormat, 0)));
    // The other formats answer eInfoNativeFormat with null instead of a pointer to false, which
    // fits the false that IsNativeReader gives for them in ReaderTable.
    for (KPqxReaderInfoFunc lInfo : {DxfFormatInfo, ObjFormatInfo, Q3dsFormatInfo, ColladaFormatInfo})
        for (int lRequest : {2, 3, 4, int(eInfoNativeFormat), 5})
            EXPECT_EQ(lInfo(lRequest, 0), nullptr);
}

TEST_F(PqxBuiltInFormats, NativeWriterCreatesGiveTheGenerationAndFileMode)
{
    struct Case
    {
        int mId;
        bool mVersion7;
        int mFileMode;
    };
    // Ids 0 to 2 build version-7 writers and 3 to 5 version-6 writers. Within a generation the
    // file modes run 1, 0, 2 for binary, ascii and encrypted, so id 4 is the second version-6
    // entry and has mode 0.
    for (const Case &lCase : {Case{0, true, 1}, Case{1, true, 0}, Case{2, true, 2}, Case{3, false, 1},
                              Case{4, false, 0}, Case{5, false, 2}}) {
        const Owned<KPqxWriter> lWriter = NewWriter(lCase.mId);
        ASSERT_NE(lWriter, nullptr) << lCase.mId;
        auto *lVersion7 = dynamic_cast<KPqxWriterPqx7 *>(lWriter.get());
        auto *lVersion6 = dynamic_cast<KPqxWriterPqx6 *>(lWriter.get());
        EXPECT_EQ(lVersion7 != nullptr, lCase.mVersion7) << lCase.mId;
        EXPECT_EQ(lVersion6 != nullptr, !lCase.mVersion7) << lCase.mId;
        // The two generations keep the mode in different places: version 7 in its state's
        // mVariant, version 6 behind GetFileMode. If neither cast succeeded the value is -1, which
        // matches no case and fails the check.
        EXPECT_EQ(lVersion7 ? lVersion7->GetState().mVariant : lVersion6 ? lVersion6->GetFileMode() : -1,
                  lCase.mFileMode)
            << lCase.mId;
        EXPECT_EQ(lWriter->GetWriterId(), lCase.mId);
        EXPECT_EQ(lWriter->GetIOSettings(), mSettings);
    }
    // One below and one past the valid sub-indexes 0 to 2: the create callbacks have to build
    // nothing.
    for (int lSubIndex : {-1, 3}) {
        EXPECT_EQ(Pqx7WriterCreate(*mManager, *mExporter, lSubIndex, 3), nullptr);
        EXPECT_EQ(Pqx6WriterCreate(*mManager, *mExporter, lSubIndex, 3), nullptr);
    }
}

TEST_F(PqxBuiltInFormats, OtherCreatesHandOverTheSettingsAndRefuseFiles)
{
    // Every built-in reader reads files: a missing one is not opened.
    const Owned<KPqxReader> lDxf = NewReader(1);
    ASSERT_NE(dynamic_cast<KPqxReaderDxf *>(lDxf.get()), nullptr);
    EXPECT_EQ(lDxf->GetIOSettings(), mSettings);
    EXPECT_FALSE(lDxf->FileOpen("/nonexistent/file"));
    EXPECT_EQ(lDxf->GetLastErrorID(), KPqxReader::eFileNotOpened);
    const Owned<KPqxReader> lObj = NewReader(2);
    ASSERT_NE(dynamic_cast<KPqxReaderObj *>(lObj.get()), nullptr);
    EXPECT_EQ(lObj->GetIOSettings(), mSettings);
    EXPECT_FALSE(lObj->FileOpen("/nonexistent/file"));
    EXPECT_EQ(lObj->GetLastErrorID(), KPqxReader::eFileNotOpened);
    // The 3DS reader reads files: a missing one is not opened.
    const Owned<KPqxReader> l3ds = NewReader(3);
    ASSERT_NE(dynamic_cast<KPqxReader3ds *>(l3ds.get()), nullptr);
    EXPECT_EQ(l3ds->GetIOSettings(), mSettings);
    EXPECT_FALSE(l3ds->FileOpen("/nonexistent/file"));
    EXPECT_EQ(l3ds->GetLastErrorID(), KPqxReader::eFileNotOpened);
    // The COLLADA reader reads files: a missing one is not opened.
    const Owned<KPqxReader> lCollada = NewReader(4);
    ASSERT_NE(dynamic_cast<KPqxReaderCollada *>(lCollada.get()), nullptr);
    EXPECT_EQ(lCollada->GetIOSettings(), mSettings);
    EXPECT_EQ(lCollada->GetReaderId(), 4);
    EXPECT_FALSE(lCollada->FileOpen("/nonexistent/file"));
    EXPECT_EQ(lCollada->GetLastErrorID(), KPqxReader::eFileNotOpened);
    // The null document gets its own error even though no file is open, and that error replaces
    // the eFileNotOpened left by the failed FileOpen above.
    EXPECT_FALSE(lCollada->Read(nullptr));
    EXPECT_EQ(lCollada->GetLastErrorID(), KPqxReader::eInvalidDocumentHandle);
    // The DXF writer creates files: one below a device is not opened.
    const Owned<KPqxWriter> lDxfWriter = NewWriter(6);
    ASSERT_NE(dynamic_cast<KPqxWriterDxf *>(lDxfWriter.get()), nullptr);
    EXPECT_EQ(lDxfWriter->GetIOSettings(), mSettings);
    // /dev/null is not a directory, so a path below it cannot be created whatever rights the test
    // runs with.
    EXPECT_FALSE(lDxfWriter->FileCreate("/dev/null/never-written.dxf"));
    EXPECT_EQ(lDxfWriter->GetLastErrorID(), KPqxWriter::eFileNotOpened);
    // The OBJ writer creates files: one below a device is not opened.
    const Owned<KPqxWriter> lObjWriter = NewWriter(7);
    ASSERT_NE(dynamic_cast<KPqxWriterObj *>(lObjWriter.get()), nullptr);
    EXPECT_EQ(lObjWriter->GetIOSettings(), mSettings);
    EXPECT_FALSE(lObjWriter->FileCreate("/dev/null/never-written.obj"));
    EXPECT_EQ(lObjWriter->GetLastErrorID(), KPqxWriter::eFileNotOpened);
    // The COLLADA writer creates files: one below a device is not opened.
    const Owned<KPqxWriter> lColladaWriter = NewWriter(8);
    ASSERT_NE(dynamic_cast<KPqxWriterCollada *>(lColladaWriter.get()), nullptr);
    EXPECT_EQ(lColladaWriter->GetIOSettings(), mSettings);
    EXPECT_FALSE(lColladaWriter->FileCreate("/dev/null/never-written.dae"));
    EXPECT_EQ(lColladaWriter->GetLastErrorID(), KPqxWriter::eFileNotOpened);
    // Five readers and nine writers are registered, so these ids are the first ones past the end
    // of their tables.
    EXPECT_EQ(NewReader(5), nullptr);
    EXPECT_EQ(NewWriter(9), nullptr);
}

TEST_F(PqxBuiltInFormats, UnregisteredSetsAnswerTwoRequestsAndBuildTheirClasses)
{
    // Both lists follow the order of cPqxUnregisteredReaders and are indexed with the loop
    // counter, so they need an entry for each set in that table. The writer loop reuses them
    // shifted by one, because the writer table starts with 3DS.
    const char *const cReaderExtensions[] = {"bvh", "htr", "trc", "asf", "amc", "c3d", "aoa", "mcd"};
    const char *const cReaderDescriptions[] = {"Biovision BVH (*.bvh)",       "Motion Analysis HTR (*.htr)",
                                               "Motion Analysis TRC (*.trc)", "Acclaim ASF (*.asf)",
                                               "Acclaim AMC (*.amc)",         "Vicon C3D (*.c3d)",
                                               "Adaptive Optics AOA (*.aoa)", "Superfluo MCD (*.mcd)"};
    for (int i = 0; i < cPqxUnregisteredReaderCount; ++i) {
        const KPqxReaderRegistration &lSet = cPqxUnregisteredReaders[i];
        EXPECT_EQ(Texts(lSet.mInfo(eInfoExtensions, 0)), std::vector<std::string>{cReaderExtensions[i]});
        EXPECT_EQ(Texts(lSet.mInfo(eInfoDescriptions, 0)), std::vector<std::string>{cReaderDescriptions[i]});
        for (int lRequest : {2, 3, 4, int(eInfoNativeFormat)})
            EXPECT_EQ(lSet.mInfo(lRequest, 0), nullptr);
        // The create callback is called directly, without the registry. Ids from 40 up lie outside
        // the registry's own range, so the GetReaderId check shows that the number passed in is
        // the one the reader keeps.
        const Owned<KPqxReader> lReader(lSet.mCreate(*mManager, *mImporter, 0, 40 + i));
        ASSERT_NE(lReader, nullptr);
        EXPECT_EQ(lReader->GetIOSettings(), mSettings);
        EXPECT_EQ(lReader->GetReaderId(), 40 + i);
        EXPECT_FALSE(lReader->FileOpen("/nonexistent/x"));
        EXPECT_EQ(lReader->GetLastErrorID(), 3);
        // Being able to build the reader does not make it known to the registry: looking up its
        // extension has to fail with -1.
        EXPECT_EQ(mRegistry.ReaderIdForExtension(cReaderExtensions[i]), -1);
        // Index 2 gets no class check, while 6 and 7 are checked after both loops because they
        // share one class and differ by their texts.
        if (i == 2 || i >= 6)
            continue; // TRC, AOA and MCD read files
        if (i == 0) {
            EXPECT_NE(dynamic_cast<KPqxReaderBvh *>(lReader.get()), nullptr);
            continue;
        }
        if (i == 1) {
            EXPECT_NE(dynamic_cast<KPqxReaderHtr *>(lReader.get()), nullptr);
            continue;
        }
        if (i == 5) {
            EXPECT_NE(dynamic_cast<KPqxReaderC3d *>(lReader.get()), nullptr);
            continue;
        }
        if (i == 3) {
            EXPECT_NE(dynamic_cast<KPqxReaderAsf *>(lReader.get()), nullptr);
            continue;
        }
        // The branches above have taken the other indexes, so this is reached for index 4, the AMC
        // reader.
        EXPECT_NE(dynamic_cast<KPqxReaderAmc *>(lReader.get()), nullptr);
    }
    for (int i = 0; i < cPqxUnregisteredWriterCount; ++i) {
        const KPqxWriterRegistration &lSet = cPqxUnregisteredWriters[i];
        const std::vector<std::string> lExtensions = Texts(lSet.mInfo(eInfoExtensions, 0));
        ASSERT_EQ(lExtensions.size(), 1u);
        // Writer 0 is 3DS and writer i goes with reader i - 1. For example, writer 7 must have the
        // extension at index 6, "aoa".
        EXPECT_EQ(lExtensions[0], i == 0 ? "3ds" : cReaderExtensions[i - 1]);
        EXPECT_EQ(Texts(lSet.mInfo(eInfoDescriptions, 0))[0],
                  i == 0 ? "Quadrel Studio 3DS (*.3ds)" : cReaderDescriptions[i - 1]);
        EXPECT_EQ(lSet.mInfo(eInfoVersions, 0), nullptr);
        const Owned<KPqxWriter> lWriter(lSet.mCreate(*mManager, *mExporter, 0, 50 + i));
        ASSERT_NE(lWriter, nullptr);
        EXPECT_EQ(lWriter->GetIOSettings(), mSettings);
        EXPECT_FALSE(lWriter->FileCreate("/nonexistent/x"));
        // Every unregistered writer reports the file it could not create as not opened.
        EXPECT_EQ(lWriter->GetLastErrorID(), 1);
        // Index 0 has no entry in the shared list, since i - 1 would be -1; the 3DS extension is
        // looked up after the loop instead.
        if (i > 0) {
            EXPECT_EQ(mRegistry.WriterIdForExtension(cReaderExtensions[i - 1]), -1);
        }
    }
    EXPECT_EQ(mRegistry.WriterIdForExtension("3ds"), -1) << "the 3DS writer is not registered";
    // The AOA and MCD variants.
    const Owned<KPqxReader> lAoa(cPqxUnregisteredReaders[6].mCreate(*mManager, *mImporter, 0, 0));
    const Owned<KPqxReader> lMcd(cPqxUnregisteredReaders[7].mCreate(*mManager, *mImporter, 0, 0));
    // One class serves both formats, so the cast alone does not tell them apart. The description,
    // and for the readers also the format tag, show which variant the create callback chose.
    auto *lAoaReader = dynamic_cast<KPqxReaderMcd *>(lAoa.get());
    auto *lMcdReader = dynamic_cast<KPqxReaderMcd *>(lMcd.get());
    ASSERT_TRUE(lAoaReader && lMcdReader);
    EXPECT_STREQ(lAoaReader->GetDescription(), "Adaptive Optics AOA File Importer");
    EXPECT_STREQ(lAoaReader->GetFormatTag(), "AOA");
    EXPECT_STREQ(lMcdReader->GetDescription(), "Superfluo MCD File Importer");
    EXPECT_STREQ(lMcdReader->GetFormatTag(), "MCD");
    // Writers 7 and 8 pair with readers 6 and 7 because of the 3DS entry at the front of the
    // writer table.
    const Owned<KPqxWriter> lAoaOut(cPqxUnregisteredWriters[7].mCreate(*mManager, *mExporter, 0, 0));
    const Owned<KPqxWriter> lMcdOut(cPqxUnregisteredWriters[8].mCreate(*mManager, *mExporter, 0, 0));
    auto *lAoaWriter = dynamic_cast<KPqxWriterMcd *>(lAoaOut.get());
    auto *lMcdWriter = dynamic_cast<KPqxWriterMcd *>(lMcdOut.get());
    ASSERT_TRUE(lAoaWriter && lMcdWriter);
    EXPECT_STREQ(lAoaWriter->GetDescription(), "Adaptive Optics AOA File Exporter");
    EXPECT_STREQ(lMcdWriter->GetDescription(), "Superfluo MCD File Exporter");
}

TEST_F(PqxBuiltInFormats, WriterBaseKeepsItsTextsAndFields)
{
    // The position is the message index, and it goes with the error id: 1 is "File not opened",
    // the error the unregistered writers report above. Inserting a text in the middle would shift
    // the ones after it.
    const char *const cWriterTexts[] = {"File is corrupted",
                                        "File not opened",
                                        "File not created",
                                        "Out of disk space",
                                        "Invalid Document Handle",
                                        "Unsupported Document Type",
                                        "Unidentified error",
                                        "Out of memory resources for embedding textures"};
    // Built directly on the stack rather than through the registry, which has no entry for this
    // class. It serves here to reach what the writers have in common.
    KPqxWriterPqx5 lWriter(*mManager, mExporter, 0);
    ASSERT_EQ(lWriter.GetError().GetMessageCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(lWriter.GetError().GetMessageText(i), cWriterTexts[i]);

    EXPECT_TRUE(lWriter.SetFileExportVersion("PQX201100"));
    EXPECT_EQ(lWriter.GetFileExportVersion(), "PQX201100");
    lWriter.SetResamplingRate(24.0);
    lWriter.SetWriteMode(2);
    EXPECT_EQ(lWriter.GetResamplingRate(), 24.0);
    EXPECT_EQ(lWriter.GetWriteMode(), 2);
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    // There was no FileCreate before this call, so the body has nowhere to go. The scene is valid,
    // which leaves the missing file as the reason reported.
    EXPECT_FALSE(lWriter.WriteBody(lScene, nullptr, 0));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eFileNotCreated);
    lScene->Destroy();
}

TEST_F(PqxBuiltInFormats, WriterNodeChecks)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxNode *lTop = KPqxNode::Create(mManager, "top");
    KPqxNode *lMiddle = KPqxNode::Create(mManager, "mid dle");
    KPqxNode *lLeafA = KPqxNode::Create(mManager, "leaf\ta");
    KPqxNode *lLeafB = KPqxNode::Create(mManager, "leafB");
    // The tree is root, top, "mid dle", and below that the two leaves. Down to "mid dle" it is a
    // chain of single children, and there it branches; the selection checks depend on this shape.
    lScene->GetRootNode()->AddChild(lTop);
    lTop->AddChild(lMiddle);
    lMiddle->AddChild(lLeafA);
    lMiddle->AddChild(lLeafB);
    KPqxWriterPqx5 lWriter(*mManager, mExporter, 0);
    EXPECT_EQ(lWriter.FindSelectedTopNode(lScene), nullptr) << "nothing selected";
    lMiddle->SetSelected(true);
    EXPECT_EQ(lWriter.FindSelectedTopNode(lScene), lMiddle);
    lTop->SetSelected(true);
    // With both nodes selected, the one nearer to the root wins.
    EXPECT_EQ(lWriter.FindSelectedTopNode(lScene), lTop);
    lTop->SetSelected(false);
    lMiddle->SetSelected(false);
    lLeafA->SetSelected(true);
    // The search goes down while a node has a single child. "mid dle" has two children, so the
    // selected leaf below it is not reached.
    EXPECT_EQ(lWriter.FindSelectedTopNode(lScene), nullptr) << "the chain branches above the leaf";

    // CheckNodeNames appends to the text it is given, so the prefix has to survive. A name with a
    // space or a tab is listed on its own line after four blanks, parent before child, while "top"
    // and "leafB" pass and leave no trace.
    KString lNames("names:");
    EXPECT_FALSE(lWriter.CheckNodeNames(lTop, lNames));
    EXPECT_EQ(lNames, "names:\n    mid dle\n    leaf\ta");
    KString lNone;
    // The check covers the given node and what lies below it. Starting at "leafB", the bad name of
    // its parent is not reported and the text stays empty.
    EXPECT_TRUE(lWriter.CheckNodeNames(lLeafB, lNone));
    EXPECT_TRUE(lNone.IsEmpty());
    lScene->Destroy();
}

/// A folder with container files of the given versions, written by the container itself.
class PqxNativeReaderChoice : public PqxBuiltInFormats
{
protected:
    // The name carries version and form, so 7100 gives "v7100b.pqx" as binary and "v7100t.pqx" as
    // text, and both can lie in the folder together. The same arguments a second time lead to the
    // same path. The project is closed straight after it is created, so the file holds no scene
    // content.
    std::string WriteContainer(int pVersion, bool pBinary = true)
    {
        std::string lName = std::to_string(pVersion);
        lName.insert(0, 1, 'v');
        lName += pBinary ? "b.pqx" : "t.pqx";
        const std::string lPath = mFolder.File(lName);
        KPqxFile lFile(pBinary);
        KPqxFileHeaderInfo lHeader;
        lHeader.mFileVersion = pVersion;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, pBinary, false, &lHeader)) << pVersion;
        EXPECT_TRUE(lFile.ProjectClose());
        return lPath;
    }

    /// The reader the native create chooses for the file, by name or through a file object.
    Owned<KPqxReader> Choose(const std::string &pPath, bool pByName)
    {
        // The stream is attached to the file object, so it is declared after it and closed before
        // it.
        KPqxSystemFile lObject;
        KPqxStream lStream;
        // The source not under test is cleared in both branches, so the importer offers either a
        // name or a stream and nothing remains from an earlier call.
        if (pByName) {
            mImporter->SetFileName(pPath.c_str());
            mImporter->SetStream(nullptr);
        } else {
            EXPECT_TRUE(lObject.Open(pPath.c_str(), "rb"));
            EXPECT_TRUE(lStream.Attach(&lObject));
            mImporter->SetFileName("");
            mImporter->SetStream(&lStream);
        }
        Owned<KPqxReader> lReader = NewReader(0);
        if (!pByName) {
            EXPECT_TRUE(lObject.IsOpen()) << "the probes leave the caller's file open";
            // Several probes may read the same object one after the other, so they have to put the
            // position back; otherwise the caller would go on from the middle of the file.
            EXPECT_EQ(lObject.Tell(), 0);
        }
        // The stream is a local of this function, so the importer has to let go of it before the
        // return or it would keep a pointer to an ended object.
        mImporter->SetStream(nullptr);
        lStream.Close();
        lObject.Close();
        return lReader;
    }

    StreamFolder mFolder;
};

TEST_F(PqxNativeReaderChoice, EachGenerationGetsItsReaderByNameAndThroughAFileObject)
{
    struct Case
    {
        int mVersion;
        int mGeneration;
    };
    // The thousands of the version are the generation, so 7100 and 7200 lead to the same reader
    // class.
    for (const Case &lCase : {Case{5800, 5}, Case{6100, 6}, Case{7100, 7}, Case{7200, 7}}) {
        for (bool lBinary : {true, false}) {
            const std::string lPath = WriteContainer(lCase.mVersion, lBinary);
            for (bool lByName : {true, false}) {
                SCOPED_TRACE(lPath + (lByName ? " by name" : " through a file object"));
                const Owned<KPqxReader> lReader = Choose(lPath, lByName);
                ASSERT_NE(lReader, nullptr);
                // The three casts are compared with the expected generation one by one, so a
                // reader of a wrong class fails twice: where it should match and where it should
                // not.
                EXPECT_EQ(dynamic_cast<KPqxReaderNative5 *>(lReader.get()) != nullptr, lCase.mGeneration == 5);
                EXPECT_EQ(dynamic_cast<KPqxReaderNative6 *>(lReader.get()) != nullptr, lCase.mGeneration == 6);
                EXPECT_EQ(dynamic_cast<KPqxReaderNative7 *>(lReader.get()) != nullptr, lCase.mGeneration == 7);
                EXPECT_FALSE(lReader->IsFileOpen()) << "a new object, not the probe";
                EXPECT_EQ(lReader->GetIOSettings(), mSettings);
                // The chosen reader opens the file for real, reports its generation and reads it.
                ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
                int lMajor = 0, lMinor = 0, lRevision = 0;
                EXPECT_TRUE(lReader->GetVersion(lMajor, lMinor, lRevision));
                // Puts the three parts back into one number: 7, 2 and 0 give 7000 + 200 + 0 =
                // 7200.
                EXPECT_EQ(lMajor * 1000 + lMinor * 100 + lRevision, lCase.mVersion);
                EXPECT_TRUE(lReader->GetReadOptions(true));
                // A new scene for each pass, so nothing read from one file can be mistaken for
                // content of the next.
                KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
                EXPECT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
                lScene->Destroy();
                EXPECT_TRUE(lReader->FileClose());
            }
        }
    }
}

/// A native reader generation that counts the objects built and ended, per generation.
template <typename Base, int Generation>
class CountedReader : public Base
{
public:
    // Takes the same arguments as the base class, so ChooseNativeReader can build it in place of
    // the real reader.
    CountedReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId)
        : Base(pManager, pImporter, pId)
    {
        ++s_aBuilt[Generation];
    }
    // Overrides a virtual destructor, so the end is counted even when the object is deleted
    // through a KPqxReader pointer.
    ~CountedReader() override { ++s_aEnded[Generation]; }

    static inline int s_aBuilt[8];
    static inline int s_aEnded[8];
};
using Counted5 = CountedReader<KPqxReaderNative5, 5>;
using Counted6 = CountedReader<KPqxReaderNative6, 6>;
using Counted7 = CountedReader<KPqxReaderNative7, 7>;

TEST_F(PqxNativeReaderChoice, EveryProbeIsEndedAndTheChoiceIsANewObject)
{
    struct Case
    {
        int mVersion; ///< 0: no file at all; 8000: a version-7 file patched to 8000
        int mGeneration;
        int mBuilt[3]; ///< objects of generations 5, 6, 7
    };
    // Probing goes 5, 6, 7 and stops at the first generation that accepts the file, which is then
    // built once more as the result. For 6100 that is one reader 5, the probe 6 and a new 6,
    // giving {1, 2, 0}. At 8000 the three probes fail and nothing follows; without a file a single
    // reader 7 is built unprobed.
    const Case lCases[] = {{5800, 5, {2, 0, 0}}, {6100, 6, {1, 2, 0}}, {7100, 7, {1, 1, 2}},
                           {8000, 0, {1, 1, 1}}, {0, 7, {0, 0, 1}}};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mVersion);
        std::string lPath;
        // The container is written as 7100 and its version is then changed in the bytes, which
        // gives a complete file whose version no generation accepts. For version 0 neither branch
        // runs and the path stays empty.
        if (lCase.mVersion == 8000) {
            lPath = WriteContainer(7100);
            std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
            PqxPatchVersion(lBytes, 8000);
            WriteFileBytes(lPath, lBytes);
        } else if (lCase.mVersion) {
            lPath = WriteContainer(lCase.mVersion);
        }
        // The counters are static and still hold the numbers of the previous case, so both sets
        // are cleared before the choice is made.
        for (int *lCounts : {Counted5::s_aBuilt, Counted6::s_aBuilt, Counted7::s_aBuilt, Counted5::s_aEnded,
                             Counted6::s_aEnded, Counted7::s_aEnded})
            std::fill(lCounts, lCounts + 8, 0);
        mImporter->SetFileName(lPath.c_str());
        // The template is called directly with the counted classes, since the registry's create
        // callback would not use them. The result is a plain pointer that this test has to end
        // itself.
        KPqxReader *lReader = ChooseNativeReader<Counted5, Counted6, Counted7>(*mManager, *mImporter, 0);
        EXPECT_EQ(Counted5::s_aBuilt[5], lCase.mBuilt[0]);
        EXPECT_EQ(Counted6::s_aBuilt[6], lCase.mBuilt[1]);
        EXPECT_EQ(Counted7::s_aBuilt[7], lCase.mBuilt[2]);
        const int lBuilt = lCase.mBuilt[0] + lCase.mBuilt[1] + lCase.mBuilt[2];
        const int lEnded = Counted5::s_aEnded[5] + Counted6::s_aEnded[6] + Counted7::s_aEnded[7];
        // For 6100 three readers were built. The two probes must be gone and the chosen reader
        // still alive, so two ends are expected.
        EXPECT_EQ(lEnded, lBuilt - (lReader ? 1 : 0)) << "all but the chosen reader are ended";
        EXPECT_EQ(lReader != nullptr, lCase.mGeneration != 0);
        if (lReader) {
            EXPECT_FALSE(lReader->IsFileOpen());
            const int lEndedBefore = lCase.mGeneration == 5 ? Counted5::s_aEnded[5]
                                     : lCase.mGeneration == 6 ? Counted6::s_aEnded[6]
                                                              : Counted7::s_aEnded[7];
            // Ending the reader shows its class: the counter of the expected generation has to go
            // up by one, which it would not do for a reader of another generation.
            KPqxDelete(lReader);
            const int lEndedAfter = lCase.mGeneration == 5 ? Counted5::s_aEnded[5]
                                    : lCase.mGeneration == 6 ? Counted6::s_aEnded[6]
                                                             : Counted7::s_aEnded[7];
            EXPECT_EQ(lEndedAfter, lEndedBefore + 1) << "the chosen reader is of generation " << lCase.mGeneration;
        }
    }
}

TEST_F(PqxNativeReaderChoice, NeitherNameNorFileObjectGivesAVersion7ReaderWithoutProbing)
{
    // Neither a name nor a stream is set, so there is nothing to probe and the newest generation
    // is the default.
    mImporter->SetFileName("");
    const Owned<KPqxReader> lReader = NewReader(0);
    EXPECT_NE(dynamic_cast<KPqxReaderNative7 *>(lReader.get()), nullptr);
}

TEST_F(PqxNativeReaderChoice, FilesNoGenerationAcceptsGetNoReaderAndStayAsTheyWere)
{
    const std::string lPath = WriteContainer(7100);
    std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    // The size is checked before PqxPatchVersion changes bytes in place.
    ASSERT_GT(lBytes.size(), 27u);
    PqxPatchVersion(lBytes, 8000);
    WriteFileBytes(lPath, lBytes);
    const std::string lGarbage = mFolder.File("garbage.pqx");
    // Seven bytes of plain text, which is no container in any version, as opposed to the patched
    // file that is complete but has an unknown version.
    WriteFileBytes(lGarbage, {'n', 'o', 't', ' ', 'p', 'q', 'x'});
    for (const std::string &lFile : {lPath, lGarbage, mFolder.File("missing.pqx")})
        for (bool lByName : {true, false}) {
            // A missing file cannot be opened as a file object, so Choose would fail in its own
            // checks before reaching the probes. This file is tried by name alone.
            if (!lByName && lFile == mFolder.File("missing.pqx"))
                continue;
            EXPECT_EQ(Choose(lFile, lByName), nullptr) << lFile << (lByName ? " by name" : " by file object");
        }
    // lBytes holds the patched content, so the comparison also covers the version that was
    // rejected.
    EXPECT_EQ(ReadFileBytes(lPath), lBytes) << "probing never writes";
}

TEST_F(PqxNativeReaderChoice, NativeWritersWriteAnEmptyFileTheirReaderOpens)
{
    struct Case
    {
        int mWriterId;
        const char *mVersionText;
        int mVersion;
    };
    // Version texts map to the number in the file: "PQX201200" to 7200 and "PQX201100" to 7100,
    // while the version-6 texts "PQX201000" and "PQX200611" both give 6100.
    for (const Case &lCase : {Case{0, "PQX201200", 7200}, Case{1, "PQX201100", 7100}, Case{2, "PQX201200", 7200},
                              Case{3, "PQX201000", 6100}, Case{4, "PQX200611", 6100}}) {
        std::string lName = std::to_string(lCase.mWriterId);
        // Writer 3, for example, writes to "out3.pqx", so the cases do not overwrite one another.
        lName.insert(0, "out");
        lName += ".pqx";
        const std::string lPath = mFolder.File(lName);
        {
            // The inner block ends the writer before the file is opened again for reading.
            const Owned<KPqxWriter> lWriter = NewWriter(lCase.mWriterId);
            ASSERT_NE(lWriter, nullptr);
            // Set before FileCreate; the version read back at the end has to match this choice.
            lWriter->SetFileExportVersion(lCase.mVersionText);
            ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
            KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
            EXPECT_TRUE(lWriter->Write(lScene)) << lWriter->GetLastErrorString();
            lScene->Destroy();
            EXPECT_TRUE(lWriter->FileClose());
            // A pending error stops later writes of the version-7 writer, so this comes last.
            EXPECT_FALSE(lWriter->Write(nullptr));
            // The file is already closed at this point, yet the null document is what gets
            // reported.
            EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
            EXPECT_STREQ(lWriter->GetLastErrorString(), "Invalid Document Handle");
        }
        SCOPED_TRACE(lPath);
        // Reading goes through the same choice by name as for container files, so this also shows
        // that the probes accept what the native writers produce.
        const Owned<KPqxReader> lReader = Choose(lPath, true);
        ASSERT_NE(lReader, nullptr);
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        int lMajor = 0, lMinor = 0, lRevision = 0;
        EXPECT_TRUE(lReader->GetVersion(lMajor, lMinor, lRevision));
        EXPECT_EQ(lMajor * 1000 + lMinor * 100 + lRevision, lCase.mVersion);
    }
}

TEST_F(PqxNativeReaderChoice, SceneContentOfTheVersion6WriterReadsBackWithItsHierarchy)
{
    const std::string lPath = mFolder.File("content.pqx");
    {
        const Owned<KPqxWriter> lWriter = NewWriter(3);
        lWriter->SetFileExportVersion("PQX201000");
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxNode *lCube = KPqxNode::Create(mManager, "cube");
        lScene->GetRootNode()->AddChild(lCube);
        // The scene is root, "cube", "corner": two levels, so a reader that put the nodes flat
        // under the root would be caught below.
        lCube->AddChild(KPqxNode::Create(mManager, "corner"));
        EXPECT_TRUE(lWriter->Write(lScene)) << lWriter->GetLastErrorString();
        // -1 means that no error was recorded. Write returning true is not taken as enough, so
        // both are checked.
        EXPECT_EQ(lWriter->GetLastErrorID(), -1) << lWriter->GetLastErrorString();
        lScene->Destroy();
        EXPECT_TRUE(lWriter->FileClose());
    }
    const Owned<KPqxReader> lReader = Choose(lPath, true);
    ASSERT_NE(lReader, nullptr);
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    // A new scene, made after the written one was destroyed, so the nodes found in it must come
    // from the file.
    KPqxScene *lRead = KPqxScene::Create(mManager, "read");
    EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    const KPqxNode *lCube = lRead->FindNodeByName("cube");
    ASSERT_NE(lCube, nullptr);
    // The parent has to be the root of the scene read into, so the file must not bring in an extra
    // node between the two.
    EXPECT_EQ(lCube->GetParent(), lRead->GetRootNode());
    ASSERT_EQ(lCube->GetChildCount(), 1);
    EXPECT_STREQ(lCube->GetChild(0)->GetName(), "corner");
    lRead->Destroy();
}

} // namespace pqx_built_in_formats_test
