// The COLLADA writer's geometry: one `geometry` per mesh node and per queued morph target, with
// the position source, the per-layer normal, UV and colour sources, the `vertices` element and
// the polygon sets with their `vcount` and `p` index lists.
#include "collada/KPqxWriterCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeSourceBuild.h"
#include "collada/DaeTextBuffer.h"
#include "core/memory/KPqxArray.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementCornerItem.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "system/KPqxColor.h"
#include "scene/KPqxNode.h"

#include <libxml/tree.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// The suffixes for sources and vertices are used twice: for the id of the element itself and again
// in the input that refers to it. Both sides have to take the same constant, or the input points
// at an id that is not in the document. The mesh suffix differs: it goes into name attributes and
// nothing refers to it.
const char *const cDaeMeshNameSuffix = "Mesh";
const char *const cDaePositionSuffix = "-POSITION";
const char *const cDaeNormalSuffix = "-Normal";
const char *const cDaeUVSuffix = "-UV";
const char *const cDaeColorSuffix = "-VERTEX_COLOR";
const char *const cDaeVerticesSuffix = "-VERTEX";

// The layer number follows the suffix directly, so base "Cube" with the UV suffix and layer 1
// gives "Cube-UV1". The number keeps the ids apart when a mesh has several layers with the same
// kind of element. The writers of sources and the writers of inputs both build their ids here.
KString LayerSourceId(const KString &pBase, const char *pSuffix, int pLayer)
{
    return pBase + pSuffix + KString(pLayer);
}

/// The values of a layer element as its source holds them: the direct array, or for an element
/// by control point with an index reference one value per control point through the index.
template <typename T, typename Out, typename Convert>
KPqxArray<Out> LayerSourceValues(const KPqxLayerElementTemplate<T> &pElement, int pControlPoints, Convert pConvert)
{
    KPqxArray<Out> lValues;
    const auto &lDirect = pElement.GetDirectArray();
    // An element by control point is reached through the vertices element, where one index selects
    // the position and the layer value together. Value c must therefore belong to control point c,
    // so an index reference has to be resolved here. With three control points, direct values a,
    // b, c and index 2, 0, 2 the source becomes c, a, c. Elements with other mappings keep their
    // direct array, because their indices go into the polygon list.
    const bool lThroughIndex = pElement.GetMappingMode() == KPqxLayerElement::eBY_VERTICE &&
                               pElement.GetReferenceMode() != KPqxLayerElement::eDIRECT;
    // Through the index the count is that of the control points, which can be larger or smaller
    // than the direct array. A count of zero or a failed allocation returns an empty array, so the
    // caller still writes a source, one without values.
    const int lCount = lThroughIndex ? pControlPoints : lDirect.GetCount();
    // Sized once: the arrays of a large mesh run to hundreds of megabytes.
    if (lCount <= 0 || !lValues.SetCount(lCount))
        return lValues;
    Out *lOut = lValues.GetArray();
    if (lThroughIndex) {
        const auto &lIndex = pElement.GetIndexArray();
        for (int c = 0; c < lCount; ++c)
            lOut[c] = pConvert(lDirect.GetAt(lIndex.GetAt(c)));
    } else {
        for (int i = 0; i < lCount; ++i)
            lOut[i] = pConvert(lDirect.GetAt(i));
    }
    return lValues;
}

/// The index a polygon corner takes into the element's source: the running corner number or
/// the polygon number (through the index array unless direct), the one item of an element
/// all same; -1 for a mapping the format cannot carry here (by control point goes through the
/// vertices) or an index array too short.
int LayerElementIndex(const KPqxLayerElement &pElement, int pPolygon, int pCorner)
{
    // This test has to agree with MapsByControlPoint, which sends the same elements to the
    // vertices element. If they got an index here as well, they would be addressed in two ways.
    if (pElement.GetMappingMode() == KPqxLayerElement::eBY_VERTICE)
        return -1;
    return KPqxLayerElementCornerItem(pElement, pPolygon, pCorner, -1);
}

/// The elements of one layer that polygon corners index, with the warning of each kind.
struct CornerElement
{
    const KPqxLayerElement *mElement;
    const char *mWarning;
};

bool MapsByControlPoint(const KPqxLayerElement *pElement)
{
    return pElement->GetMappingMode() == KPqxLayerElement::eBY_VERTICE;
}

// " " and the index (the `p` list).
void AppendIndex(DaeTextBuffer &ioText, int pIndex)
{
    ioText.AppendChar(' ');
    ioText.AppendInteger(pIndex);
}

