// Damaged copies of a saved scene: every change to what the container records about its own
// structure (class table, class versions, node lengths, entry positions, the file's end) is
// either refused, keeping the open scene, or loads the same node tree as the sound file.
#include "Error.h"
#include "mesh/Layer3D.h"
#include "render/XLight.h"
#include "scene/SceneFileMutants.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneLoadSupport.h"
#include "scene/SelectionSet.h"
#include "support/SceneTreeSignature.h"

#include <cstdio>
#include <limits>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// A scene of two geometries (one of three levels with two sculpt layers), a light and a
// selection set, saved through the container.
QByteArray SoundScene(CurrentSceneFixture &f, const QString &sFile)
{
    XScene &cScene = f.Scene();
    XGeometry *pBody = AddNamedGeometry(cScene, Cube(), QStringLiteral("Body"), 3);
    AddNamedGeometry(cScene, Grid(2, 2), QStringLiteral("Floor"));
    // The test below looks for "layers 2", "lights 1" and "sets 1" in the loaded tree's signature,
    // so a change to the layers, light or set built here must be matched there.
    Layer3D *pFirst = pBody->CreateSculptLayer(nullptr, nullptr);
    pBody->CreateSculptLayer(pFirst, nullptr);
    cScene.AddLight(new XLight());
    SelectionSet *pSet = cScene.FindOrCreateSelectionSet(QStringLiteral("Side"), false);
    pSet->AddMesh(pBody->GetLowestLevel())->m_aFaces.Add(1);
    WriteSceneFile(cScene, sFile);
    return FileBytes(sFile);
}

} // namespace

// Loads the mutants one after another into the current scene, so each starts from whatever tree
// the previous one left. A false return and a thrown Error both count as refused. Unlike
// ExpectEveryMutantFailsOrReadsTheSame, this makes no exception for lower class versions: if
// accepted, they too must give the expected signature.
TEST(SceneFileMutation, EveryStructuralMutationIsRefusedOrLoadsTheSameTree)
{
    CurrentSceneFixture f;
    SceneFileHookScope cHooks;
    // One bookmark goes into the sound file, which is why every accepted mutant must read back
    // exactly one.
    cHooks.m_aToWrite = {{QStringLiteral("Tray"), QStringLiteral("Front"), QStringLiteral("Front"), QStringLiteral("Camera"),
                          QByteArray("picture"), QString(), true}};
    const QString sSoundFile = f.Path(QStringLiteral("sound.kvx"));
    const QByteArray aSound = SoundScene(f, sSoundFile);
    // StructuralMutants reads at fixed offsets such as 4, 12 and 268, so an empty file has to stop
    // the test here.
    ASSERT_FALSE(aSound.isEmpty());

    Scene::LoadData cData;
    ASSERT_TRUE(f.Scene().LoadFile(sSoundFile, cData, QString(), true));
    // The expected signature comes from the tree after a load, not from the scene as built, so
    // mutants are compared with what reading the sound file gives.
    const QString sExpected = SceneTreeSignature(f.Scene());
    // Without these three checks, a signature lacking layers, lights or sets would let the
    // comparisons pass while covering none of them.
    ASSERT_TRUE(sExpected.contains(QStringLiteral("layers 2"))) << sExpected.toStdString();
    ASSERT_TRUE(sExpected.contains(QStringLiteral("lights 1"))) << sExpected.toStdString();
    ASSERT_TRUE(sExpected.contains(QStringLiteral("sets 1"))) << sExpected.toStdString();

    const std::vector<Mutant> aMutants = StructuralMutants(aSound);
    const QString sFile = f.Path(QStringLiteral("mutant.kvx"));
    int iRefused = 0, iSame = 0;
    for (const Mutant &cMutant : aMutants)
    {
        SCOPED_TRACE(cMutant.m_sWhat.toStdString());
        ASSERT_TRUE(WriteFileBytes(sFile, cMutant.m_aBytes));
        XScene *pBefore = XScene::Current();
        const QString sBefore = SceneTreeSignature(*pBefore);
        // Bookmarks read by an earlier mutant would otherwise be counted for this one.
        cHooks.m_aRead.clear();
        bool bLoaded = false;
        QString sError;
        try
        {
            Scene::LoadData cMutantData;
            bLoaded = pBefore->LoadFile(sFile, cMutantData, QString(), true);
        }
        catch (Error *pError)
        {
            sError = pError->Message();
            pError->Discard();
        }
        if (cMutant.m_bTooNew)
        {
            // Only the catch block sets sError, so finding this text also shows that the load
            // threw. For a known class at version 3, the mutant with version 4 lands here, but
            // 2147483647 does not, being above the 10000 limit.
            EXPECT_TRUE(sError.contains(QStringLiteral("It was written by a newer version of Kalvex"))) << sError.toStdString();
        }
        if (!bLoaded)
        {
            ++iRefused;
            ASSERT_EQ(XScene::Current(), pBefore) << "a refused file keeps the open scene";
            EXPECT_EQ(SceneTreeSignature(*pBefore), sBefore);
            EXPECT_TRUE(cHooks.m_aRead.isEmpty()) << "a refused file adds no bookmark";
            continue;
        }
        ++iSame;
        EXPECT_EQ(cHooks.m_aRead.size(), 1);
        EXPECT_EQ(SceneTreeSignature(f.Scene()).toStdString(), sExpected.toStdString());
        EXPECT_FALSE(f.Scene().FileName().isEmpty()) << "a load taken as that file is a clean one";
    }
    std::printf("scene mutants: %zu, refused %d, loaded the same tree %d\n", aMutants.size(), iRefused, iSame);
}

