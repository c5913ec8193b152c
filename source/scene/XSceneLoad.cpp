// The load driver: a scene file merged into the open scene, or read into a new scene that then
// replaces the current one.
#include "scene/XScene.h"

#include "ScriptWriter.h"
#include "ApplicationResources.h"
#include "Error.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "mesh/XGeometry.h"
#include "Stream.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/LoadedLinkRules.h"
#include "objectmodel/SceneFileCauses.h"
#include "objectmodel/StreamHooks.h"
#include "objectmodel/XStream.h"
#include "render/XCamera.h"
#include "scene/HeldSceneEffects.h"
#include "scene/SceneViewHooks.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <memory>

namespace kalvex {
namespace {

void ShowStatus(const QString &sText)
{
    detail::ApplicationServices::Current().SetStatus(sText, 0);
}

// A refusal: the critical box, and the held key let go, since the box interrupted the gesture.
bool Refuse(const QString &sText)
{
    detail::ApplicationServices::Current().MessageBox(Kernel::mtCritical, ApplicationTitle(), sText);
    detail::ResetHeldModifier();
    return false;
}

// Deletes nodes read from a file, each on its own once every link a file can set is cut.
void DiscardNodes(const QVector<Node *> &aNodes)
{
    QVector<Node *> aUnique;
    QSet<const Node *> aSeen;
    for (Node *pNode : aNodes)
        if (pNode && !aSeen.contains(pNode))
        {
            aSeen.insert(pNode);
            aUnique.push_back(pNode);
        }
    detail::CutLoadedLinks(aUnique);
    for (Node *pNode : std::as_const(aUnique))
        delete pNode;
}

QVector<Node *> ContentsNodes(const Stream &cStream)
{
    QVector<Node *> aNodes;
    if (const auto *pFile = dynamic_cast<const XStream *>(&cStream))
        for (const XStream::ContentsEntry &cEntry : pFile->Contents())
            aNodes.push_back(cEntry.m_pNode);
    return aNodes;
}

QSet<const Node *> AliveNodes()
{
    QSet<const Node *> aAlive;
    for (const Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        aAlive.insert(pNode);
    return aAlive;
}

// The scene, when it is still alive, and the nodes that its reading made for inline references
// and that are still alive (an owner may have deleted one while reading).
QVector<Node *> InlineLoadedNodes(const Stream &cStream, Node *pScene, const QSet<const Node *> &aAlive)
{
    QVector<Node *> aNodes;
    if (aAlive.contains(pScene))
        aNodes.push_back(pScene);
    if (const auto *pFile = dynamic_cast<const XStream *>(&cStream))
        for (Node *pNode : pFile->InlineNodes())
            if (aAlive.contains(pNode) && pNode != pScene)
                aNodes.push_back(pNode);
    return aNodes;
}

// A file of versions 300 to 502 stores its nodes inside the scene's body: the scene reads them
// as it goes. Their links are checked as those of newer files are, before anything follows
// them; a failed read, a scene that did not survive its own reading or unsound links keep
// nothing.
XScene *ReadInlineScene(Stream &cStream)
{
    auto *pScene = new XScene();
    Node *pSceneNode = pScene;
    try
    {
        pScene->Serialize(cStream);
    }
    catch (...)
    {
        DiscardNodes(InlineLoadedNodes(cStream, pSceneNode, AliveNodes()));
        throw;
    }
    const QSet<const Node *> aAlive = AliveNodes();
    const QVector<Node *> aNodes = InlineLoadedNodes(cStream, pSceneNode, aAlive);
    if (!aAlive.contains(pSceneNode) || detail::FindLoadedLinkFault(aNodes) >= 0)
    {
        DiscardNodes(aNodes);
        cStream.ReportCorruption();
    }
    return pScene;
}

// The first node of a newer file, when it is a scene; otherwise every node the file made is
// deleted and the answer is null.
XScene *ReadStoredScene(Stream &cStream)
{
    Node *pFirst = nullptr;
    try
    {
        pFirst = cStream.ReadPointer();
    }
    catch (...)
    {
        DiscardNodes(ContentsNodes(cStream));
        throw;
    }
    auto *pScene = dynamic_cast<XScene *>(pFirst);
    if (!pScene)
        DiscardNodes(ContentsNodes(cStream));
    return pScene;
}

// Mesh renderers are stored as children of their levels but come back from a file without
// the mesh they draw: each is given its level again.
void RelinkRenderers(const XScene &cScene)
{
    for (unsigned g = 0; g < cScene.GeometryCount(); ++g)
        if (auto *pGeometry = dynamic_cast<XGeometry *>(cScene.Geometry(g)))
            for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
                if (XSubdivisionLevel *pLevel = pGeometry->GetLevel(l))
                    for (TreeNode *pChild = pLevel->FirstChild(); pChild; pChild = pChild->NextSibling())
                        if (auto *pRenderer = dynamic_cast<MeshRenderer *>(pChild))
                            pRenderer->SetMesh(pLevel);
}

// "Name (n nodes)" per skipped class, in the order the file lists them.
QString SkippedSummary(const QStringList &aSkipped)
{
    QStringList aNames;
    for (const QString &sName : aSkipped)
        if (!aNames.contains(sName))
            aNames.push_back(sName);
    QStringList aParts;
    for (const QString &sName : std::as_const(aNames))
    {
        const qsizetype iCount = aSkipped.count(sName);
        aParts.push_back(iCount == 1 ? XScene::tr("%1 (1 node)").arg(sName) : XScene::tr("%1 (%2 nodes)").arg(sName).arg(iCount));
    }
    return aParts.join(QStringLiteral(", "));
}

// The paint layers whose images are missing, one line each: the file looked for, or the
// stored name that was not read.
QString MissingImagesText(const QString &sFileName, const QVector<XStream::MissingImage> &aMissing)
{
    QStringList aLines{XScene::tr("The scene %1 was loaded partially: these paint layers have no image.").arg(sFileName)};
    for (const XStream::MissingImage &cMissing : aMissing)
        aLines << (cMissing.m_bRefused ? XScene::tr("Paint layer \"%1\": its stored image name %2 names no file inside the "
                                                    "scene's files folder, so it was not read.")
                                       : XScene::tr("Paint layer \"%1\": the image file %2 was not found."))
                      .arg(cMissing.m_sLayer, cMissing.m_sFile);
    aLines << XScene::tr("The layers keep their image files' names, and saving the scene keeps them.");
    return aLines.join(QLatin1Char('\n'));
}

void SetViewCamera(kalvex::Camera *pCamera)
{
    if (detail::s_cSceneViewHooks.m_pSetViewCamera)
        detail::s_cSceneViewHooks.m_pSetViewCamera(pCamera);
}

} // namespace

bool XScene::Load(const QString &sFileName, LoadData &cData)
{
    return LoadFile(sFileName, cData, QString(), false);
}

bool XScene::LoadFile(const QString &sFileName, LoadData &cData, const QString &sStreamFileName, bool bDontRecord)
{
    ShowStatus(QStringLiteral("loading..."));
    if (detail::IsCommandRecording() && !bDontRecord)
        ScriptWriter::LoadKvx(QStringLiteral("Meshes/") + QFileInfo(sFileName).fileName(), cData.Merge(), cData.IncludeMaterials(),
                              cData.IncludeLights());

    const QString sReadName = sStreamFileName.isEmpty() ? sFileName : sStreamFileName;
    std::unique_ptr<Node> pStreamNode(Kernel()->CreateClassInstance(Stream::StaticClass()));
    auto *pStream = dynamic_cast<Stream *>(pStreamNode.get());
    if (!pStream)
        return Refuse(tr("Cannot open file \n%1").arg(sFileName));
    auto *pFile = dynamic_cast<XStream *>(pStream);
    // A scene file is checked as it is read: one that breaks what the container records is
    // refused as corrupt rather than loaded with content lost.
    if (pFile)
        pFile->m_bCheckStructure = true;
    pStream->Open(sReadName, false);
    if (pFile)
        pFile->m_bMerging = cData.Merge();
    Kernel()->Log(QStringLiteral("Loading file %1, version %2\n").arg(sFileName).arg(pStream->Version()));
    if (!pStream->IsValid())
        return Refuse(tr("Cannot open file \n%1").arg(sFileName));
    // Only a plausible old version word is a file of the first release; other words are no
    // version, and the file no scene file.
    if (pStream->Version() < detail::s_iOldestSceneVersion)
        return Refuse(detail::ClassifyVersionWord(pStream->Version()) == detail::VersionWord::FirstRelease
                          ? tr("Cannot open .kvx files from Kalvex v1!")
                          : tr("Cannot open file \n%1").arg(sFileName) + QLatin1Char('\n') + detail::NotASceneFileText());

    // Nothing of the open scene or the application changes until the whole file has loaded.
    detail::HeldSceneEffects cHeld;
    XScene *pLoaded = pStream->Version() > 502 ? ReadStoredScene(*pStream) : ReadInlineScene(*pStream);
    if (!pLoaded)
        return Refuse(tr("Cannot open file \n%1").arg(sFileName));
    cHeld.Apply(*pStream, !cData.Merge());
    // Content that failed to read or was skipped leaves a scene that is not the file: it is
    // said so, and the scene is not taken as that file, so that saving cannot replace the file
    // with the partial content unasked.
    const bool bPartial = !pStream->IsValid();
    const QStringList aSkipped = pFile ? pFile->SkippedClasses() : QStringList();
    if (!aSkipped.isEmpty())
        detail::ApplicationServices::Current().MessageBox(
            Kernel::mtWarning, ApplicationTitle(),
            tr("The file %1 holds content of classes this program does not have (a plug-in may not be loaded); it was "
               "left out: %2.\nSaving the scene over the file would lose that content.")
                .arg(sFileName, SkippedSummary(aSkipped)));
    else if (bPartial)
        detail::ApplicationServices::Current().MessageBox(
            Kernel::mtWarning, ApplicationTitle(),
            tr("The file %1 could be loaded only partially: some of its content is missing.").arg(sFileName));
    if (pFile && !pFile->m_aMissingImages.isEmpty())
        detail::ApplicationServices::Current().MessageBox(Kernel::mtWarning, ApplicationTitle(),
                                                          MissingImagesText(sFileName, pFile->m_aMissingImages));
    pLoaded->m_sFileName = sFileName;
    pLoaded->RebuildLists();
    RelinkRenderers(*pLoaded);

    if (cData.Merge())
    {
        std::unique_ptr<XScene> pSource(pLoaded);
        MergeScene(*this, *pSource, cData);
        pSource.reset();
        if (auto *pCamera = dynamic_cast<XCamera *>(ActiveCamera()))
            pCamera->RequestRedraw();
        SetDirty(true);
        ShowStatus(QStringLiteral("done."));
        return true;
    }

    // A plain load: the loaded scene takes the place of the current one, which this scene may
    // be; nothing of this scene is used after it is deleted.
    Kernel()->m_eSceneReplacing.Trigger();
    delete Kernel()->Scene();
    detail::MakeSceneCurrent(pLoaded);
    SetViewCamera(pLoaded->ActiveCamera());
    pLoaded->SetDirty(bPartial);
    if (bPartial)
        pLoaded->m_sFileName.clear();
    if (cData.IncludeGeometries())
        Kernel()->m_eGeometryAdded.Trigger();
    ShowStatus(QStringLiteral("done."));
    return true;
}

} // namespace kalvex
