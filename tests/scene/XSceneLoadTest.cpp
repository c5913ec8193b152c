/*
 * Exercises loading a scene file into the running program: the load options, the default scene,
 * replacing and merging loads, and files that are refused or damaged. The load tests put a file at
 * a path of the fixture, call LoadFile on the open scene and read the outcome from the current
 * scene, the recorded message boxes and status texts, the recorded script and the log. A plain
 * load puts another scene object in place, so the tests fetch XScene::Current() again after it. A
 * merge, a refusal or a raised Error must leave the open scene current.
 */
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Material.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/DirectionalLight.h"
#include "render/XCamera.h"
#include "scene/SceneCreationHooks.h"
#include "scene/SceneLoadSupport.h"
#include "scene/SelectionSet.h"
#include "subdivision/QuadIndexTables.h"
#include "subdivision/XSubdivisionLevel.h"
#include "scene/OldSceneBodies.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Writes which scene was current each time the kernel announced a replacement or an added
/// geometry.
class ReplacementListener : public virtual Node
{
public:
    ReplacementListener()
    {
        m_eReplacing.Connect(Kernel()->m_eSceneReplacing);
        m_eAdded.Connect(Kernel()->m_eGeometryAdded);
        // Cleared after connecting, so both lists start empty even if connecting delivers an event
        // itself.
        m_aHeard.clear();
        m_aCurrentAtReplacing.clear();
    }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType) override
    {
        // The gates are told apart by address. Events of this node's other attributes are not
        // recorded.
        if (&cAttribute == &m_eReplacing)
        {
            m_aHeard.push_back("replacing");
            // Taken while the event is being delivered, because the tests ask which scene was
            // current at that moment. They only compare the pointer and never follow it.
            m_aCurrentAtReplacing.push_back(Kernel()->Scene());
        }
        else if (&cAttribute == &m_eAdded)
            m_aHeard.push_back("added");
    }

    std::vector<std::string> m_aHeard;
    std::vector<Scene *> m_aCurrentAtReplacing;
    // The gates stand after the lists, so they are built later and destroyed earlier than the
    // vectors that OnNodeEvent writes to.
    EventGate m_eReplacing{this, QStringLiteral("replacing")};
    EventGate m_eAdded{this, QStringLiteral("added")};
};

/// A scene of its own (not current) with a camera made active and a geometry.
XScene *NewFileScene()
{
    // The caller owns the result. The tests delete it as soon as the file is written, so a "Box"
    // or "Shot" found after a load comes from the file.
    auto *pScene = new XScene();
    pScene->SetName(QStringLiteral("Stored"));
    auto *pCamera = new XCamera();
    pCamera->SetName(QStringLiteral("Shot"));
    pScene->AddCamera(pCamera);
    pScene->SetActiveCamera(pCamera);
    AddNamedGeometry(*pScene, Cube(), QStringLiteral("Box"));
    return pScene;
}

// A failed ASSERT returns from this helper only; the calling test is marked as failed but goes on.
// An empty array still creates the file, with length zero, which the "empty.kvx" case relies on.
void WriteBytes(const QString &sFileName, const QByteArray &aBytes)
{
    // The destructor closes the file on return, so buffered bytes are written out before the test
    // loads it.
    QFile cFile(sFileName);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(cFile.write(aBytes), aBytes.size());
}

// Type and whole text must both be equal, so a box that merely contains the text does not count.
// Use it only where the complete wording is known.
bool HasBox(const RecordingApplication &cApplication, Kernel::MessageBoxType eType, const QString &sText)
{
    for (const RecordingApplication::MessageBoxCall &cCall : cApplication.m_aMessageBoxes)
        if (cCall.m_eType == eType && cCall.m_sText == sText)
            return true;
    return false;
}

} // namespace

