/*
 * Runs Scene::Import from choosing a file to the finished scene. A scripted file dialog, a "pqx"
 * importer that makes meshes without reading a file and small OBJ files written on the spot supply
 * the input, and a validator node can object to each geometry before it is merged. The importer
 * and the dialog keep their scripts in static members, because the code under test calls them
 * without an object the test could reach; ImportFixture resets the importer's script for each
 * test. Results are read from the scene, the preferences, the log and the calls the service
 * fixtures record.
 */
#include "ClassDesc.h"
#include "Error.h"
#include "Importer.h"
#include "Kernel.h"
#include "Preferences.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelFileDialogs.h"
#include "render/XCamera.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneLoadSupport.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// What the "pqx" importer was asked, and the meshes it makes: one level per entry, from
/// the mesh, with the number of subdivisions.
struct PqxScript
{
    // Suffixes are noted when the importer is asked whether it supports them, file names when it
    // really imports, so a test can tell an importer that was passed over from one that was used.
    static inline QStringList s_aAsked;
    static inline QStringList s_aImported;
    struct Mesh
    {
        PlainMesh m_cMesh;
        QString m_sName;
        unsigned m_iSubdivisions;
    };
    static inline std::vector<Mesh> s_aMeshes;
};

// Never opens the file it is given, so tests can import paths that do not exist. The meshes come
// from PqxScript, which a test fills after its fixture has cleared it.
class PqxImporter : public kalvex::Importer
{
public:
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    QString Extension() const override { return QStringLiteral("pqx"); }
    QString Description() const override { return QStringLiteral("PQX files"); }
    bool IsSupported(const QString &sSuffix) const override
    {
        // Notes the question and leaves the answer to the base class, so the normal matching of
        // suffixes stays under test.
        PqxScript::s_aAsked << sSuffix;
        return kalvex::Importer::IsSupported(sSuffix);
    }
    void Import(const QString &sFileName, Scene::LoadData &) override
    {
        PqxScript::s_aImported << sFileName;
        for (const PqxScript::Mesh &cMesh : PqxScript::s_aMeshes)
        {
            // release() hands the level over to AddMesh. The geometry made from it is then the
            // last one in the importer's scene, which is where the next line fetches it.
            AddMesh(MakeLevel(cMesh.m_cMesh, cMesh.m_sName).release());
            auto *pGeometry = dynamic_cast<XGeometry *>(SceneCreatedByImporter()->Geometry(SceneCreatedByImporter()->GeometryCount() - 1));
            // Each pass subdivides the level that is highest by then, so n passes end with n + 1
            // levels.
            for (unsigned i = 0; i < cMesh.m_iSubdivisions; ++i)
                pGeometry->GetHighestLevel()->MapNextLevel(true);
        }
    }

    static Node *Create(unsigned) { return new PqxImporter(); }
    static inline const ClassDesc *s_pClass = nullptr;
};

/// Registers the "pqx" importer as the newest class, as a plug-in loaded last would be.
void RegisterPqxImporter()
{
    // The class description is made once per process and kept, since a second one would register
    // the importer twice. The script is cleared on each call, so a test does not see the meshes or
    // file names of the one before.
    if (!PqxImporter::s_pClass)
        PqxImporter::s_pClass = new ClassDesc(kalvex::Importer::StaticClass(), kalvex::Importer::StaticClass(), "PqxImporter",
                                              "PQX importer", &PqxImporter::Create, 0, 0);
    PqxScript::s_aAsked.clear();
    PqxScript::s_aImported.clear();
    PqxScript::s_aMeshes.clear();
}

/// The preferences of the running test (its fixture's).
Preferences &Prefs()
{
    return *Kernel()->Preferences();
}

