// Merging one scene into another: what a scene load with the merge flag and every mesh import
// end in.
#include "scene/XScene.h"

#include "Kernel.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"
#include "Transformation.h"
#include "TransformationPalette.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "render/XLight.h"
#include "scene/NodeListWalk.h"
#include "scene/SelectionSet.h"
#include "scene/XSceneGeometryUpdate.h"
#include "subdivision/XSubdivisionLevel.h"

#include <utility>
#include <vector>

namespace kalvex {
namespace {

// The tiles of a merged material's paint layers come back to main memory and are marked for
// upload, since the textures they were in belonged to the other scene.
void ReloadPaintLayers(const kalvex::Material &cMaterial)
{
    // Textures that are not layer containers are skipped. Within a container a layer may itself be
    // a pool or have pools among its children; both are handled, but the walk goes no deeper than
    // those direct children.
    for (unsigned t = 0; t < cMaterial.TextureCount(); ++t)
    {
        auto *pContainer = dynamic_cast<LayerContainer *>(cMaterial.Texture(t));
        if (!pContainer)
            continue;
        for (unsigned l = 0; l < pContainer->LayerCount(); ++l)
        {
            kalvex::Layer *pLayer = pContainer->Layer(l);
            if (!pLayer)
                continue;
            if (auto *pPool = dynamic_cast<TexturePool *>(pLayer))
            {
                pPool->SetLocation(2);
                pPool->SetTilesDirty();
            }
            for (kalvex::Layer *pChild = pLayer->Children(); pChild; pChild = pChild->Next())
                if (auto *pPool = dynamic_cast<TexturePool *>(pChild))
                {
                    pPool->SetLocation(2);
                    pPool->SetTilesDirty();
                }
        }
    }
}

// Null when the node has no parent or its parent is no transformation; the Add methods of the
// target that take a transformation then make a new one.
kalvex::Transformation *ParentTransformation(const TreeNode &cNode)
{
    return dynamic_cast<kalvex::Transformation *>(cNode.Parent());
}

void MergeLights(XScene &cTarget, XScene &cSource)
{
    // The lights are gathered first, so that the index walk over the source is finished before any
    // of them is hung elsewhere.
    std::vector<XLight *> aLights;
    for (unsigned i = 0; i < cSource.LightCount(); ++i)
        if (auto *pLight = dynamic_cast<XLight *>(cSource.Light(i)))
            aLights.push_back(pLight);
    for (XLight *pLight : aLights)
    {
        if (kalvex::Transformation *pTransformation = ParentTransformation(*pLight))
            cTarget.AddLight(pLight, pTransformation);
        else
            cTarget.AddLight(pLight);
    }
}

void MergeMaterials(XScene &cTarget, XScene &cSource)
{
    // The count is read once, before the moves. Each move takes a material out of the source's
    // children, so the next one is again at index 0: three materials mean three reads of
    // Material(0), while a rising index would skip every other one.
    const unsigned iCount = cSource.MaterialCount();
    for (unsigned i = 0; i < iCount; ++i)
    {
        kalvex::Material *pMaterial = cSource.Material(0);
        if (!pMaterial)
            break;
        // Renaming comes before the move. Once below the target, the material would be found by
        // the search for its own name and be renamed without any clash.
        pMaterial->SetName(cTarget.UniqueMaterialName(pMaterial->Name(), cSource.FileName()));
        cTarget.AddChild(pMaterial, false);
        ReloadPaintLayers(*pMaterial);
    }
}

// Sets "CheckPtexUVLayout" on the per-face painting node, which then checks the UV layout of
// the merged geometries; nothing when that plug-in has no such node.
void AskForPerFaceLayoutCheck()
{
    // Both the class name and the node name must match. The walk does not stop at the first hit,
    // so a further node of that name would be set as well.
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (pNode->RuntimeClass()->Name() == QLatin1String("Ptexcanvas") && pNode->Name() == QLatin1String("Ptexcanvas"))
            if (Attribute *pAttribute = pNode->AttributeByID(QStringLiteral("CheckPtexUVLayout")))
                pAttribute->SetFromString(QStringLiteral("true"));
}

void MergeGeometries(XScene &cTarget, XScene &cSource, Scene::LoadData &cData)
{
    // Pairs each incoming geometry with the first one of the same name in the target. This has to
    // happen before the moves below: afterwards the incoming geometries are in the target's list
    // too, and one without a counterpart would match itself instead of being reported.
    detail::GeometryUpdateMap aMap;
    if (cData.UpdateGeometries())
        for (unsigned i = 0; i < cSource.GeometryCount(); ++i)
        {
            auto *pMerged = dynamic_cast<XGeometry *>(cSource.Geometry(i));
            if (!pMerged)
                continue;
            XGeometry *pMatch = nullptr;
            for (unsigned j = 0; j < cTarget.GeometryCount() && !pMatch; ++j)
            {
                auto *pExisting = dynamic_cast<XGeometry *>(cTarget.Geometry(j));
                if (pExisting && pExisting->Name() == pMerged->Name())
                    pMatch = pExisting;
            }
            if (pMatch)
                aMap.emplace_back(pMerged, pMatch);
            else
                cData.AddDiagnosticMessage(QStringLiteral("No match found for %1").arg(pMerged->Name()));
        }

    // Gathered before the moves, for the same reason as the lights: AddGeometry changes the
    // parents while the source is still being indexed otherwise.
    std::vector<XGeometry *> aGeometries;
    for (unsigned i = 0; i < cSource.GeometryCount(); ++i)
        if (auto *pGeometry = dynamic_cast<XGeometry *>(cSource.Geometry(i)))
            aGeometries.push_back(pGeometry);
    // One geometry whose lowest level carries the attribute is enough; the check is then asked for
    // once, after all the geometries are in the target.
    bool bPerFaceLayout = false;
    for (XGeometry *pGeometry : aGeometries)
    {
        cTarget.AddGeometry(pGeometry, ParentTransformation(*pGeometry));
        if (XSubdivisionLevel *pLowest = pGeometry->GetLowestLevel())
            bPerFaceLayout |= pLowest->AttributeValue(QStringLiteral("isptexuvlayout")) == QLatin1String("true");
    }
    if (bPerFaceLayout)
        AskForPerFaceLayoutCheck();
    // Runs last because the pairs name geometries that must both be in the target by now.
    detail::ApplyGeometryUpdates(cTarget, cSource, aMap, cData.m_aDiagnosticMessages);
}

void MergeCurves(XScene &cTarget, const XScene &cSource)
{
    // The loop ends at the first index that yields no curve. For curves made as A, B, C the source
    // gives C, B, A, and the backward walk below adds A first again.
    std::vector<NURBSCurve *> aCurves;
    for (int i = 0; NURBSCurve *pCurve = cSource.Curve(i); ++i)
        aCurves.push_back(pCurve);
    // The node list runs newest first; the curves keep the order they were made in.
    for (auto it = aCurves.rbegin(); it != aCurves.rend(); ++it)
        cTarget.AddCurve(*it, ParentTransformation(**it));
}

void MergeCameras(XScene &cTarget, XScene &cSource, const Scene::LoadData &cData)
{
    std::vector<XCamera *> aCameras;
    for (unsigned i = 0; kalvex::Camera *pCamera = cSource.Camera(i); ++i)
        if (auto *pFramework = dynamic_cast<XCamera *>(pCamera))
            aCameras.push_back(pFramework);
    // Runs parallel to aCameras: entry i is the target camera that takes over the values of source
    // camera i, or null when that camera is to be moved instead. A target camera of the same name
    // that is no XCamera also gives null.
    std::vector<XCamera *> aMatches(aCameras.size(), nullptr);
    if (cData.UpdateCameras())
        for (size_t i = 0; i < aCameras.size(); ++i)
            for (unsigned j = 0; kalvex::Camera *pCamera = cTarget.Camera(j); ++j)
                if (pCamera->Name() == aCameras[i]->Name())
                {
                    aMatches[i] = dynamic_cast<XCamera *>(pCamera);
                    break;
                }
    // Must be read before the loop: AddCamera clears the active camera of the scene it takes that
    // camera from, so a later call could answer null.
    kalvex::Camera *pSourceActive = cSource.ActiveCamera();
    kalvex::Camera *pNewActive = pSourceActive;
    // Counts down without letting the unsigned index pass below zero: with three cameras k is 2,
    // 1, 0.
    for (size_t k = aCameras.size(); k-- > 0;)
    {
        if (aMatches[k])
        {
            aMatches[k]->CopyFrom(*aCameras[k]);
            // A matched source camera stays behind in the source scene, so the target must
            // activate the camera that received its values, not the original.
            if (detail::IsSameNode(aCameras[k], pSourceActive))
                pNewActive = aMatches[k];
        }
        else
            cTarget.AddCamera(aCameras[k]);
    }
    // Without the update flag the target keeps the active camera it had.
    if (cData.UpdateCameras() && pNewActive)
        cTarget.SetActiveCamera(pNewActive);
}

template <class Accept>
void MoveSceneChildren(XScene &cTarget, XScene &cSource, Accept fAccept)
{
    // Moving a child while walking would break the walk, since its next sibling would then be read
    // from the target's chain. Hence two passes, over direct children of the source only.
    std::vector<TreeNode *> aMoved;
    for (TreeNode *pChild = cSource.FirstChild(); pChild; pChild = pChild->NextSibling())
        if (fAccept(*pChild))
            aMoved.push_back(pChild);
    for (TreeNode *pChild : aMoved)
        cTarget.AddChild(pChild, false);
}

// Accepts a transformation with a palette directly below it; the whole transformation is then
// moved, with everything that hangs under it.
bool HasPalette(const TreeNode &cNode)
{
    if (!dynamic_cast<const kalvex::Transformation *>(&cNode))
        return false;
    for (TreeNode *pChild = cNode.FirstChild(); pChild; pChild = pChild->NextSibling())
        if (dynamic_cast<TransformationPalette *>(pChild))
            return true;
    return false;
}

} // namespace

// Moves nodes rather than copying them, so the source is left depleted and holds just what the
// flags excluded or what only gave its values to a match. The caller still owns the source; a
// merging load deletes it right afterwards.
void XScene::MergeScene(XScene &cTarget, XScene &cSource, LoadData &cData)
{
    if (cData.IncludeLights())
        MergeLights(cTarget, cSource);
    if (cData.IncludeMaterials())
        MergeMaterials(cTarget, cSource);
    if (cData.IncludeGeometries())
        MergeGeometries(cTarget, cSource, cData);
    if (cData.IncludeCurves() && cSource.CurveCount() != 0)
        MergeCurves(cTarget, cSource);
    if (cData.IncludeCameras())
        MergeCameras(cTarget, cSource, cData);
    if (cData.IncludeSelectionSets())
        MoveSceneChildren(cTarget, cSource,
                          [](const TreeNode &cChild) { return dynamic_cast<const kalvex::SelectionSet *>(&cChild); });
    if (cData.IncludeTransformationPalettes())
        MoveSceneChildren(cTarget, cSource, &HasPalette);
}

} // namespace kalvex