TEST(SceneLoadData, ConstructionAccessorsAndSharedMergeObject)
{
    // An include filter of -1 has all bits set and so takes in every kind of node; an update
    // filter of 0 updates none.
    Scene::LoadData cDefault;
    EXPECT_FALSE(cDefault.Merge());
    EXPECT_EQ(cDefault.IncludeFilter(), -1);
    EXPECT_EQ(cDefault.UpdateFilter(), 0);
    // The two-argument form sets the update filter and the merge flag, and leaves the include
    // filter at -1.
    Scene::LoadData cUpdate(3, true);
    EXPECT_TRUE(cUpdate.Merge());
    EXPECT_EQ(cUpdate.IncludeFilter(), -1);
    EXPECT_EQ(cUpdate.UpdateFilter(), 3);

    // 1 + 4 + 8 + 64.
    Scene::LoadData cIncluded = Scene::LoadData::ByInclude(true, false, true, true, false, false, true);
    // The seven flags stand for bits 0 to 6 in argument order: the first, third, fourth and
    // seventh are true, which sets bits 0, 2, 3 and 6.
    EXPECT_EQ(cIncluded.IncludeFilter(), 77);
    EXPECT_TRUE(cIncluded.Merge());
    EXPECT_EQ(cIncluded.UpdateFilter(), 0);

    struct Bit
    {
        int32_t m_iValue;
        // A pointer to member lets one loop put the same two questions to all seven accessors.
        bool (Scene::LoadData::*m_pAccessor)() const;
    };
    const Bit aIncludeBits[] = {{1, &Scene::LoadData::IncludeGeometries},
                                {2, &Scene::LoadData::IncludeCameras},
                                {4, &Scene::LoadData::IncludeMaterials},
                                {8, &Scene::LoadData::IncludeLights},
                                {16, &Scene::LoadData::IncludeCurves},
                                {32, &Scene::LoadData::IncludeSelectionSets},
                                {64, &Scene::LoadData::IncludeTransformationPalettes}};
    for (const Bit &cBit : aIncludeBits)
    {
        // With its own bit alone an accessor must say yes, and with the six others set it must say
        // no. For materials the filters are 4 and 127 & ~4 = 123. An accessor that reads a
        // neighbour's bit fails both checks.
        Scene::LoadData cOnly(true, cBit.m_iValue, 0);
        Scene::LoadData cAllBut(true, 127 & ~cBit.m_iValue, 0);
        EXPECT_TRUE((cOnly.*cBit.m_pAccessor)()) << cBit.m_iValue;
        EXPECT_FALSE((cAllBut.*cBit.m_pAccessor)()) << cBit.m_iValue;
    }
    // The update filter has its own accessors but uses the same values: 1 for geometries, 2 for
    // cameras.
    EXPECT_TRUE(Scene::LoadData(1, true).UpdateGeometries());
    EXPECT_FALSE(Scene::LoadData(1, true).UpdateCameras());
    EXPECT_TRUE(Scene::LoadData(2, true).UpdateCameras());
    EXPECT_FALSE(Scene::LoadData(2, true).UpdateGeometries());

    // ByMerge hands out one shared object, so what an earlier load left in it would reach the next
    // load unless the call resets it. The first use therefore leaves a message and changes both
    // filters.
    Scene::LoadData &cFirst = Scene::LoadData::ByMerge(true);
    cFirst.AddDiagnosticMessage(QStringLiteral("left over"));
    cFirst.UpdateFilter() = 2;
    cFirst.IncludeFilter() = 5;
    Scene::LoadData &cSecond = Scene::LoadData::ByMerge(false);
    // As both names refer to one object, the second call has changed cFirst too. Two results of
    // ByMerge cannot hold different settings at the same time.
    EXPECT_EQ(&cFirst, &cSecond);
    EXPECT_FALSE(cSecond.Merge());
    EXPECT_EQ(cSecond.IncludeFilter(), -1);
    EXPECT_EQ(cSecond.UpdateFilter(), 0);
    EXPECT_TRUE(cSecond.DiagnosticMessages().isEmpty());
}

TEST(SceneLoadData, DiagnosticMessagesAreLoggedInOrder)
{
    LogCapture cLog;
    Scene::LoadData cData;
    cData.AddDiagnosticMessage(QStringLiteral("first\n"));
    cData.AddDiagnosticMessage(QStringLiteral("second\n"));
    cData.LogDiagnosticMessages();
    // The messages bring their own line ends; logging joins them as they are and adds nothing
    // between or after them.
    EXPECT_EQ(cLog.Text(), QStringLiteral("first\nsecond\n"));
}

