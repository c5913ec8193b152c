// The geometry the writer fuzz target builds from its input: a mesh with polygons and layer
// elements of any kind, mapping, reference, count and index (also outside every array), a NURBS
// that may ask for its grid to be flipped, and a target shape on the mesh. Bytes past the end of
// the input read as 0.
#pragma once

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

using namespace pqxsdk_2012_0;

// Turns a flat byte string into a scene, one decision per byte: a cursor hands out the bytes in
// order, and the builder reduces each with a modulo to a count, a mode or a coordinate. The mesh
// comes first, then its layer elements, the NURBS and last the optional shape, all drawing on the
// same cursor. The order of reads is therefore the input format, and the seed writer lays out its
// bytes to match; adding or moving a read shifts the meaning of everything after it. An empty
// input still gives a mesh and a NURBS, both without points.
class PqxGeometryBytes
{
public:
    PqxGeometryBytes(const uint8_t *pData, size_t pSize)
        : mData(pData)
        , mSize(pSize)
    {
    }
    int Next() { return mAt < mSize ? mData[mAt++] : 0; }
    /// A small signed value: -2 to 253.
    int Index() { return Next() - 2; }

private:
    // Borrowed, not copied: the input buffer has to outlive this object.
    const uint8_t *mData;
    size_t mSize;
    size_t mAt = 0;
};

inline KPqxNode *PqxGeometryPlace(KPqxScene &pScene, KPqxNodeAttribute *pAttribute, const char *pName)
{
    KPqxNode *lNode = KPqxNode::Create(&pScene, pName);
    lNode->SetNodeAttribute(pAttribute);
    pScene.GetRootNode()->AddChild(lNode);
    return lNode;
}

// The casts below are unchecked, so pType and pIsUV must be the values the element was created
// with; otherwise values of the wrong type would go into its direct array.
inline void PqxGeometryFillElement(KPqxLayerElement &pElement, int pType, bool pIsUV, int pCount, PqxGeometryBytes &pIn,
                                   KPqxTexture *pTexture)
{
    using E = KPqxLayerElement;
    for (int i = 0; i < pCount; ++i) {
        // Quarter steps from -0.5 to 63.25: byte 10 gives 2.0. Bytes 0 to 2 give no positive
        // value, so they select the null texture or false below. The byte is consumed even for
        // types that store nothing.
        const double v = pIn.Index() / 4.0;
        KPqxLayerElementArray &lDirect = pElement.GetDirectArray();
        if (KPqxLayer::IsTextureType(pType)) {
            if (pIsUV)
                static_cast<KPqxLayerElementArrayTemplate<KPqxVector2> &>(lDirect).Add(KPqxVector2(v, -v));
            else
                static_cast<KPqxLayerElementArrayTemplate<KPqxTexture *> &>(lDirect).Add(v > 0 ? pTexture : nullptr);
            continue;
        }
        switch (pType) {
        case E::eNORMAL:
        case E::eBINORMAL:
        case E::eTANGENT:
            static_cast<KPqxLayerElementArrayTemplate<KPqxVector4> &>(lDirect).Add(KPqxVector4(v, 1.0, -v));
            break;
        case E::eVERTEX_COLOR:
            static_cast<KPqxLayerElementArrayTemplate<KPqxColor> &>(lDirect).Add(KPqxColor(v, 0.5, 0.25, 1.0));
            break;
        case E::ePOLYGON_GROUP:
        case E::eSMOOTHING: static_cast<KPqxLayerElementArrayTemplate<int> &>(lDirect).Add(int(v)); break;
        case E::eVERTEX_CREASE:
        case E::eEDGE_CREASE: static_cast<KPqxLayerElementArrayTemplate<double> &>(lDirect).Add(v); break;
        case E::eHOLE:
        case E::eVISIBILITY: static_cast<KPqxLayerElementArrayTemplate<bool> &>(lDirect).Add(v > 0); break;
        default: break;
        }
    }
}

