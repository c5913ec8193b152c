// libFuzzer target of the scene load driver: arbitrary bytes are loaded as a scene file into a
// current scene holding a small geometry, once replacing it and once merged into it with every
// kind included and geometries and cameras updated by name. A damaged file must end in an Error
// or a false result with the open scene kept; a crash, a sanitizer report or any other
// exception is a finding. A plain load that succeeds must be the whole file: the scene it made
// is saved again, and that file must load to the same node tree. Everything a run made is
// deleted afterwards. The paint layer, posing and extraction plug-ins and the default material
// are linked, so that scenes holding their nodes load as the program loads them.
#include "Bakeworks/Mapper.h"
#include "Error.h"
#include "Rovez/Skeleton.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "Stratasheet/TextureChannel.h"
#include "FuzzHarness.h"
#include "Kernel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/XStream.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/SceneTreeSignature.h"

#include <QtCore/QFile>

#include <cstdlib>

namespace {

/// Larger inputs take the time of their size without reaching other code.
constexpr size_t s_iLargestSceneInput = 256 * 1024;

// A geometry named as the levels the seed files store, a unit quad.
void AddBody(kalvex::XScene &cScene)
{
    auto *pLevel = new XSubdivisionLevel(1, 4, 0, 0, true);
    pLevel->SetName(QStringLiteral("Body"));
    for (unsigned v = 0; v < 4; ++v)
    {
        pLevel->SetVertexPosition(v, kalvex::Vector(float(v & 1), float(v >> 1), 0.0f));
        pLevel->SetQuadIndex(0, v, v);
    }
    auto *pGeometry = new kalvex::XGeometry();
    pGeometry->AddLevel(pLevel, false);
    pGeometry->SetName(QStringLiteral("Body"));
    cScene.AddGeometry(pGeometry, nullptr);
}

bool Load(bool bMerge, const QString &sFile)
{
    kalvex::XScene *pScene = kalvex::XScene::Current();
    kalvex::Scene::LoadData cData(bMerge, -1, bMerge ? 3 : 0);
    bool bLoaded = false;
    try
    {
        bLoaded = pScene->LoadFile(sFile, cData, QString(), true);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    // Whatever the outcome, a scene is current; a refused file keeps the one that was.
    if (!kalvex::XScene::Current() || (!bLoaded && kalvex::XScene::Current() != pScene))
        std::abort();
    return bLoaded;
}

// A clean plain load re-saves to a file that loads to the same node tree.
void CheckResave()
{
    kalvex::XScene *pLoaded = kalvex::XScene::Current();
    if (pLoaded->FileName().isEmpty())
        return; // a load that said it left content out
    const QString sExpected = kalvex::test::SceneTreeSignature(*pLoaded);
    const QString sResaved = fuzz::InputFile() + QStringLiteral(".resaved.kvx");
    bool bSaved = false;
    {
        kalvex::XStream cStream;
        cStream.Open(sResaved, true);
        cStream.WritePointer(pLoaded);
        bSaved = cStream.Close();
    }
    if (bSaved && (!Load(false, sResaved) || kalvex::test::SceneTreeSignature(*kalvex::XScene::Current()) != sExpected))
        std::abort();
    QFile::remove(sResaved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The plug-ins whose nodes the seeds hold register their classes as they load: each is
    // named once here, so that none is dropped from the program.
    if (!kalvex::TextureChannel::StaticClass() || !kalvex::Skeleton::StaticClass() || !kalvex::Mapper::StaticClass() ||
        !kalvex::KVStandardMaterial::StaticClass())
        std::abort();
    fuzz::SetUp(QStringLiteral("%1/kalvex-scene-load-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (iSize > s_iLargestSceneInput || !fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    auto *pScene = new kalvex::XScene();
    kalvex::detail::MakeSceneCurrent(pScene);
    AddBody(*pScene);
    if (Load(false, fuzz::InputFile()))
        CheckResave();
    AddBody(*kalvex::XScene::Current());
    Load(true, fuzz::InputFile());
    kalvex::detail::MakeSceneCurrent(nullptr);

    // Cameras go first, each taking its screen layer container with it; the rest after.
    QVector<kalvex::Node *> aNew;
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (!aBefore.contains(pNode))
            aNew.push_back(pNode);
    kalvex::detail::CutLoadedLinks(aNew);
    for (;;)
    {
        kalvex::XCamera *pCamera = nullptr;
        for (kalvex::Node *pNode = kalvex::Node::First(); pNode && !pCamera; pNode = pNode->Next())
            if (!aBefore.contains(pNode))
                pCamera = dynamic_cast<kalvex::XCamera *>(pNode);
        if (!pCamera)
            break;
        delete pCamera;
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