TEST(XSceneCreate, DefaultSceneReplacesTheCurrentOne)
{
    ClassRegistryScope cRegistry;
    CurrentSceneFixture f;
    // Gives the plain Material class this registry name, so that a lookup by the name finds a
    // class that can create instances. It is skipped if the name is already taken, which avoids a
    // second entry.
    if (!ClassDesc::ByName(QStringLiteral("KVStandardMaterial")))
        new ClassDesc(Material::StaticClass(), Material::StaticClass(), "KVStandardMaterial", "Standard Material",
                      &Material::CreateInstances, 0, 0);
    // Fills the table cache first. Otherwise its being empty after the scene is created would
    // prove nothing, and the assert makes sure that there is something to clear.
    SubdivisionLevel::QuadIndexTable(2);
    ASSERT_GT(detail::s_aQuadIndexTables.Length(), 0u);
    static int s_iTrayRemovals = 0;
    // The initialiser above runs only once per process, so a repeated run of the test needs this
    // reset. The variable is static because the lambda can then use it without a capture.
    s_iTrayRemovals = 0;
    detail::s_cSceneCreationHooks.m_pRemoveSceneTrayItems = [] { ++s_iTrayRemovals; };
    XScene *pOld = &f.Scene();
    ReplacementListener cListener;

    Scene *pNew = Kernel()->CreateDefaultScene();
    // The hook is global, so it is taken out again before any ASSERT below can leave the test
    // early and pass the hook on to other tests.
    detail::s_cSceneCreationHooks.m_pRemoveSceneTrayItems = nullptr;

    ASSERT_EQ(cListener.m_aCurrentAtReplacing.size(), 1u);
    EXPECT_EQ(cListener.m_aCurrentAtReplacing[0], pOld);
    EXPECT_EQ(Kernel()->Scene(), pNew);
    EXPECT_EQ(pNew->Name(), QStringLiteral("Scene"));
    EXPECT_EQ(s_iTrayRemovals, 1);
    EXPECT_EQ(detail::s_aQuadIndexTables.Length(), 0u);

    auto *pScene = dynamic_cast<XScene *>(pNew);
    // The kernel returns the base type. The checks below need the derived one and would follow a
    // null pointer without this assert.
    ASSERT_NE(pScene, nullptr);
    // Index 0 is the newest camera.
    ASSERT_EQ(pScene->CameraCount(), 4u);
    // Newest first means that the list runs against the order of creation: "Perspective" was added
    // first and "Front" last.
    const char *aNames[] = {"Front", "Side", "Top", "Perspective"};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(pScene->Camera(i)->Name(), QString::fromLatin1(aNames[i]));
    // Index 3 is the oldest camera, "Perspective", and not the one that was added last.
    EXPECT_EQ(pScene->ActiveCamera(), pScene->Camera(3));

    ASSERT_EQ(pScene->LightCount(), 1u);
    auto *pLight = dynamic_cast<DirectionalLight *>(pScene->ActiveLight());
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight, pScene->Light(0));
    EXPECT_EQ(pLight->Name(), QStringLiteral("Light 01 - Directional"));
    ASSERT_NE(pLight->Transformation(), nullptr);
    EXPECT_EQ(pLight->Transformation()->Position(), Vector(0.0f, 0.0f, 0.0f));
    const Vector cRotation = pLight->Transformation()->Rotation();
    EXPECT_NEAR(cRotation.x, 37.0f, 1e-3f);
    EXPECT_NEAR(cRotation.y, 2.0f, 1e-3f);
    EXPECT_NEAR(cRotation.z, 355.0f, 1e-3f);

    ASSERT_EQ(pScene->MaterialCount(), 1u);
    EXPECT_EQ(pScene->Material(0)->Name(), QStringLiteral("Default Material"));
    EXPECT_EQ(pScene->GeometryCount(), 0u);
}

