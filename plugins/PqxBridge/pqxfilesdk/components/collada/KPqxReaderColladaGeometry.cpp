// The COLLADA reader's geometries: the lookup that reads each geometry once and scales it from
// a unit of its own, the mesh or line made of a "mesh" element, and the per-point data of its
// "vertices" element.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeIndexList.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeSource.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementArray.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNurbsCurve.h"

#include <algorithm>
#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

// The vertex offset (-1 without a VERTEX input) and the highest offset of a line primitive.
struct DaeLineOffsets
{
    // Stays -1 until a VERTEX input is met, which DaeForEachLinePoint takes as "no points to
    // visit".
    int64_t mVertex = -1;
    // One less than the number of integers per point in "p": inputs at offsets 0 and 1 give 1, so
    // two integers belong to each point.
    int64_t mHighest = 0;
};

DaeLineOffsets DaeReadLineOffsets(const xmlNode *pPrimitive)
{
    DaeLineOffsets lOffsets;
    for (xmlNode *lInput = DaeFindChild(pPrimitive, "input"); lInput; lInput = DaeFindChild(pPrimitive, "input", lInput)) {
        // Starts at 0 for each input, so the offset of the input before is not carried over.
        int lOffset = 0;
        DaeGetIntAttribute(lInput, "offset", lOffset);
        if (DaeAttributeEquals(lInput, "semantic", "VERTEX"))
            lOffsets.mVertex = lOffset;
        // Inputs of all semantics count here, as those that are not read still take up a place in
        // "p".
        lOffsets.mHighest = std::max<int64_t>(lOffsets.mHighest, lOffset);
    }
    return lOffsets;
}

// Calls the visitor with each integer of the "p" element at the vertex offset, in order.
template <typename Visit>
void DaeForEachLinePoint(const xmlNode *pIndices, const DaeLineOffsets &pOffsets, Visit &&pVisit)
{
    if (pOffsets.mVertex < 0)
        return;
    DaeIndexList lList(pIndices);
    int64_t lPosition = 0;
    for (int lIndex = 0; lList.Next(lIndex);) {
        // With the vertex offset 0 and the highest offset 1, the list "5 0 6 1" visits 5 and 6;
        // the 0 and 1 at the second position are stepped over.
        if (lPosition == pOffsets.mVertex)
            pVisit(lIndex);
        if (++lPosition > pOffsets.mHighest)
            lPosition = 0;
    }
}

// Closes the current strip at the index added last. It must therefore run after the strip's last
// point and before the first point of the next.
void DaeEndStrip(KPqxLine *pLine)
{
    pLine->AddEndPoint(pLine->GetIndexArraySize() - 1);
}

// Fills the element's direct array from the source with the fill of its kind, which maps by
// polygon vertex, and maps it by control point, direct, as data of "vertices" is.
template <typename Fill>
void DaeFillByControlPoint(KPqxLayerElement *pElement, const xmlNode *pSource, int pComponents, Fill pFill)
{
    // The fill has to come first, because it sets a mapping of its own that the two calls after it
    // replace.
    pFill(pElement, pSource, pComponents);
    pElement->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    pElement->SetReferenceMode(KPqxLayerElement::eDIRECT);
}

// Creates a layer only when there is none, so normals, colours and UVs of one geometry all land in
// the same layer 0.
KPqxLayer *DaeLayer0(KPqxGeometry *pGeometry)
{
    if (pGeometry->GetLayerCount() == 0)
        pGeometry->CreateLayer();
    return pGeometry->GetLayer(0);
}

} // namespace