/// The file dialog's answer and what it was shown.
struct FileDialogScript
{
    // Saves the current dialog functions before replacing one, and the destructor puts them back.
    // Two scripts must therefore be nested or follow each other, as the scopes in the dialog test
    // do.
    FileDialogScript(const QString &sAnswer)
    {
        s_sAnswer = sAnswer;
        m_cSaved = detail::s_cFileDialogShows;
        // The lambda captures nothing and works on static members alone. What the dialog was shown
        // can thus be read through the class name, and stays until the next dialog overwrites it.
        detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *, QFileDialog::Options) {
            s_sCaption = sCaption;
            s_sFolder = sFolder;
            s_sFilter = sFilter;
            return s_sAnswer;
        };
    }
    ~FileDialogScript() { detail::s_cFileDialogShows = m_cSaved; }
    // A copy would restore the saved functions a second time, perhaps while another script is in
    // use.
    FileDialogScript(const FileDialogScript &) = delete;
    FileDialogScript &operator=(const FileDialogScript &) = delete;

    detail::FileDialogShows m_cSaved;
    static inline QString s_sAnswer, s_sCaption, s_sFolder, s_sFilter;
};

/// Raises the error code the test chose for geometries of a name, when the import hands them
/// over for validation.
class Validator : public virtual Node
{
public:
    // Connecting the attribute to the kernel's imported geometry makes each change of that value
    // arrive in OnNodeEvent, which is how the import asks for an opinion.
    Validator() : m_pGeometry(this, QStringLiteral("geometry")) { m_pGeometry.Connect(Kernel()->m_pImportedGeometry); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Lets through only a new geometry in this attribute. The null check matters because the
        // import sets the value back to null when it is done.
        if (&cAttribute != &m_pGeometry || eType != etValueChanged || !m_pGeometry.Value())
            return;
        const QString sName = m_pGeometry.Value()->Name();
        // The name is noted before anything is thrown, so m_aSeen also holds the geometries that
        // were objected to.
        m_aSeen << sName;
        if (sName == m_sName)
        {
            // A negative code throws a plain int, which a handler for Error pointers does not
            // catch. The other codes throw an Error by pointer, as the import itself does.
            if (m_iCode < 0)
                throw 1;
            throw new Error(QStringLiteral("rejected"), Error::ErrorCode(m_iCode), "Validator", __FILE__, __LINE__);
        }
    }

    AttributePointer<Geometry> m_pGeometry;
    QString m_sName;
    int m_iCode = 0;
    QStringList m_aSeen;
};

// Writes one square in the plane z = 0 per name. The corners go (0, 0), (s, 0), (s, s), (0, s),
// counter-clockwise seen from +z, so the normals point to +z.
void WriteObj(const QString &sFileName, const QStringList &aNames, float fSize = 1.0f)
{
    QFile cFile(sFileName);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    int iBase = 0;
    for (const QString &sName : aNames)
    {
        // A block starts at its first "v" line; a group line before its faces names it.
        QString sText;
        for (int k = 0; k < 4; ++k)
            sText += QStringLiteral("v %1 %2 0\n").arg((k == 1 || k == 2) ? fSize : 0.0f).arg(k >= 2 ? fSize : 0.0f);
        sText += QStringLiteral("g %1\n").arg(sName);
        sText += QStringLiteral("f %1 %2 %3 %4\n").arg(iBase + 1).arg(iBase + 2).arg(iBase + 3).arg(iBase + 4);
        // OBJ indices start at 1 and count through the whole file, so the second block's face
        // reads "f 5 6 7 8".
        iBase += 4;
        cFile.write(sText.toUtf8());
    }
}

/// Preferences of the test's own: the kernel's while they live, gone with the test, so no
/// later test finds them.
struct OwnPreferences
{
    Preferences m_cPreferences;
};

// The preferences come first and go last: the scene may read them until it is deleted.
struct ImportFixture : OwnPreferences, CurrentSceneFixture
{
    ImportFixture()
    {
        RegisterPqxImporter();
        Preferences &p = Prefs();
        // Sets the linear unit, both framing choices and the tool size factor, so results do not
        // depend on default preferences. Tests of scaling or framing set their own values
        // afterwards.
        p.unitlinear.SetValue(1, Attribute::tfSilent);
        p.focuswhenempty = true;
        p.focuswhennotempty = false;
        p.dispareatreshold = 0.5f;
    }
};

std::vector<QString> Names(const Scene &cScene)
{
    std::vector<QString> aNames;
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        aNames.push_back(cScene.Geometry(i)->Name());
    return aNames;
}

} // namespace