TEST(XSceneCreate, RebuildListsRecountsFromTheTree)
{
    CurrentSceneFixture f;
    XScene &cScene = f.Scene();
    AddNamedGeometry(cScene, Cube(), QStringLiteral("A"));
    AddNamedGeometry(cScene, Cube(), QStringLiteral("B"));
    cScene.AddCamera(new XCamera());
    cScene.AddLight(new DirectionalLight());
    cScene.AddCurve(new NURBSCurve(), nullptr);
    // A second count of the same camera, as adding it twice gives.
    cScene.AddCamera(cScene.Camera(0));

    // The lists are made again from the nodes in the tree. The camera that was added twice is one
    // node there, so its count goes back to 1, while the geometries keep their order.
    cScene.RebuildLists();
    EXPECT_EQ(cScene.GeometryCount(), 2u);
    EXPECT_EQ(cScene.Geometry(0)->Name(), QStringLiteral("A"));
    EXPECT_EQ(cScene.CameraCount(), 1u);
    EXPECT_EQ(cScene.LightCount(), 1u);
    EXPECT_NE(cScene.Light(0), nullptr);
    EXPECT_EQ(cScene.CurveCount(), 1u);
}

TEST(XSceneLoad, PlainLoadReplacesTheSceneByTheFileOnce)
{
    CurrentSceneFixture f;
    ViewCamera cView;
    const QString sFile = f.Path(QStringLiteral("head.kvx"));
    {
        XScene *pStored = NewFileScene();
        WriteSceneFile(*pStored, sFile);
        delete pStored;
    }
    XScene *pOld = &f.Scene();
    // The old scene's modified mark must not pass to the loaded scene, which has to come out
    // unmodified.
    pOld->SetDirty(true);
    // Connected only after the stored scene was built and deleted, so the events heard are those
    // of the load.
    ReplacementListener cListener;
    ScriptRecorder cScript;
    LogCapture cLog;

    Scene::LoadData cData;
    ASSERT_TRUE(pOld->LoadFile(sFile, cData, QString(), false));

    // Recording is on because the last argument of LoadFile is false. Only the first line of the
    // recorded text is compared; the first number after the path is 0 here and 1 in the merging
    // test.
    EXPECT_EQ(cScript.m_sText.section(QLatin1Char('\n'), 0, 0), QStringLiteral("loadkvx \"Meshes/head.kvx\" 0 1 1"));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Loading file %1, version 505\n").arg(sFile)));
    // The whole list is compared, so a repeated announcement or the opposite order fails as well.
    EXPECT_EQ(cListener.m_aHeard, (std::vector<std::string>{"replacing", "added"}));
    EXPECT_EQ(cListener.m_aCurrentAtReplacing[0], pOld);
    // From here on the checks go through the current scene; pOld serves for comparison only.
    XScene *pLoaded = XScene::Current();
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_NE(pLoaded, pOld);
    EXPECT_EQ(pLoaded->FileName(), sFile);
    EXPECT_FALSE(pLoaded->Dirty());
    ASSERT_EQ(pLoaded->GeometryCount(), 1u);
    EXPECT_EQ(pLoaded->Geometry(0)->Name(), QStringLiteral("Box"));
    ASSERT_NE(pLoaded->ActiveCamera(), nullptr);
    EXPECT_EQ(pLoaded->ActiveCamera()->Name(), QStringLiteral("Shot"));
    // The view has to follow to the camera that the file names as active.
    EXPECT_EQ(ViewCamera::s_pCamera, pLoaded->ActiveCamera());
    // Only the first and the last status text are fixed; progress texts between them are free to
    // change.
    ASSERT_FALSE(f.m_cServices.m_cApplication.m_aStatus.empty());
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aStatus.front().m_sText, QStringLiteral("loading..."));
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aStatus.back().m_sText, QStringLiteral("done."));

    // Without geometries included the gate stays quiet; without recording nothing is written.
    cListener.m_aHeard.clear();
    cScript.m_sText.clear();
    // -1 & ~1 is -2, which is every bit except the one for geometries.
    Scene::LoadData cNoGeometries(false, -1 & ~1, 0);
    ASSERT_TRUE(XScene::Current()->LoadFile(sFile, cNoGeometries, QString(), true));
    EXPECT_EQ(cListener.m_aHeard, (std::vector<std::string>{"replacing"}));
    EXPECT_FALSE(cScript.m_sText.contains(QStringLiteral("loadkvx")));
}