// Gives null for an unknown id or one of another element. Otherwise the geometry is read on the
// first request and the stored object returned later, so all users of an id share one geometry and
// its points are scaled a single time. GetController and ReadMorph come through here for their
// base geometry.
KPqxNodeAttribute *KPqxReaderCollada::GetGeometry(const KString &pId, const SymbolList &pSymbols)
{
    const auto lEntry = mIdIndex.find(pId);
    if (lEntry == mIdIndex.end() || !DaeIsElement(lEntry->second.mElement, "geometry"))
        return nullptr;
    if (lEntry->second.mObject)
        return KPqxCast<KPqxGeometry>(lEntry->second.mObject);

    KPqxGeometry *lGeometry = nullptr;
    // The factor is only collected in the loop and applied after it, so "asset" may stand before
    // or after "mesh".
    double lScale = 1.0;
    for (xmlNode *lChild = lEntry->second.mElement->children; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE || !lChild->name)
            continue;
        if (DaeIsElement(lChild, "mesh")) {
            lGeometry = ReadGeometry(lChild, pSymbols);
        } else if (DaeIsElement(lChild, "asset")) {
            if (const xmlNode *lUnitElement = DaeFindChild(lChild, "unit")) {
                KPqxSystemUnit lUnit;
                ReadUnit(lUnitElement, lUnit);
                lScale = lUnit.GetConversionFactorTo(mScene->GetGlobalSettings()->GetSystemUnit());
            }
        } else {
            ReportWarning(KString("Unrecognized <geometry> element: ") + reinterpret_cast<const char *>(lChild->name));
        }
    }
    // Scales x, y and z and leaves the fourth component alone. With a factor of 100 the point (1,
    // 2, 0.5) becomes (100, 200, 50).
    if (lGeometry && lScale != 1.0) {
        KPqxVector4 *lPoints = lGeometry->GetControlPoints();
        for (int i = 0; lPoints && i < lGeometry->GetControlPointsCount(); ++i)
            for (int c = 0; c < 3; ++c)
                lPoints[i][c] *= lScale;
    }
    // Also a failure is stored: the next instance then reads the geometry again.
    lEntry->second.mObject = lGeometry;
    return lGeometry;
}

// The first kind of primitive present decides what is made: "lines", then "linestrips", and a
// polygon mesh when there is neither. Name and id come from the parent element, so pMesh must
// still hang in its "geometry".
KPqxGeometry *KPqxReaderCollada::ReadGeometry(xmlNode *pMesh, const SymbolList &pSymbols)
{
    const xmlNode *lGeometryElement = pMesh->parent;
    const KString lName = DaeGetAttribute(lGeometryElement, "name");
    const KString lId = DaeGetAttribute(lGeometryElement, "id");
    xmlNode *lVertices = DaeFindChild(pMesh, "vertices");
    // A line of the geometry's name with the points of "vertices".
    const auto NewLine = [&]() {
        KPqxLine *lLine = KPqxLine::Create(mScene, "");
        if (lLine) {
            DaeSetObjectNameAndId(lLine, lName, lId);
            ReadVertices(lVertices, lLine);
        }
        return lLine;
    };

    // All "lines" elements of the mesh go into one line object, as strips one after another.
    if (DaeFindChild(pMesh, "lines")) {
        KPqxLine *lLine = NewLine();
        if (!lLine)
            return nullptr;
        for (xmlNode *lLines = DaeFindChild(pMesh, "lines"); lLines; lLines = DaeFindChild(pMesh, "lines", lLines)) {
            const DaeLineOffsets lOffsets = DaeReadLineOffsets(lLines);
            for (xmlNode *lIndices = DaeFindChild(lLines, "p"); lIndices; lIndices = DaeFindChild(lLines, "p", lIndices)) {
                // Segments continue a strip while each starts where the one before ended.
                int64_t lPoint = 0;
                // This state is new for each "p", so a strip does not run on from one "p" into the
                // next.
                bool lHasLast = false;
                int lLast = 0;
                DaeForEachLinePoint(lIndices, lOffsets, [&](int pIndex) {
                    // Even positions start a segment, odd ones end it. The indices 0 1 1 2 5 6 are
                    // stored as 0 1 2 5 6: the second 1 repeats the last point and is dropped,
                    // while 5 differs from 2, so a strip is ended at position 2 first. The counter
                    // also moves on for a dropped point, which keeps starts and ends apart.
                    if (lPoint++ % 2 == 0) {
                        if (lHasLast && pIndex == lLast)
                            return;
                        DaeEndStrip(lLine);
                    }
                    // The last point changes only when the line took the index, so the next start
                    // is compared with a point that is really in the strip.
                    if (lLine->AddPointIndex(pIndex)) {
                        lHasLast = true;
                        lLast = pIndex;
                    }
                });
            }
        }
        // Inside the loops a strip is closed by the start of the next one; the last strip has no
        // next one and is closed here.
        DaeEndStrip(lLine);
        return lLine;
    }
    if (DaeFindChild(pMesh, "linestrips")) {
        KPqxLine *lLine = NewLine();
        if (!lLine)
            return nullptr;
        for (xmlNode *lStrips = DaeFindChild(pMesh, "linestrips"); lStrips;
             lStrips = DaeFindChild(pMesh, "linestrips", lStrips)) {
            const DaeLineOffsets lOffsets = DaeReadLineOffsets(lStrips);
            for (xmlNode *lIndices = DaeFindChild(lStrips, "p"); lIndices; lIndices = DaeFindChild(lStrips, "p", lIndices)) {
                DaeForEachLinePoint(lIndices, lOffsets, [&](int pIndex) { lLine->AddPointIndex(pIndex); });
                // Each "p" is one whole strip, so it is closed without comparing any points.
                DaeEndStrip(lLine);
            }
        }
        return lLine;
    }

    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "");
    if (!lMesh)
        return nullptr;
    DaeSetObjectNameAndId(lMesh, lName, lId);
    DaeLayer0(lMesh);
    ReadVertices(lVertices, lMesh);
    // The points and per-point data are read before the polygons. If the polygons fail, null is
    // returned and GetGeometry treats the geometry as unread.
    return ReadPolygons(pMesh, lMesh, pSymbols) ? lMesh : nullptr;
}