TEST(XSceneImport, DialogOffersEveryImporterAndRemembersTheFile)
{
    ImportFixture f;
    Prefs().defaultkvxdir = QStringLiteral("/start/here");
    const QString sChosen = f.Path(QStringLiteral("chosen.pqx"));
    PqxScript::s_aMeshes.push_back({Cube(), QStringLiteral("Cube"), 0});
    {
        // An empty answer is a cancelled dialog: no geometry, no error and an unchanged start
        // folder. The inner scope ends this script before the next one saves the dialog functions.
        FileDialogScript cCancel{QString()};
        Scene::LoadData cData(true, -1, 0);
        EXPECT_EQ(f.Scene().Import(cData, QString()), nullptr);
        EXPECT_EQ(Prefs().defaultkvxdir.Value(), QStringLiteral("/start/here"));
        EXPECT_EQ(f.Scene().GeometryCount(), 0u);
    }
    FileDialogScript cDialog{sChosen};
    Scene::LoadData cData(true, -1, 0);
    // The empty file name is what makes Import open the dialog.
    Geometry *pGeometry = f.Scene().Import(cData, QString());
    EXPECT_EQ(FileDialogScript::s_sCaption, QStringLiteral("SelectFile"));
    EXPECT_EQ(FileDialogScript::s_sFolder, QStringLiteral("/start/here"));
    // Other importers a test binary registers may come first; the "pqx" entry is always there.
    EXPECT_TRUE(FileDialogScript::s_sFilter.startsWith(QStringLiteral("All Formats (*.kvx *.obj *.bio")));
    EXPECT_TRUE(FileDialogScript::s_sFilter.endsWith(QStringLiteral("PQX files (*.pqx);;")));
    EXPECT_TRUE(FileDialogScript::s_sFilter.contains(QStringLiteral(" *.pqx);;")));
    // The preference takes the whole path of the chosen file, not just its folder.
    EXPECT_EQ(Prefs().defaultkvxdir.Value(), sChosen);
    // A single entry also shows that the cancelled dialog imported nothing.
    EXPECT_EQ(PqxScript::s_aImported, QStringList{sChosen});
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(f.Scene().Geometry(0), pGeometry);
}

TEST(XSceneImport, BuiltInReaderTakesWhatNoImporterAcceptsAndIsRecorded)
{
    ImportFixture f;
    const QString sFile = f.Path(QStringLiteral("mesh.OBJ"));
    WriteObj(sFile, {QStringLiteral("Part")});
    ScriptRecorder cScript;
    LogCapture cLog;
    Scene::LoadData cData(true, -1, 0);
    Geometry *pGeometry = f.Scene().Import(sFile, cData, false, false);
    // The file is named "mesh.OBJ", but importers are asked with the suffix in lower case. The
    // "pqx" importer declines it, which leaves the file to the built-in reader.
    EXPECT_EQ(PqxScript::s_aAsked, QStringList{"obj"});
    // Moving the imported geometries records their transformations' links after it.
    EXPECT_EQ(cScript.m_sText.section(QLatin1Char('\n'), 0, 0), QStringLiteral("importobj \"%1\" 1 0").arg(sFile));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Importing file %1\n").arg(sFile)));
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(pGeometry->Name(), QStringLiteral("Part"));

    // Nothing read: the scene is as it was.
    cScript.m_sText.clear();
    Scene::LoadData cAgain(true, -1, 0);
    try
    {
        f.Scene().Import(f.Path(QStringLiteral("missing.obj")), cAgain, false, true);
        // Reached only if Import returns normally. The failure is not fatal, so the checks after
        // the handler still run.
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("%1 does not exist").arg(f.Path(QStringLiteral("missing.obj"))));
        EXPECT_EQ(pError->Code(), 4);
        EXPECT_STREQ(pError->Function(), "XScene::Import");
        // Errors are thrown by pointer, so the handler has to release the one it caught.
        pError->Discard();
    }
    // A failed import must leave no command in the script, or replaying the script would fail at
    // the same place.
    EXPECT_FALSE(cScript.m_sText.contains(QStringLiteral("importobj")));
    EXPECT_EQ(f.Scene().GeometryCount(), 1u);
}