TEST(XSceneLoad, StreamFileIsReadUnderTheFileName)
{
    CurrentSceneFixture f;
    const QString sCopy = f.Path(QStringLiteral("copy.kvx"));
    {
        XScene *pStored = NewFileScene();
        WriteSceneFile(*pStored, sCopy);
        delete pStored;
    }
    Scene::LoadData cData;
    // "named.kvx" is never written, so a load that opened the first name instead of the stream
    // file would fail here. The scene must still take the first name as its own.
    ASSERT_TRUE(f.Scene().LoadFile(f.Path(QStringLiteral("named.kvx")), cData, sCopy, true));
    EXPECT_EQ(XScene::Current()->FileName(), f.Path(QStringLiteral("named.kvx")));
    EXPECT_EQ(XScene::Current()->GeometryCount(), 1u);
}

TEST(XSceneLoad, RefusedFilesLeaveTheOpenSceneAsItWas)
{
    struct Case
    {
        const char *m_pName;
        QByteArray m_aBytes;
        // False means that no file is made at all, which keeps a missing file apart from an empty
        // one.
        bool m_bWritten;
        QString m_sBox; ///< %1: the file name
    };
    // 0xc8 is 200, with the lowest byte first. The length has to be given because the data holds
    // zero bytes, and a plain C string would end after the first byte.
    const QByteArray aOld = QByteArray::fromRawData("\xc8\0\0\0\0\0\0\0", 8); // version 200
    const Case aCases[] = {{"missing.kvx", QByteArray(), false, QStringLiteral("Cannot open file \n%1")},
                           {"empty.kvx", QByteArray(), true, QStringLiteral("Cannot open file \n%1")},
                           {"old.kvx", aOld, true, QStringLiteral("Cannot open .kvx files from Kalvex v1!")}};
    for (const Case &cCase : aCases)
    {
        // Each case gets a fixture of its own, so a message box of an earlier case cannot satisfy
        // the check of a later one.
        CurrentSceneFixture f;
        const QString sFile = f.Path(QString::fromLatin1(cCase.m_pName));
        if (cCase.m_bWritten)
            WriteBytes(sFile, cCase.m_aBytes);
        XScene *pOpen = &f.Scene();
        AddNamedGeometry(*pOpen, Cube(), QStringLiteral("Kept"));
        pOpen->SetDirty(true);
        // Set before the loads, so that the check below can tell that a refused load also releases
        // the modifier.
        f.m_cServices.m_cInterface.SetFirstModifierHeld(true);

        // A replacing and a merging load must both refuse the file before they touch the open
        // scene.
        for (bool bMerge : {false, true})
        {
            Scene::LoadData cData(bMerge, -1, 0);
            // These files are refused with false and a message box. An Error raised here would end
            // the test, unlike in the tests on damaged containers below.
            EXPECT_FALSE(pOpen->LoadFile(sFile, cData, QString(), true)) << cCase.m_pName;
        }
        EXPECT_EQ(XScene::Current(), pOpen) << cCase.m_pName;
        EXPECT_EQ(pOpen->GeometryCount(), 1u);
        EXPECT_TRUE(pOpen->Dirty());
        EXPECT_FALSE(f.m_cServices.m_cInterface.IsFirstModifierHeld()) << cCase.m_pName;
        // The text of the "old.kvx" case has no %1, and arg() then returns it unchanged.
        EXPECT_TRUE(HasBox(f.m_cServices.m_cApplication, Kernel::mtCritical, cCase.m_sBox.arg(sFile)))
            << cCase.m_pName;
    }
}