// The size and " " (the `vcount` list).
void AppendSize(DaeTextBuffer &ioText, int pSize)
{
    ioText.AppendInteger(pSize);
    ioText.AppendChar(' ');
}

// Room for a list of the given number of values below the bound, each with its separator.
size_t IndexTextRoom(size_t pValueCount, long long pBound)
{
    // Counts the decimal digits of the bound, adds one character for the separator of each value
    // and one more for the whole text. For 12 values and a bound of 1500 the limits 10, 100 and
    // 1000 are passed, which gives 4 digits and 12 * 5 + 1 = 61 characters.
    size_t lDigits = 1;
    for (long long lLimit = 10; lLimit <= pBound; lLimit *= 10)
        ++lDigits;
    return pValueCount * (lDigits + 1) + 1;
}

} // namespace

// The geometry element is built detached and joins the library last, so a mesh that fails leaves
// no half-written geometry in the document. The id made here from the node's name is the one
// WriteMeshInstance reads back for its url when the node has neither skin nor morph.
xmlNode *KPqxWriterCollada::WriteGeometryOfNode(KPqxNode *pNode)
{
    const KString lName(pNode->GetName());
    xmlNode *lGeometry = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("geometry"));
    if (!lGeometry)
        return nullptr;
    DaeSetAttribute(lGeometry, "id", (lName + cDaeGeometrySuffix).BufferConst());
    DaeSetAttribute(lGeometry, "name", (lName + cDaeMeshNameSuffix).BufferConst());
    xmlNode *lMesh = WriteMesh(pNode);
    xmlNode *lLibrary = lMesh ? GetLibrary(eGeometries) : nullptr;
    if (!lLibrary) {
        // Neither element has a parent yet, so both must be freed here one by one. After a failed
        // WriteMesh the mesh pointer is null, which xmlFreeNode accepts.
        xmlFreeNode(lMesh);
        xmlFreeNode(lGeometry);
        return nullptr;
    }
    // From here on the tree owns both nodes. The returned pointer is a borrowed one that the
    // caller must not free.
    xmlAddChild(lGeometry, lMesh);
    xmlAddChild(lLibrary, lGeometry);
    return lGeometry;
}

xmlNode *KPqxWriterCollada::WriteMesh(KPqxNode *pNode)
{
    KPqxMesh *lMesh = pNode->GetMesh();
    if (!lMesh) {
        AddError(KString("Could not get mesh for node ") + pNode->GetName());
        return nullptr;
    }
    xmlNode *lElement = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("mesh"));
    if (!lElement)
        return nullptr;
    const KString lBase(pNode->GetName());
    const bool lSkinned = IsSkinned(pNode);
    const bool lMorphed = lMesh->GetShapeCount() > 0;
    // The sources and the vertices element must come before the polygon sets, both because the
    // schema orders the children of a mesh that way and because the sets refer to their ids.
    if (!WriteMeshSources(lElement, lMesh, lBase)) {
        xmlFreeNode(lElement);
        return nullptr;
    }
    WriteMeshPolygonSets(lElement, pNode, lMesh, lBase);
    // Each step below runs only while mStatus is still true, so the first failure ends the chain
    // and makes the method return null. A mesh that has both skin clusters and shapes gets both
    // controllers; WriteMeshInstance then refers to the skin one.
    mStatus = WriteLayerTextures(lMesh);
    if (mStatus && lSkinned)
        mStatus = WriteSkinController(lMesh);
    if (mStatus && lMorphed)
        mStatus = WriteMorphController(lMesh);
    if (!mStatus) {
        xmlFreeNode(lElement);
        return nullptr;
    }
    return lElement;
}