// Faces the OBJ reader left out for a word that is no index are told, with the first line;
// the rest of the file is in the scene.
TEST(XSceneImport, SkippedFacesAreToldWithTheirFirstLine)
{
    ImportFixture f;
    const QString sFile = f.Path(QStringLiteral("words.obj"));
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nf 1 2 x 4\nf 4 3 2 1\nf a b c\n");
    // Closing writes out the buffered text before the import opens the file.
    cFile.close();
    Scene::LoadData cData(true, -1, 0);
    Geometry *pGeometry = f.Scene().Import(sFile, cData, false, true);
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(pGeometry->Level(0)->FaceCount(), 2u);
    QStringList aWarnings;
    // Other kinds of message box are passed over, so the comparison demands exactly one warning
    // and allows further notices.
    for (const RecordingApplication::MessageBoxCall &cCall : f.m_cServices.m_cApplication.m_aMessageBoxes)
        if (cCall.m_eType == Kernel::mtWarning)
            aWarnings << cCall.m_sText;
    EXPECT_EQ(aWarnings, QStringList{QStringLiteral("%1: 2 faces were skipped, since a word on their lines is no vertex index (the "
                                                    "first on line 6); the rest of the file was imported.")
                                         .arg(sFile)});
}

// A file the built-in reader gives nothing for is refused with what is wrong with it, and
// the scene stays as it was.
TEST(XSceneImport, RefusedFilesSayWhatIsWrong)
{
    ImportFixture f;
    const struct
    {
        const char *m_pName;
        const char *m_pContent; // null: no file
        const char *m_pMessage; // %1 the file
    } aCases[] = {
        {"missing.obj", nullptr, "%1 does not exist"},
        {"empty.obj", "", "%1 is empty"},
        {"letter.obj", "Dear reader,\nthis is no mesh.\n", "%1 is not an OBJ file: line 1"},
        {"late.obj", "# made by hand\n\nv 0 0 0\nhello\n", "%1 is not an OBJ file: line 4"},
        {"points.obj", "v 0 0 0\nv 1 0 0\n", "%1 holds no faces to import"},
        {"empty.bio", "", "%1 is empty"},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        const QString sFile = f.Path(QString::fromLatin1(cCase.m_pName));
        // A null content writes no file, while an empty string writes one of zero bytes; the two
        // must give different messages.
        if (cCase.m_pContent)
        {
            ASSERT_TRUE(WriteFileBytes(sFile, QByteArray(cCase.m_pContent)));
        }
        Scene::LoadData cData(true, -1, 0);
        try
        {
            f.Scene().Import(sFile, cData, false, true);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Message(), QString::fromLatin1(cCase.m_pMessage).arg(sFile));
            pError->Discard();
        }
        // Checked after every case, because all cases share one scene and a leftover geometry
        // would carry over.
        EXPECT_EQ(f.Scene().GeometryCount(), 0u);
    }
}

// A file that cannot be read leaves no "importing..." in the status bar: the status says
// which file failed, in red, and the failure itself goes on to the caller.
TEST(XSceneImport, AFailedReadSaysSoInTheStatus)
{
    ImportFixture f;
    // The status texts are read from this second fixture's application, not from the one inside f.
    test::ServiceFixture cServices;
    Scene::LoadData cData(true, -1, 0);
    // The inner handler releases the Error and throws an int in its place. The int proves that the
    // failure reached the caller, and no Error is left unreleased.
    EXPECT_THROW(
        {
            try
            {
                f.Scene().Import(f.Path(QStringLiteral("missing.obj")), cData, false, true);
            }
            catch (Error *pError)
            {
                pError->Discard();
                throw 1;
            }
        },
        int);
    // Only the last entry is compared, since that is what remains in the status bar; earlier
    // progress texts may differ.
    const auto &aStatus = cServices.m_cApplication.m_aStatus;
    ASSERT_FALSE(aStatus.empty());
    EXPECT_EQ(aStatus.back().m_sText, QStringLiteral("ERROR: missing.obj could not be imported."));
    EXPECT_EQ(aStatus.back().m_iType, 2);
}