// Damaged older files whose skipped bookmark cameras name nodes of the file as their tree:
// reading old-bookmarks-linking-scene-nodes.kvx once never ended; in
// old-bookmark-failing-inside-its-camera.kvx the camera's record fails half read, after its
// links named the scene, and the camera took the scene with it.
TEST(XSceneLoad, SkippedBookmarkCamerasOfADamagedOldFileLeaveTheFilesNodesAlone)
{
    for (const char *pData : {"/old-bookmarks-linking-scene-nodes.kvx", "/old-bookmark-failing-inside-its-camera.kvx"})
    {
        // Names the data file in each failure message, since both go through the same checks.
        SCOPED_TRACE(pData);
        CurrentSceneFixture f;
        const QString sFile = f.Path(QStringLiteral("damaged.kvx"));
        // The load works on a copy, which leaves the test data alone. QFile::copy does not
        // overwrite, so this also fails if the path is already in use.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KALVEX_SCENE_TEST_DATA) + QLatin1String(pData), sFile));
        XScene *pOpen = &f.Scene();
        AddNamedGeometry(*pOpen, Cube(), QStringLiteral("Kept"));
        Scene::LoadData cData(false, -1, 0);
        try
        {
            pOpen->LoadFile(sFile, cData, QString(), true);
            // Any return counts as a failure, even false: this kind of damage has to be raised as
            // an Error.
            ADD_FAILURE() << "the damaged file was taken";
        }
        catch (Error *pError)
        {
            // Errors are thrown as pointers, so whoever catches one has to let go of it through
            // Discard.
            pError->Discard();
        }
        EXPECT_EQ(XScene::Current(), pOpen);
        // An assert, because the next line reads geometry 0.
        ASSERT_EQ(pOpen->GeometryCount(), 1u);
        EXPECT_EQ(pOpen->Geometry(0)->Name(), QStringLiteral("Kept"));
    }
}

TEST(XSceneLoad, NewerOrCorruptContainerRaisesAndKeepsTheScene)
{
    CurrentSceneFixture f;
    const QString sNewer = f.Path(QStringLiteral("newer.kvx"));
    // 0xe8 and 0x03 with the lowest byte first make 3 * 256 + 232 = 1000. The length is given for
    // the sake of the zero bytes.
    WriteBytes(sNewer, QByteArray::fromRawData("\xe8\x03\0\0\0\0\0\0\0\0\0\0", 12)); // version 1000
    const QString sCut = f.Path(QStringLiteral("cut.kvx"));
    {
        XScene *pStored = NewFileScene();
        WriteSceneFile(*pStored, sCut);
        delete pStored;
        // Cutting the file to half its size keeps a valid beginning, so the reader gets started
        // and meets the missing part later.
        QFile cFile(sCut);
        ASSERT_TRUE(cFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cFile.resize(cFile.size() / 2));
    }
    XScene *pOpen = &f.Scene();
    AddNamedGeometry(*pOpen, Cube(), QStringLiteral("Kept"));
    // All four loads run against the same open scene. Anything that a failed merge left behind
    // would raise the geometry count above 1 in that round.
    for (const QString &sFile : {sNewer, sCut})
        for (bool bMerge : {false, true})
        {
            Scene::LoadData cData(bMerge, -1, 0);
            try
            {
                pOpen->LoadFile(sFile, cData, QString(), true);
                ADD_FAILURE() << "no error for " << sFile.toStdString();
            }
            catch (Error *pError)
            {
                pError->Discard();
            }
            EXPECT_EQ(XScene::Current(), pOpen);
            ASSERT_EQ(pOpen->GeometryCount(), 1u);
            EXPECT_EQ(pOpen->Geometry(0)->Name(), QStringLiteral("Kept"));
        }
}

TEST(XSceneLoad, FileWhoseFirstNodeIsNoSceneIsRefused)
{
    CurrentSceneFixture f;
    const QString sFile = f.Path(QStringLiteral("camera.kvx"));
    {
        // Only the kind of the first node is wrong; the container is written in the normal way.
        // That is why a refusal with false and a message box is expected here, and no Error.
        XCamera cCamera;
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cCamera);
        // Asserted so that the refusal below cannot come from a file that was not written
        // completely.
        ASSERT_TRUE(cStream.Close());
    }
    XScene *pOpen = &f.Scene();
    // The mark is cleared first, so that a refused load that set it would be noticed.
    pOpen->SetDirty(false);
    // The fixture may have shown status texts already, so the check below compares with this
    // number.
    const size_t iStatus = f.m_cServices.m_cApplication.m_aStatus.size();
    Scene::LoadData cData;
    EXPECT_FALSE(pOpen->LoadFile(sFile, cData, QString(), true));
    EXPECT_EQ(XScene::Current(), pOpen);
    EXPECT_FALSE(pOpen->Dirty());
    EXPECT_TRUE(HasBox(f.m_cServices.m_cApplication, Kernel::mtCritical, QStringLiteral("Cannot open file \n%1").arg(sFile)));
    // Only "loading..." was shown.
    EXPECT_EQ(f.m_cServices.m_cApplication.m_aStatus.size(), iStatus + 1);
}