void KPqxWriterCollada::WriteMeshPolygonSets(xmlNode *pMeshElement, KPqxNode *pNode, KPqxMesh *pMesh,
                                             const KString &pBase)
{
    // One set becomes one triangles or polylist element. The symbol is the material name that the
    // node's instance binds, and an empty symbol leaves the material attribute out. Sets for
    // textures hold no material pointer, so WriteMaterial is not called for them here.
    struct PolygonSet
    {
        KString mSymbol;
        KPqxSurfaceMaterial *mMaterial = nullptr;
        std::vector<int> mPolygons;
    };
    std::vector<PolygonSet> lSets;
    KPqxLayer *lLayer = pMesh->GetLayer(0);
    const KPqxLayerElementTexture *lTextures = lLayer ? lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
    const KPqxLayerElementMaterial *lMaterials = lLayer ? lLayer->GetMaterials() : nullptr;

    // The diffuse textures that stand in for the material have sets of their own.
    std::vector<int> lTextureSet;
    if (lTextures) {
        const auto &lItems = lTextures->GetDirectArray();
        // Maps each texture item to its set, with -1 for an item that has no set of its own.
        // Polygons bound to such an item fall through to their material below.
        lTextureSet.assign(size_t(lItems.GetCount()), -1);
        for (int i = 0; i < lItems.GetCount(); ++i) {
            const auto *lFile = KPqxCast<KPqxFileTexture>(lItems.GetAt(i));
            if (lFile && lFile->GetMaterialUse() == 1) {
                lTextureSet[size_t(i)] = int(lSets.size());
                lSets.push_back({KString(lFile->GetName()) + "-diffuse" + cDaeTextureMaterialSuffix, nullptr, {}});
            }
        }
    }
    // Texture sets come first in the vector and material sets follow, so a material index needs
    // this offset. Take three texture items of which 0 and 2 have sets, and two materials: the map
    // is 0, -1, 1, this offset is 2 and the materials own sets 2 and 3. A polygon with texture 1
    // and material 1 then lands in set 3.
    const int lFirstMaterialSet = int(lSets.size());
    const int lMaterialCount = lMaterials ? pNode->GetMaterialCount() : 0;
    for (int m = 0; m < lMaterialCount; ++m) {
        KPqxSurfaceMaterial *lMaterial = pNode->GetMaterial(m);
        lSets.push_back({KString(lMaterial ? lMaterial->GetName() : ""), lMaterial, {}});
    }
    // Guarantees that a set exists at lFirstMaterialSet, which the loop below uses as its fallback
    // for polygons without a usable binding.
    if (lMaterialCount == 0)
        lSets.push_back({KString(), nullptr, {}});

    // Each polygon goes to the set it is bound to: its texture's, else its material's, else the
    // first material set (or the set without material).
    for (int p = 0; p < pMesh->GetPolygonCount(); ++p) {
        int lSet = -1;
        if (lTextures) {
            const int t = LayerElementIndex(*lTextures, p, 0);
            if (t >= 0 && t < int(lTextureSet.size()))
                lSet = lTextureSet[size_t(t)];
        }
        // A positive material count implies that lMaterials is not null, since the count is forced
        // to zero without that element. The dereference below depends on this.
        if (lSet < 0 && lMaterialCount > 0) {
            const int m = LayerElementIndex(*lMaterials, p, 0);
            if (m >= 0 && m < lMaterialCount)
                lSet = lFirstMaterialSet + m;
        }
        if (lSet < 0)
            lSet = lFirstMaterialSet;
        lSets[size_t(lSet)].mPolygons.push_back(p);
    }
    // Empty sets are skipped so that no element without polygons is written. The exception is a
    // mesh with no polygons and a single set, which still gets one element with a count of zero.
    // The data pointer of the empty vector may be null or not; WritePolygons arrives at zero
    // either way.
    for (const PolygonSet &lSet : lSets) {
        if (!lSet.mPolygons.empty() || (lSets.size() == 1 && pMesh->GetPolygonCount() == 0))
            WritePolygons(pMeshElement, pMesh, lSet.mSymbol, pBase, false, lSet.mPolygons.data(),
                          int(lSet.mPolygons.size()));
        // Written even if no polygon uses the material, because WriteMeshInstance binds each
        // material of the node by name and its target has to exist.
        if (lSet.mMaterial)
            WriteMaterial(lSet.mMaterial);
    }
}

bool KPqxWriterCollada::WriteMeshSources(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase)
{
    // Positions are the one source that must succeed before anything else is tried, since the
    // vertices element refers to them. The vertices element comes last because its inputs also
    // name the normal, UV and colour sources.
    if (!WritePositionSource(pMeshElement, pMesh, pBase))
        return false;
    WriteLayerSources(pMeshElement, pMesh, pBase);
    return WriteVertices(pMeshElement, pMesh, pBase) != nullptr;
}

xmlNode *KPqxWriterCollada::WritePositionSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase)
{
    // A mesh without a control point array gives an empty list, and the position source is still
    // requested with it.
    KPqxArray<KPqxVector4> lPoints;
    const KPqxVector4 *lControlPoints = pMesh->GetControlPoints();
    for (int c = 0; lControlPoints && c < pMesh->GetControlPointsCount(); ++c)
        lPoints.Add(lControlPoints[c]);
    return DaeAddVector3Source(pMeshElement, (pBase + cDaePositionSuffix).BufferConst(), lPoints);
}