TEST(XSceneImport, MergingPreparesFramesSizesTheToolAndClearsTheHistory)
{
    ImportFixture f;
    Prefs().unitlinear.SetValue(3, Attribute::tfSilent);
    // Framing is switched off for empty scenes and on for scenes with content, the reverse of the
    // fixture, to find out which of the two counts when importing into an empty scene.
    Prefs().focuswhenempty = false;
    Prefs().focuswhennotempty = true;
    auto *pCamera = new XCamera();
    f.Scene().AddCamera(pCamera);
    f.Scene().SetActiveCamera(pCamera);
    const QString sFile = f.Path(QStringLiteral("two.obj"));
    WriteObj(sFile, {QStringLiteral("First"), QStringLiteral("Second")}, 2.0f);
    // Cleared after the camera is added, so the dirty flag at the end comes from the import.
    f.Scene().SetDirty(false);

    Scene::LoadData cData(true, -1, 0);
    Geometry *pLast = f.Scene().Import(sFile, cData, false, true);

    EXPECT_EQ(Names(f.Scene()), (std::vector<QString>{"First", "Second"}));
    // Merging a mesh file returns the last geometry added, here "Second" at index 1.
    EXPECT_EQ(pLast, f.Scene().Geometry(1));
    auto *pFirst = dynamic_cast<XGeometry *>(f.Scene().Geometry(0));
    ASSERT_NE(pFirst, nullptr);
    // 2 units × 2.54.
    const AxisAlignedBoundingBox cBox = pFirst->GetActiveLevel()->BoundingBox();
    EXPECT_NEAR(cBox.high.x, 5.08f, 1e-4f);
    // The file holds no normals, so a normal along +z must have been calculated from the faces.
    EXPECT_NEAR(pFirst->GetActiveLevel()->VertexNormal(0).z, 1.0f, 1e-3f);
    // The transformation's listeners moved its pivot to the geometry's centre.
    auto *pPlace = dynamic_cast<XTransformation *>(pFirst->Parent());
    ASSERT_NE(pPlace, nullptr);
    // Half of the scaled edge: 5.08 / 2 = 2.54.
    EXPECT_NEAR(pPlace->m_cPivot.Value().x, 2.54f, 1e-4f);
    // An empty scene is framed when framing a scene with content is asked for.
    EXPECT_NEAR(pCamera->Aim().x, 2.54f, 1e-3f);
    ASSERT_EQ(f.m_cServices.m_cInterface.m_aToolSizes.size(), 1u);
    // The tool size is the scaled edge length times the factor 0.5 from the fixture's preferences:
    // 5.08 × 0.5 = 2.54.
    EXPECT_NEAR(f.m_cServices.m_cInterface.m_aToolSizes[0], 5.08f * 0.5f, 1e-4f);
    EXPECT_GE(f.m_cServices.m_cInterface.m_iUndoHistoryClears, 1);
    EXPECT_EQ(f.m_cServices.m_cDialogs.m_aShownPropertiesTypes, QStringList{"Brush"});
    EXPECT_TRUE(f.Scene().Dirty());

    // A second import is no first import: the tool keeps its size.
    Scene::LoadData cMore(true, -1, 0);
    f.Scene().Import(sFile, cMore, false, true);
    EXPECT_EQ(f.m_cServices.m_cInterface.m_aToolSizes.size(), 1u);
    EXPECT_EQ(f.Scene().GeometryCount(), 4u);
}