// A vertex word of the file made NaN or infinite: the file is damaged, and the open scene stays.
TEST(SceneFileMutation, APositionThatIsNoFiniteNumberIsRefused)
{
    CurrentSceneFixture f;
    XGeometry *pBody = AddNamedGeometry(f.Scene(), Cube(), QStringLiteral("Body"), 2);
    // A value found once in the file: the finer level's first position, x.
    constexpr float fMarker = 0.7071234f;
    Vector &cPosition = pBody->GetHighestLevel()->VertexPosition(0);
    cPosition.x = fMarker;
    const QString sSound = f.Path(QStringLiteral("sound.kvx"));
    WriteSceneFile(f.Scene(), sSound);
    const QByteArray aSound = FileBytes(sSound);
    const qsizetype iAt = aSound.indexOf(QByteArray(reinterpret_cast<const char *>(&fMarker), sizeof(float)));
    ASSERT_GE(iAt, 0);
    // The search resumes one byte after the first hit, so even an overlapping match is found. A
    // second match would leave it unclear whether the patched bytes are the vertex position.
    ASSERT_EQ(aSound.indexOf(QByteArray(reinterpret_cast<const char *>(&fMarker), sizeof(float)), iAt + 1), -1);
    for (float fValue : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(fValue);
        QByteArray aBytes = aSound;
        // The new value replaces the marker's own bytes in a fresh copy, so the file's length and
        // recorded positions still hold and only the number itself can cause the refusal.
        Put(aBytes, iAt, fValue);
        const QString sFile = f.Path(QStringLiteral("damaged.kvx"));
        ASSERT_TRUE(WriteFileBytes(sFile, aBytes));
        XScene *pBefore = XScene::Current();
        bool bLoaded = false;
        QString sError;
        try
        {
            Scene::LoadData cData;
            bLoaded = pBefore->LoadFile(sFile, cData, QString(), true);
        }
        catch (Error *pError)
        {
            sError = pError->Message();
            pError->Discard();
        }
        EXPECT_FALSE(bLoaded);
        // An empty sError fails this too, so a load that merely returns false without raising an
        // error is not enough.
        EXPECT_TRUE(sError.startsWith(QStringLiteral("Corrupt stream file"))) << sError.toStdString();
        EXPECT_EQ(XScene::Current(), pBefore);
    }
}