xmlNode *KPqxWriterCollada::WriteLayerSources(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase)
{
    // The sources are grouped by kind and not by layer: normals of all layers, then UVs, then
    // colours. The first one that cannot be written ends the method with null. Polygon groups have
    // no source and end up as a warning for each layer that has them.
    const int lLayers = pMesh->GetLayerCount();
    for (int n = 0; n < lLayers; ++n)
        if (pMesh->GetLayer(n)->GetNormals() && !WriteNormalSource(pMeshElement, pMesh, pBase, n))
            return nullptr;
    for (int n = 0; n < lLayers; ++n)
        if (pMesh->GetLayer(n)->GetUVs() && !WriteUVSource(pMeshElement, pMesh, pBase, n))
            return nullptr;
    for (int n = 0; n < lLayers; ++n)
        if (pMesh->GetLayer(n)->GetVertexColors() && !WriteColorSource(pMeshElement, pMesh, pBase, n))
            return nullptr;
    for (int n = 0; n < lLayers; ++n)
        if (pMesh->GetLayer(n)->GetPolygonGroups())
            AddWarning(KString("Polygon groups are not supported (node ") + pBase + ")");
    return pMeshElement;
}

xmlNode *KPqxWriterCollada::WriteNormalSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase,
                                              int pLayer)
{
    const KPqxLayer *lLayer = pMesh->GetLayer(pLayer);
    const KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
    if (!lNormals)
        return nullptr;
    const auto lValues = LayerSourceValues<KPqxVector4, KPqxVector4>(*lNormals, pMesh->GetControlPointsCount(),
                                                                    [](const KPqxVector4 &v) { return v; });
    return DaeAddVector3Source(pMeshElement, LayerSourceId(pBase, cDaeNormalSuffix, pLayer).BufferConst(), lValues);
}

xmlNode *KPqxWriterCollada::WriteUVSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase, int pLayer)
{
    const KPqxLayer *lLayer = pMesh->GetLayer(pLayer);
    const KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs() : nullptr;
    if (!lUVs)
        return nullptr;
    const auto lValues = LayerSourceValues<KPqxVector2, KPqxVector2>(*lUVs, pMesh->GetControlPointsCount(),
                                                                    [](const KPqxVector2 &v) { return v; });
    return DaeAddVector2Source(pMeshElement, LayerSourceId(pBase, cDaeUVSuffix, pLayer).BufferConst(), lValues);
}

xmlNode *KPqxWriterCollada::WriteColorSource(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase,
                                             int pLayer)
{
    const KPqxLayer *lLayer = pMesh->GetLayer(pLayer);
    const KPqxLayerElementVertexColor *lColors = lLayer ? lLayer->GetVertexColors() : nullptr;
    if (!lColors)
        return nullptr;
    // Colours are widened to four components so that alpha is carried along with red, green and
    // blue.
    const auto lValues = LayerSourceValues<KPqxColor, KPqxVector4>(
        *lColors, pMesh->GetControlPointsCount(),
        [](const KPqxColor &c) { return KPqxVector4(c.mRed, c.mGreen, c.mBlue, c.mAlpha); });
    return DaeAddColorSource(pMeshElement, LayerSourceId(pBase, cDaeColorSuffix, pLayer).BufferConst(), lValues);
}

xmlNode *KPqxWriterCollada::WriteVertices(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pBase)
{
    xmlNode *lVertices = DaeAddElement(pMeshElement, "vertices");
    if (!lVertices)
        return nullptr;
    DaeSetAttribute(lVertices, "id", (pBase + cDaeVerticesSuffix).BufferConst());
    DaeAddInput(lVertices, "POSITION", (pBase + cDaePositionSuffix).BufferConst(), -1, -1);
    // Takes exactly the elements by control point; WritePolygons takes the others with the
    // opposite test. An element must appear in one of the two places and not both. Inputs of a
    // vertices element have no offset or set, hence the two -1 arguments.
    for (int n = 0; n < pMesh->GetLayerCount(); ++n) {
        const KPqxLayer *lLayer = pMesh->GetLayer(n);
        if (lLayer->GetNormals() && MapsByControlPoint(lLayer->GetNormals()))
            DaeAddInput(lVertices, "NORMAL", LayerSourceId(pBase, cDaeNormalSuffix, n).BufferConst(), -1, -1);
        if (lLayer->GetUVs() && MapsByControlPoint(lLayer->GetUVs()))
            DaeAddInput(lVertices, "TEXCOORD", LayerSourceId(pBase, cDaeUVSuffix, n).BufferConst(), -1, -1);
        if (lLayer->GetVertexColors() && MapsByControlPoint(lLayer->GetVertexColors()))
            DaeAddInput(lVertices, "COLOR", LayerSourceId(pBase, cDaeColorSuffix, n).BufferConst(), -1, -1);
    }
    return lVertices;
}