// Sorts the inputs of "vertices" by semantic into control points or layer 0. The result is true in
// every case; a semantic not handled is reported and the other inputs are still read.
bool KPqxReaderCollada::ReadVertices(xmlNode *pVertices, KPqxGeometry *pGeometry)
{
    for (xmlNode *lInput = DaeFindChild(pVertices, "input"); lInput; lInput = DaeFindChild(pVertices, "input", lInput)) {
        const KString lSemantic = DaeGetAttribute(lInput, "semantic");
        const xmlNode *lSource = DaeFindInputSource(pVertices, lSemantic.BufferConst(), mSourceIndex);
        if (lSemantic == "POSITION") {
            const DaeSource<double> lPositions(lSource);
            pGeometry->InitControlPoints(lPositions.GetCount());
            // The buffer is filled as a flat run of doubles, four per control point. The length is
            // worked out in 64 bits and capped: 600,000,000 points would need 2,400,000,000
            // values, more than an int holds, and are cut to 2,147,483,647.
            const int64_t lPoints = pGeometry->GetControlPointsCount();
            if (KPqxVector4 *lBuffer = pGeometry->GetControlPoints())
                lPositions.ReadValues(&lBuffer[0][0], int(std::min<int64_t>(lPoints * 4, INT32_MAX)), 0,
                                      lPositions.GetStride(), lPositions.GetStride(), 0, 3, 4, 1.0);
        } else if (lSemantic == "NORMAL") {
            const DaeSource<double> lNormals(lSource);
            // The normals are set up on the geometry first; the element is then fetched from layer
            // 0 to be filled, and skipped if there is none.
            pGeometry->InitNormals(lNormals.GetCount());
            KPqxLayer *lLayer = DaeLayer0(pGeometry);
            if (KPqxLayerElement *lElement = lLayer ? lLayer->GetNormals() : nullptr)
                DaeFillByControlPoint(lElement, lSource, 3, DaeFillVectorElement);
        } else if (lSemantic == "COLOR") {
            KPqxLayer *lLayer = DaeLayer0(pGeometry);
            if (!lLayer)
                continue;
            KPqxLayerElementVertexColor *lColors = lLayer->GetVertexColors();
            // An element already on the layer is filled again rather than replaced.
            if (!lColors) {
                lColors = KPqxLayerElementVertexColor::Create(pGeometry, "");
                lLayer->SetVertexColors(lColors);
            }
            if (!lColors)
                continue;
            DaeFillByControlPoint(lColors, lSource, 3, DaeFillColorElement);
        } else if (lSemantic == "TEXCOORD") {
            KPqxLayer *lLayer = DaeLayer0(pGeometry);
            if (!lLayer)
                continue;
            // Per-point texture coordinates go to the diffuse texture slot, with two components
            // per point.
            KPqxLayerElementUV *lUVs = lLayer->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES);
            if (!lUVs) {
                lUVs = KPqxLayerElementUV::Create(pGeometry, "");
                lLayer->SetUVs(lUVs, KPqxLayerElement::eDIFFUSE_TEXTURES);
            }
            if (!lUVs)
                continue;
            DaeFillByControlPoint(lUVs, lSource, 2, DaeFillUVElement);
        } else {
            ReportError(lSemantic + " not supported in vertices element");
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