TEST(XSceneImport, ValidatorsDecideWhatIsMerged)
{
    struct Case
    {
        int m_iCode; ///< raised for "First"; −1: an exception other than an error
        std::vector<QString> m_aMerged;
        QStringList m_aSeen;
        bool m_bResult;
    };
    // Code 5 leaves out "First" and goes on to "Second". Code 6 accepts "First" and asks about
    // nothing further, yet both are merged. Code 7 gives up the whole import and returns null.
    // Code 9 and the plain exception object to nothing in effect, so both geometries are asked
    // about and merged.
    const Case aCases[] = {{5, {"Second"}, {"First", "Second"}, true},
                           {6, {"First", "Second"}, {"First"}, true},
                           {7, {}, {"First"}, false},
                           {9, {"First", "Second"}, {"First", "Second"}, true},
                           {-1, {"First", "Second"}, {"First", "Second"}, true}};
    for (const Case &cCase : aCases)
    {
        // A new fixture per case gives each one an empty scene, which the comparison of names
        // relies on.
        ImportFixture f;
        const QString sFile = f.Path(QStringLiteral("two.obj"));
        WriteObj(sFile, {QStringLiteral("First"), QStringLiteral("Second")});
        // Made after the fixture, whose kernel it connects to, and so destroyed before it.
        Validator cValidator;
        cValidator.m_sName = QStringLiteral("First");
        cValidator.m_iCode = cCase.m_iCode;
        LogCapture cLog;
        Scene::LoadData cData(true, -1, 0);
        Geometry *pResult = f.Scene().Import(sFile, cData, false, true);
        EXPECT_EQ(Names(f.Scene()), cCase.m_aMerged) << cCase.m_iCode;
        EXPECT_EQ(cValidator.m_aSeen, cCase.m_aSeen) << cCase.m_iCode;
        EXPECT_EQ(pResult != nullptr, cCase.m_bResult) << cCase.m_iCode;
        // Only the exception that is no Error is logged this way; the numbered codes are treated
        // as answers, not as failures.
        EXPECT_EQ(cLog.Text().contains(QStringLiteral("Exception Error")), cCase.m_iCode < 0) << cCase.m_iCode;
        // The hand-over value has to be null again however the import ended, or the kernel would
        // keep pointing at a geometry that may be gone.
        EXPECT_EQ(Kernel()->m_pImportedGeometry.Value(), nullptr);
    }
}

TEST(XSceneImport, HighResolutionMeshWithoutSubdivisionsIsWarnedAboutOnce)
{
    struct Case
    {
        unsigned m_iRows;
        unsigned m_iSubdivisions;
        bool m_bBenchmark;
        bool m_bWarned;
    };
    // A strip of 1 × n quads; one subdivision makes 4 × n faces on two levels.
    const Case aCases[] = {{150001, 0, false, true}, {150000, 0, false, false}, {37501, 1, false, false},
                           {150001, 0, true, false}};
    for (const Case &cCase : aCases)
    {
        ImportFixture f;
        f.m_cServices.m_cApplication.SetModeOn(detail::RunMode::Benchmark, cCase.m_bBenchmark);
        PqxScript::s_aMeshes.push_back({Grid(1, cCase.m_iRows), QStringLiteral("Strip"), cCase.m_iSubdivisions});
        Scene::LoadData cData(true, -1, 0);
        ASSERT_NE(f.Scene().Import(f.Path(QStringLiteral("strip.pqx")), cData, false, true), nullptr);
        int iWarnings = 0;
        // Counts only the boxes marked to be shown once, so an unrelated message cannot upset the
        // result.
        for (const RecordingApplication::MessageBoxCall &cCall : f.m_cServices.m_cApplication.m_aMessageBoxes)
            if (cCall.m_bOneTime)
            {
                ++iWarnings;
                EXPECT_EQ(cCall.m_eType, Kernel::mtWarning);
                EXPECT_EQ(cCall.m_sTitle, QStringLiteral("Warning"));
                EXPECT_TRUE(cCall.m_sText.startsWith(QStringLiteral("You are importing a high resolution mesh")));
            }
        EXPECT_EQ(iWarnings, cCase.m_bWarned ? 1 : 0) << cCase.m_iRows;
    }
}

TEST(XSceneImport, WithoutMergingTheFirstGeometryComesBackDetached)
{
    ImportFixture f;
    // This unit scales by 100, which shows that a geometry that is not merged is still converted.
    Prefs().unitlinear.SetValue(2, Attribute::tfSilent);
    const QString sFile = f.Path(QStringLiteral("two.obj"));
    WriteObj(sFile, {QStringLiteral("First"), QStringLiteral("Second")});
    Scene::LoadData cData(false, -1, 0);
    Geometry *pGeometry = f.Scene().Import(sFile, cData, false, true);
    ASSERT_NE(pGeometry, nullptr);
    // The returned geometry has no parent and is not in the scene, so the test has to delete it.
    std::unique_ptr<Geometry> pOwned(pGeometry);
    EXPECT_EQ(pGeometry->Name(), QStringLiteral("First"));
    EXPECT_EQ(pGeometry->Parent(), nullptr);
    // 1 unit × 100.
    EXPECT_NEAR(dynamic_cast<XGeometry *>(pGeometry)->GetActiveLevel()->BoundingBox().high.x, 100.0f, 1e-3f);
    EXPECT_EQ(f.Scene().GeometryCount(), 0u);
    // The import went through without touching the scene, so there is nothing to save.
    EXPECT_FALSE(f.Scene().Dirty());
}