TEST(XSceneLoad, MergeKeepsTheSceneItsNameAndMarksItModified)
{
    CurrentSceneFixture f;
    const QString sFile = f.Path(QStringLiteral("part.kvx"));
    {
        XScene *pStored = NewFileScene();
        WriteSceneFile(*pStored, sFile);
        delete pStored;
    }
    XScene *pOpen = &f.Scene();
    AddNamedGeometry(*pOpen, Cube(), QStringLiteral("Existing"));
    // Cleared so that the modified mark found after the load is known to come from the merge.
    pOpen->SetDirty(false);
    ScriptRecorder cScript;
    // 1 | 2 takes in geometries and cameras only. The update filter is 0, so nothing is matched by
    // name and the file's nodes are added.
    Scene::LoadData cData(true, 1 | 2, 0);
    ASSERT_TRUE(pOpen->LoadFile(sFile, cData, QString(), false));
    EXPECT_EQ(cScript.m_sText.section(QLatin1Char('\n'), 0, 0), QStringLiteral("loadkvx \"Meshes/part.kvx\" 1 0 0"));
    EXPECT_EQ(XScene::Current(), pOpen);
    // The file's scene is called "Stored"; a merge must take over neither that name nor the file
    // name.
    EXPECT_EQ(pOpen->Name(), QStringLiteral("Scene"));
    EXPECT_TRUE(pOpen->FileName().isEmpty());
    EXPECT_TRUE(pOpen->Dirty());
    ASSERT_EQ(pOpen->GeometryCount(), 2u);
    // Merged geometries go behind the ones already there, so "Existing" keeps index 0.
    EXPECT_EQ(pOpen->Geometry(1)->Name(), QStringLiteral("Box"));
    EXPECT_EQ(pOpen->CameraCount(), 1u);
}

namespace {

// A scene body of version 400: an empty thumbnail, the scene's tree node whose first child is
// a tree node stored inline (its parent a reference back to the scene, entry 0), the reserved
// word, no active camera or light, the four counts, the view's settings and no bookmarks.
// With bCyclic the scene names that child as its parent too, so each is the other's parent.
QByteArray Version400Body(bool bCyclic)
{
    BodyBytes cBody(400);
    cBody.Block(QByteArray()).Text(QStringLiteral("Old"));
    auto Child = [&] {
        // -1 announces a node stored in place, while a number from 0 up refers to a node already
        // met. The scene is entry 0 and this child becomes entry 1.
        cBody.Text(QStringLiteral("TreeNode")).Int(-1).Text(QStringLiteral("Child"));
        cBody.Text(QStringLiteral("XScene")).Int(0);
        cBody.NullReference().NullReference().NullReference().Zeros(2);
    };
    if (bCyclic)
    {
        // The first link is the parent and the second the first child. The child is stored in
        // place at the first link that names it, here the parent, and the first-child link then
        // refers back to entry 1.
        Child();
        cBody.Text(QStringLiteral("TreeNode")).Int(1);
    }
    else
    {
        // A null parent makes the scene the root, and the child is stored in place as its first
        // child.
        cBody.NullReference();
        Child();
    }
    cBody.NullReference().NullReference().Zeros(2);
    cBody.Int(0).NullReference().NullReference().Int(0).Int(0).Int(0).Int(0).ViewSettings().Int(0);
    return cBody.Bytes();
}

} // namespace

