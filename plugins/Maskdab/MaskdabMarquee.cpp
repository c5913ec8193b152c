// The selection brush's lasso and box: faces or meshes that lie wholly inside the marquee,
// one undoable step per geometry of the scene.
#include "Maskdab.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "ViewPort.h"

#include <algorithm>

namespace kalvex {

namespace {

/// The mirror mode that mirrors through the mesh's own symmetry, face by face.
constexpr int s_iTangentMirrorMode = 7;

/// Clears the flag on every way out of the pass.
class ProcessingFlag
{
public:
    explicit ProcessingFlag(bool &bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    ~ProcessingFlag() { m_bFlag = false; }
    ProcessingFlag(const ProcessingFlag &) = delete;
    ProcessingFlag &operator=(const ProcessingFlag &) = delete;

private:
    bool &m_bFlag;
};

} // namespace

void Maskdab::ProcessMarquee()
{
    {
        const ProcessingFlag cProcessing(m_bProcessing);
        const Scene *pScene = Kernel()->Scene();
        const unsigned iGeometries = pScene ? pScene->GeometryCount() : 0;
        const Modifier eModifier = Modifier(m_bInverted.Value() ? s_iInverseModifier : 0);
        for (unsigned g = 0; g < iGeometries; ++g)
        {
            const Geometry *pGeometry = pScene->Geometry(g);
            Mesh *pMesh = pGeometry ? pGeometry->ActiveLevel() : nullptr;
            if (!pMesh)
                continue;
            BeginStroke(pMesh, eModifier, ttDefault);
            SelectInsideMarquee(pMesh);
            m_iPatchCount = 1;
            EndStroke();
        }
    }
    if (ViewPort *pView = Kernel()->ViewPort())
        pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
}

void Maskdab::SelectInsideMarquee(Mesh *pMesh)
{
    const Geometry *pGeometry = pMesh->Geometry();
    const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    const unsigned iVertices = pMesh->VertexCount();
    const unsigned iFaces = pMesh->FaceCount();
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    auto fCorner = [&](unsigned f, unsigned k) { return bQuads ? pMesh->QuadIndex(f, k) : pMesh->TriangleIndex(f, k); };
    // Inside the marquee means a distance of 0, through the mirror setting too.
    auto fInside = [&](unsigned v, unsigned f) {
        if (v >= iVertices)
            return false;
        const Vector &cLocal = pMesh->VertexPosition(v);
        const Vector cWorld = pPlacement ? pPlacement->TransformToWorld(cLocal, 1.0f) : cLocal;
        const SurfacePoint cPoint(pMesh, v, f);
        return !(MarqueeDistance(cWorld, &cPoint) > 0.0f);
    };

    if (SelectionTypeValue() == stFaces)
    {
        // A corner is shared by several faces: each vertex is measured once. Only the tangent
        // mirror measures a point through the face it is asked with, so there every corner of
        // every face is measured.
        constexpr unsigned char iUnknown = 2;
        const bool bPerFace = MirrorConfig().MirrorMode() == s_iTangentMirrorMode;
        Store<unsigned char> aMeasured("unknown");
        if (!bPerFace)
        {
            if (!aMeasured.SetItemCountForOverwrite(iVertices))
                Error::ThrowBadAlloc();
            std::fill(aMeasured.begin(), aMeasured.end(), iUnknown);
        }
        auto fCornerInside = [&](unsigned v, unsigned f) {
            if (bPerFace || v >= iVertices)
                return fInside(v, f);
            unsigned char &iState = aMeasured[v];
            if (iState == iUnknown)
                iState = fInside(v, f) ? 1 : 0;
            return iState == 1;
        };
        for (unsigned f = 0; f < iFaces; ++f)
        {
            if (!bQuads && pMesh->IsFakeTriangle(f))
                continue;
            bool bInside = true;
            for (unsigned k = 0; k < iCorners && bInside; ++k)
                bInside = fCornerInside(fCorner(f, k), f);
            // The polygon's further corners: the third corner of each fake triangle after it.
            for (unsigned t = f + 1; !bQuads && bInside && pMesh->IsFakeTriangle(t); ++t)
                bInside = fCornerInside(fCorner(t, 2), f);
            if (bInside)
                Operator(pMesh, f);
        }
        return;
    }

    // Objects: the mesh is taken when every vertex that a face uses lies inside.
    constexpr unsigned iNoFace = ~0u;
    Store<unsigned> aFaceOf("unknown");
    if (!aFaceOf.SetItemCountForOverwrite(iVertices))
        Error::ThrowBadAlloc();
    std::fill(aFaceOf.begin(), aFaceOf.end(), iNoFace);
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < iCorners; ++k)
            if (const unsigned v = fCorner(f, k); v < iVertices)
                aFaceOf[v] = f;
    unsigned iLast = iNoFace;
    for (unsigned v = 0; v < iVertices; ++v)
    {
        if (aFaceOf[v] == iNoFace)
            continue;
        if (!fInside(v, aFaceOf[v]))
            return;
        iLast = v;
    }
    if (iLast == iNoFace)
        return;
    const SurfacePoint cPoint(pMesh, iLast, aFaceOf[iLast]);
    AxisAlignedBoundingBox cBox;
    AddPatch(&cPoint, Vector(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, cBox);
}

} // namespace kalvex