/// Builds the input's geometry into the scene.
inline void PqxGeometryBuild(KPqxScene &pScene, PqxGeometryBytes &pIn)
{
    using E = KPqxLayerElement;
    KPqxMesh *lMesh = KPqxMesh::Create(&pScene, "mesh");
    PqxGeometryPlace(pScene, lMesh, "meshNode");
    const int lPoints = pIn.Next() % 17;
    lMesh->InitControlPoints(lPoints);
    for (int i = 0; i < lPoints; ++i)
        lMesh->SetControlPointAt(KPqxVector4(pIn.Index(), pIn.Index(), pIn.Index()), i);
    const int lPolygons = pIn.Next() % 9;
    for (int p = 0; p < lPolygons; ++p) {
        lMesh->BeginPolygon();
        const int lSize = 3 + pIn.Next() % 3;
        for (int v = 0; v < lSize; ++v)
            lMesh->AddPolygon(pIn.Index() % 24);
        lMesh->EndPolygon();
    }
    KPqxTexture *lTexture = KPqxTexture::Create(&pScene, "texture");
    const int lElements = pIn.Next() % 7;
    for (int e = 0; e < lElements; ++e) {
        const int lType = 1 + pIn.Next() % 30;
        const bool lIsUV = (pIn.Next() & 1) != 0;
        // A skipped element has used up only its type and flag bytes; the next element starts
        // right after them.
        if (lType == E::eUV || lType == E::eUSER_DATA)
            continue;
        const int lLayer = pIn.Next() % 3;
        // Layers are created up to the chosen one: layer 2 on a new mesh makes three.
        while (lMesh->GetLayerCount() <= lLayer)
            lMesh->CreateLayer();
        KPqxLayerElement *lElement = lMesh->GetLayer(lLayer)->CreateLayerElementOfType(lType, lIsUV);
        if (!lElement)
            continue;
        lElement->SetMappingMode(pIn.Next() % 8);
        lElement->SetReferenceMode(pIn.Next() % 4);
        PqxGeometryFillElement(*lElement, lType, lIsUV, pIn.Next() % 9, pIn, lTexture);
        const int lIndices = pIn.Next() % 9;
        // Indices stay unreduced, from -2 to 253, against at most 8 direct values.
        for (int i = 0; i < lIndices; ++i)
            lElement->GetIndexArray().Add(pIn.Index());
    }
    lMesh->SetSmoothness(pIn.Next() % 3);

    KPqxNurb *lNurb = KPqxNurb::Create(&pScene, "nurb");
    PqxGeometryPlace(pScene, lNurb, "nurbNode");
    // Bit 1 flips UV, 2 flips links, 4 adds the shape, and 8 gives it the mesh's point count.
    const int lFlags = pIn.Next();
    lNurb->SetOrder(1 + pIn.Next() % 4, 1 + pIn.Next() % 4);
    // Counts of 0 to 4 are drawn independently of the order, so a grid can have fewer points than
    // its order.
    const int lUCount = pIn.Next() % 5, lVCount = pIn.Next() % 5;
    lNurb->InitControlPoints(lUCount, KPqxNurb::EForm(pIn.Next() % 3), lVCount, KPqxNurb::EForm(pIn.Next() % 3));
    // The bound is the count the NURBS itself reports, so the writes follow what the
    // initialisation really set up.
    for (int i = 0; i < lNurb->GetControlPointsCount(); ++i)
        lNurb->SetControlPointAt(KPqxVector4(i, pIn.Index(), 0.0, 1.0), i);
    lNurb->SetApplyFlipUV((lFlags & 1) != 0);
    lNurb->SetApplyFlipLinks((lFlags & 2) != 0);

    if (lFlags & 4) {
        KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(&pScene, "blend");
        lMesh->AddDeformer(lBlendShape);
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(&pScene, "channel");
        lBlendShape->AddBlendShapeChannel(lChannel);
        KPqxShape *lShape = KPqxShape::Create(&pScene, "shape");
        // With bit 8 set no count byte is read, so the coordinates start one byte earlier. Flags 6
        // and a count byte of 3 give a three-point shape whatever the mesh holds.
        const int lShapePoints = (lFlags & 8) ? lPoints : pIn.Next() % 17;
        lShape->InitControlPoints(lShapePoints);
        for (int i = 0; i < lShapePoints; ++i)
            lShape->SetControlPointAt(KPqxVector4(pIn.Index(), 0.0, 0.0), i);
        lChannel->AddTargetShape(lShape);
    }
}

} // namespace fuzz