TEST(XSceneLoad, OlderFilesAreReadIntoAFreshSceneAndTheirLinksChecked)
{
    CurrentSceneFixture f;
    const QString sFile = f.Path(QStringLiteral("old.kvx"));
    WriteBytes(sFile, Version400Body(false));
    XScene *pOpen = &f.Scene();
    Scene::LoadData cData;
    ASSERT_TRUE(pOpen->LoadFile(sFile, cData, QString(), true));
    XScene *pLoaded = XScene::Current();
    ASSERT_NE(pLoaded, pOpen);
    EXPECT_EQ(pLoaded->Name(nullptr), QStringLiteral("Old"));
    EXPECT_EQ(pLoaded->FileName(), sFile);
    EXPECT_FALSE(pLoaded->Dirty());
    ASSERT_NE(pLoaded->FirstChild(), nullptr);
    EXPECT_EQ(pLoaded->FirstChild()->Name(), QStringLiteral("Child"));
    // The child's parent was stored as a reference, so this shows that it was resolved to the
    // loaded scene itself.
    EXPECT_EQ(pLoaded->FirstChild()->Parent(), pLoaded);

    // Nodes that are each other's parent: a corrupt file, nothing of it kept.
    const QString sCyclic = f.Path(QStringLiteral("cyclic.kvx"));
    WriteBytes(sCyclic, Version400Body(true));
    // Walks the node list instead of a scene's tree, so it also finds nodes that a failed load
    // left without a parent.
    auto CountNamed = [](const QString &sName) {
        int iCount = 0;
        for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            iCount += pNode->Name() == sName;
        return iCount;
    };
    // The loaded scene has a "Child" of its own, so the failed loads are measured against this
    // number and not against zero.
    const int iChildren = CountNamed(QStringLiteral("Child"));
    for (bool bMerge : {false, true})
    {
        Scene::LoadData cAgain(bMerge, -1, 0);
        try
        {
            pLoaded->LoadFile(sCyclic, cAgain, QString(), true);
            ADD_FAILURE() << "no corruption report";
        }
        catch (Error *pError)
        {
            // Only the beginning of the message is fixed; what follows it may vary.
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file"))) << pError->Message().toStdString();
            pError->Discard();
        }
        EXPECT_EQ(XScene::Current(), pLoaded);
        EXPECT_EQ(CountNamed(QStringLiteral("Child")), iChildren);
    }
}

TEST(XSceneLoad, PartlyReadFileIsSaidSoAndNotTakenAsThatFile)
{
    CurrentSceneFixture f;
    const QString sFile = f.Path(QStringLiteral("partial.kvx"));
    {
        XScene *pStored = NewFileScene();
        WriteSceneFile(*pStored, sFile);
        delete pStored;
    }
    // The class table and the contents table name a class this program does not know, as a
    // file written with a plug-in that is not loaded now does.
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::ReadWrite));
    QByteArray aBytes = cFile.readAll();
    ASSERT_GE(aBytes.count("ImagePlane"), 2);
    // Both names have ten letters, so stored lengths and offsets in the file stay right and only
    // the class becomes unknown.
    aBytes.replace("ImagePlane", "ImagePlanQ");
    cFile.seek(0);
    // The size has not changed, so writing from the start replaces the whole content and leaves no
    // old bytes at the end.
    cFile.write(aBytes);
    cFile.close();

    Scene::LoadData cData;
    // An unknown class does not make the load fail: the rest is read, and the result is true.
    ASSERT_TRUE(f.Scene().LoadFile(sFile, cData, QString(), true));
    XScene *pLoaded = XScene::Current();
    // The scene holds less than the file, so it does not carry the file's name and counts as
    // modified.
    EXPECT_TRUE(pLoaded->FileName().isEmpty());
    EXPECT_TRUE(pLoaded->Dirty());
    EXPECT_EQ(pLoaded->GeometryCount(), 1u);
    bool bWarned = false;
    // HasBox needs the complete text, so this looks for the parts that matter: the class with its
    // node count, and the statement that it was left out.
    for (const RecordingApplication::MessageBoxCall &cCall : f.m_cServices.m_cApplication.m_aMessageBoxes)
        bWarned |= cCall.m_eType == Kernel::mtWarning && cCall.m_sText.contains(QStringLiteral("ImagePlanQ (1 node)")) &&
                   cCall.m_sText.contains(QStringLiteral("left out"));
    EXPECT_TRUE(bWarned);
}