xmlNode *KPqxWriterCollada::WritePolygons(xmlNode *pMeshElement, KPqxMesh *pMesh, const KString &pSymbol,
                                          const KString &pBase, bool pTarget, const int *pPolygons,
                                          int pPolygonCount)
{
    // A mesh written for a node must be attached to one. A morph target need not be, so
    // WriteTargetGeometry passes true to get past this check.
    if (!pTarget && !pMesh->GetNode(0))
        return nullptr;
    xmlNode *lSet = DaeAddElement(pMeshElement, mTriangulate ? "triangles" : "polylist");
    if (!lSet)
        return nullptr;
    // A null polygon list means the whole mesh, and pPolygonCount is then ignored.
    const int lCount = pPolygons ? pPolygonCount : pMesh->GetPolygonCount();
    DaeSetAttribute(lSet, "count", KString(lCount).BufferConst());
    if (!pSymbol.IsEmpty())
        DaeSetAttribute(lSet, "material", pSymbol.BufferConst());

    // Offset 0 is the control point index, which also selects the values that the vertices element
    // groups with it. Each element by corner or polygon takes the next offset. With normals by
    // corner, UVs by control point and colours by polygon in layer 0, the offsets are VERTEX 0,
    // NORMAL 1 and COLOR 2, and each corner writes three indices.
    DaeAddInput(lSet, "VERTEX", (pBase + cDaeVerticesSuffix).BufferConst(), 0, -1);
    // The order of this list must match the order in which offsets are given out, because the
    // index loop writes one value per entry in list order.
    std::vector<CornerElement> lCornerElements;
    int lOffset = 0;
    for (int n = 0; n < pMesh->GetLayerCount(); ++n) {
        const KPqxLayer *lLayer = pMesh->GetLayer(n);
        if (const KPqxLayerElement *e = lLayer->GetNormals(); e && !MapsByControlPoint(e)) {
            DaeAddInput(lSet, "NORMAL", LayerSourceId(pBase, cDaeNormalSuffix, n).BufferConst(), ++lOffset, -1);
            lCornerElements.push_back({e, "layer element type not supported for normals: "});
        }
        if (const KPqxLayerElement *e = lLayer->GetUVs(); e && !MapsByControlPoint(e)) {
            DaeAddInput(lSet, "TEXCOORD", LayerSourceId(pBase, cDaeUVSuffix, n).BufferConst(), ++lOffset, n);
            lCornerElements.push_back({e, "layer element type not supported for UVs: "});
        }
        if (const KPqxLayerElement *e = lLayer->GetVertexColors(); e && !MapsByControlPoint(e)) {
            DaeAddInput(lSet, "COLOR", LayerSourceId(pBase, cDaeColorSuffix, n).BufferConst(), ++lOffset, n);
            lCornerElements.push_back({e, "layer element type not supported for vertex colors: "});
        }
    }

    // The running corner number of each polygon's first corner, over all polygons of the mesh.
    const int lPolygonTotal = pMesh->GetPolygonCount();
    // Layer elements number their corners across the whole mesh, so the sums cover polygons
    // outside this set too. Sizes 3, 4 and 3 give 0, 3, 7, 10, and corner 2 of polygon 1 is
    // running corner 5. The extra last entry is the total number of corners.
    std::vector<int> lFirstCorner(size_t(lPolygonTotal) + 1, 0);
    for (int p = 0; p < lPolygonTotal; ++p)
        lFirstCorner[size_t(p) + 1] = lFirstCorner[size_t(p)] + pMesh->GetPolygonSize(p);

    // Both texts are sized once: the mesh's corner and point counts bound every index they hold.
    size_t lCorners = 0;
    // The max with zero keeps a negative polygon size from turning into a huge value when it is
    // converted to size_t.
    for (int i = 0; i < lCount; ++i)
        lCorners += size_t(std::max(0, pMesh->GetPolygonSize(pPolygons ? pPolygons[i] : i)));
    DaeTextBuffer lCounts(IndexTextRoom(size_t(lCount), 10));
    DaeTextBuffer lIndices(IndexTextRoom(lCorners * (lCornerElements.size() + 1),
                                         std::max<long long>(pMesh->GetControlPointsCount(), lFirstCorner.back())));
    std::vector<bool> lWarned(lCornerElements.size(), false);
    // A text buffer that has become invalid ends the loop, since further indices would be lost
    // anyway.
    for (int i = 0; i < lCount && lIndices.IsValid(); ++i) {
        const int p = pPolygons ? pPolygons[i] : i;
        const int lSize = pMesh->GetPolygonSize(p);
        AppendSize(lCounts, lSize);
        for (int v = 0; v < lSize; ++v) {
            const int k = lFirstCorner[size_t(p)] + v;
            AppendIndex(lIndices, pMesh->GetPolygonVertex(p, v));
            for (size_t e = 0; e < lCornerElements.size(); ++e) {
                int lIndex = LayerElementIndex(*lCornerElements[e].mElement, p, k);
                if (lIndex < 0) {
                    // One warning per element and call, however many corners are affected; a large
                    // mesh would otherwise repeat it for each corner.
                    if (!lWarned[e])
                        AddWarning(KString(lCornerElements[e].mWarning) +
                                   KString(lCornerElements[e].mElement->GetMappingMode()));
                    lWarned[e] = true;
                    // An index must still be written. The reader splits the list by the number of
                    // offsets, so leaving one out would shift all indices that follow.
                    lIndex = 0;
                }
                AppendIndex(lIndices, lIndex);
            }
        }
    }
    // Evaluated before the p element is added, because the schema wants vcount ahead of p.
    // Triangles have a fixed size of three, so with mTriangulate the short circuit leaves the
    // vcount element out altogether.
    const bool lCountsWritten = mTriangulate || lCounts.MoveIntoElement(DaeAddElement(lSet, "vcount"));
    if (!lIndices.MoveIntoElement(DaeAddElement(lSet, "p")) || !lCountsWritten)
        AddError(KString("Could not write the polygons of ") + pBase);
    return lSet;
}