TEST(XSceneImport, SceneFilesAreLoadedInstead)
{
    ImportFixture f;
    const QString sFile = f.Path(QStringLiteral("parts.kvx"));
    {
        std::unique_ptr<XScene> pStored(new XScene());
        AddNamedGeometry(*pStored, Cube(), QStringLiteral("Filed"));
        AddNamedGeometry(*pStored, Cube(), QStringLiteral("Also"));
        WriteSceneFile(*pStored, sFile);
    }
    XScene *pOpen = &f.Scene();
    AddNamedGeometry(*pOpen, Cube(), QStringLiteral("Open"));
    // Adding "Open" changed the scene, so the flag is cleared before testing that a detached
    // import leaves it alone.
    pOpen->SetDirty(false);

    Scene::LoadData cDetached(false, -1, 0);
    // The file holds two geometries, but only the first comes back, as with a mesh file that is
    // not merged.
    Geometry *pGeometry = pOpen->Import(cDetached, sFile);
    ASSERT_NE(pGeometry, nullptr);
    std::unique_ptr<Geometry> pOwned(pGeometry);
    EXPECT_EQ(pGeometry->Name(), QStringLiteral("Filed"));
    EXPECT_EQ(pGeometry->Parent(), nullptr);
    EXPECT_FALSE(cDetached.Merge());
    // Reading a scene file must not leave a different scene current, or later calls would work on
    // the wrong one.
    EXPECT_EQ(XScene::Current(), pOpen);
    EXPECT_EQ(Names(*pOpen), std::vector<QString>{"Open"});
    EXPECT_FALSE(pOpen->Dirty());

    Scene::LoadData cMerged(true, -1, 0);
    Geometry *pFirstNew = pOpen->Import(cMerged, sFile);
    EXPECT_EQ(pOpen->GeometryCount(), 3u);
    // With a scene file the result is the first new geometry, unlike a merged mesh file, which
    // returns its last. "Open" keeps index 0, so the new ones are at 1 and 2.
    EXPECT_EQ(pFirstNew, pOpen->Geometry(1));
}

// Opening a file without a window: a mesh file goes to the importers (into a new scene, or
// merged), a scene file is loaded as a scene.
TEST(XSceneImport, OpeningAFileGoesByItsSuffix)
{
    ImportFixture f;
    // Scene files read their levels through the temporary folder.
    ASSERT_TRUE(QDir().mkpath(Prefs().temppath.Value()));
    detail::InterfaceServices cServices;
    const QString sMesh = f.Path(QStringLiteral("cube.obj"));
    WriteObj(sMesh, {QStringLiteral("Part")});
    AddNamedGeometry(f.Scene(), Cube(), QStringLiteral("Open"));

    // Without merging, the open scene is replaced: "Open" is gone and only the file's "Part" is
    // left.
    ASSERT_TRUE(cServices.OpenFile(sMesh, false));
    EXPECT_EQ(Names(f.Scene()), std::vector<QString>{"Part"});
    EXPECT_GT(f.Scene().CameraCount(), 0u) << "a new default scene";
    ASSERT_TRUE(cServices.OpenFile(sMesh, true));
    // Merging the same file adds its one geometry to the one already there.
    EXPECT_EQ(f.Scene().GeometryCount(), 2u);
    // The file was opened twice but is listed once.
    EXPECT_EQ(cServices.RecentFiles(), QStringList{sMesh});

    // The upper-case suffix must still be recognised as a scene file and not be passed to the
    // importers.
    const QString sScene = f.Path(QStringLiteral("parts.KVX"));
    {
        std::unique_ptr<XScene> pStored(new XScene());
        AddNamedGeometry(*pStored, Cube(), QStringLiteral("Filed"));
        WriteSceneFile(*pStored, sScene);
    }
    ASSERT_TRUE(cServices.OpenFile(sScene, false));
    // The scene is fetched through the fixture again for each check, since opening a file may have
    // put another one in its place.
    EXPECT_EQ(Names(f.Scene()), std::vector<QString>{"Filed"});
}
