// Writes the seed corpus of the scene body target into the folder given as the argument: scene
// files as the save writes them (an empty scene; geometries with levels, cameras, a light, a
// selection set, a curve and camera bookmarks; the same with a thumbnail) and
// hand-made bodies of versions 330, 326, 320 and 342; and the damaged copies of the full scene
// that the loader refuses, each for its own cause.
#include "FuzzSeedFiles.h"
#include "NURBSCurve.h"
#include "mesh/XGeometry.h"
#include "render/DirectionalLight.h"
#include "scene/OldSceneBodies.h"
#include "scene/SceneRefusalCases.h"
#include "scene/SceneFileHooks.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

using namespace kalvex;
using namespace kalvex::test;

namespace {

QList<detail::StoredBookmark> SeedBookmarks()
{
    detail::StoredBookmark cBookmark;
    cBookmark.m_sTrayName = QStringLiteral("Camera Bookmark");
    cBookmark.m_sItemName = QStringLiteral("Front view");
    cBookmark.m_sLabel = QStringLiteral("front");
    cBookmark.m_sCameraName = QStringLiteral("Front");
    cBookmark.m_aImage = QByteArray("\x89PNG\r\n\x1a\n", 8);
    return {cBookmark};
}

bool SeedFrame(Store<unsigned int> &aPixels, int &outWidth, int &outHeight)
{
    outWidth = 32;
    outHeight = 24;
    if (!aPixels.SetItemCount(32 * 24, false))
        return false;
    for (uint32_t i = 0; i < aPixels.ItemCount(); ++i)
        aPixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
    return true;
}

bool SaveSeeds(const QDir &cFolder)
{
    auto *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    bool bWritten = pScene->Save(cFolder.filePath(QStringLiteral("empty.kvx")));

    // Geometries of one level: a subdivided level stores its data files too, which makes the
    // seed too large to mutate quickly (the level targets cover level chains).
    for (const PlainMesh &cMesh : {Grid(2, 1), Cube()})
    {
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(MakeLevel(cMesh).release(), false);
        pScene->AddGeometry(pGeometry, nullptr);
        pGeometry->GetLowestLevel()->SetFaceSelected(0, true, false, false);
    }
    pScene->CreateDefaultCameras();
    pScene->AddLight(new DirectionalLight(), nullptr);
    pScene->FindOrCreateSelectionSet(QStringLiteral("Picked"), true);
    pScene->AddCurve(new NURBSCurve(), nullptr);
    detail::s_cSceneFileHooks.m_pSceneBookmarks = &SeedBookmarks;
    bWritten = pScene->Save(cFolder.filePath(QStringLiteral("full.kvx"))) && bWritten;
    // With a small made-up frame the file carries a thumbnail.
    detail::s_cSceneFileHooks.m_pReadViewPixels = &SeedFrame;
    bWritten = pScene->Save(cFolder.filePath(QStringLiteral("thumbnail.kvx"))) && bWritten;
    delete pScene;
    return bWritten;
}

bool OldSeeds(const QDir &cFolder)
{
    const std::pair<const char *, QByteArray> aOld[] = {
        {"v330.kvx", BodyBytes(330).TreeNode(QStringLiteral("Old")).Int(0).NullReference().NullReference().Int(1).Int(0)
                         .Int(0).Int(3).ViewSettings().Bytes()},
        {"v326.kvx", BodyBytes(326).TreeNode(QStringLiteral("Old")).Int(0).NullReference().NullReference().ViewSettings().Bytes()},
        {"v320.kvx", BodyBytes(320).TreeNode(QStringLiteral("Old")).Int(0).NullReference().NullReference().ViewSettings().Int(1)
                         .Text(QStringLiteral("a")).Text(QStringLiteral("b")).CameraRecord().Bytes()},
        {"v342.kvx", BodyBytes(342).Block("jpeg").TreeNode(QStringLiteral("Old")).Int(0).NullReference().NullReference()
                         .Int(0).Int(0).Int(0).Int(2).ViewSettings().Int(1).Text(QStringLiteral("Camera Bookmark"))
                         .Text(QStringLiteral("Front view")).Text(QStringLiteral("/pictures/front.png"))
                         .Text(QStringLiteral("label")).Text(QStringLiteral("Front")).Bytes()},
    };
    bool bWritten = true;
    for (const auto &[pName, aBytes] : aOld)
    {
        QFile cFile(cFolder.filePath(QString::fromLatin1(pName)));
        bWritten = cFile.open(QIODevice::WriteOnly) && cFile.write(aBytes) == aBytes.size() && bWritten;
    }
    return bWritten;
}

bool RefusedSeeds(const QDir &cFolder)
{
    QFile cFull(cFolder.filePath(QStringLiteral("full.kvx")));
    if (!cFull.open(QIODevice::ReadOnly))
        return false;
    const std::vector<RefusalCase> aCases = RefusalCases(cFull.readAll());
    bool bWritten = !aCases.empty();
    for (size_t i = 0; i < aCases.size(); ++i)
    {
        QFile cFile(cFolder.filePath(QStringLiteral("refused-%1.kvx").arg(i, 2, 10, QLatin1Char('0'))));
        bWritten = cFile.open(QIODevice::WriteOnly) && cFile.write(aCases[i].m_aBytes) == aCases[i].m_aBytes.size() && bWritten;
    }
    return bWritten;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    const bool bSaved = SaveSeeds(*cFolder);
    const bool bOld = OldSeeds(*cFolder);
    const bool bRefused = bSaved && RefusedSeeds(*cFolder);
    return bSaved && bOld && bRefused ? 0 : 1;
}