void KPqxWriterCollada::QueueTargetGeometry(const KString &pId, KPqxMesh *pMesh)
{
    mPendingTargets.Add(pId.BufferConst(), pMesh);
}

bool KPqxWriterCollada::WriteMorphTargetGeometries()
{
    if (mPendingTargets.GetCount() == 0)
        return true;
    // Reads the library without creating it. Targets are queued while base meshes are written, so
    // the geometry library must already exist by the time this runs, and its absence is reported
    // as an error.
    xmlNode *lLibrary = mLibraries[eGeometries];
    if (!lLibrary) {
        AddError("Could not find geometry library");
        return false;
    }
    for (int i = 0; i < mPendingTargets.GetCount(); ++i) {
        const KString lId(mPendingTargets.GetStringAt(i));
        // The same target can be queued more than once or already be in the library. Skipping
        // known ids keeps each id unique in the document.
        if (DaeFindChildByAttribute(lLibrary, "id", lId.BufferConst(), nullptr))
            continue;
        if (xmlNode *lGeometry = WriteTargetGeometry(static_cast<KPqxMesh *>(mPendingTargets.GetReferenceAt(i)), lId))
            xmlAddChild(lLibrary, lGeometry);
    }
    return true;
}

xmlNode *KPqxWriterCollada::WriteTargetGeometry(KPqxMesh *pMesh, const KString &pId)
{
    if (!pMesh)
        return nullptr;
    // The sources need the bare name, so the geometry suffix is cut off the id; an id without the
    // suffix is used whole. This way the target's ids follow the same pattern as those of a mesh
    // written for a node.
    const size_t lCut = pId.Find(cDaeGeometrySuffix);
    const KString lBase = lCut != std::string::npos ? pId.Left(lCut) : pId;
    xmlNode *lGeometry = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("geometry"));
    if (!lGeometry)
        return nullptr;
    DaeSetAttribute(lGeometry, "id", pId.BufferConst());
    DaeSetAttribute(lGeometry, "name", (lBase + cDaeMeshNameSuffix).BufferConst());
    xmlNode *lMesh = DaeAddElement(lGeometry, "mesh");
    if (!WriteMeshSources(lMesh, pMesh, lBase)) {
        xmlFreeNode(lGeometry);
        return nullptr;
    }
    // A target has no material binding, so all its polygons go into one set with no symbol.
    WritePolygons(lMesh, pMesh, KString(), lBase, true);
    return lGeometry;
}

} // namespace pqxsdk_2012_0
