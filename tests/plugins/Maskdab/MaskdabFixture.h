#pragma once
// The selection brush's tests: the controller with its real undo buffers, a scene whose camera
// looks at the origin from (0, 0, 10) through a 100 × 100 view (in the plane z = 0 the view
// spans −10 to 10; world (x, y) lies at view ((x/10 + 1)/2, (1 − y/10)/2)), and one brush.

#include "Maskdab/FacesPerMesh.h"
#include "Maskdab/Maskdab.h"
#include "interaction/InterfaceFixture.h"
#include "plugins/marquee/MarqueeFixture.h"

#include "SurfacePoint.h"
#include "support/SelectedFaces.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kalvex::test {

using FaceSet = std::set<unsigned>;

inline void SelectFaces(Mesh &cMesh, const FaceSet &aFaces)
{
    for (unsigned f : aFaces)
        cMesh.SetFaceSelected(f, true, true, false);
}

/// The view position of a world point of the plane z = 0.
inline std::pair<float, float> ViewAt(float x, float y)
{
    return {(x / 10.0f + 1.0f) / 2.0f, (1.0f - y / 10.0f) / 2.0f};
}

class MaskdabFixture : public ControllerEnvironment
{
protected:
    MaskdabFixture()
    {
        Make();
        m_pBrush = std::make_unique<Maskdab>();
    }
    ~MaskdabFixture() override
    {
        m_pBrush.reset();
        m_pInterface.reset();
    }

    XGeometry *Add(const PlainMesh &cMesh, unsigned iLevels = 1) { return m_cMarquee.m_cScene.AddGeometry(cMesh, iLevels); }
    static XSubdivisionLevel *Active(const XGeometry *pGeometry) { return pGeometry->GetActiveLevel(); }

    /// One stroke: a patch of the radius at the centroid of each face, in order.
    void Stroke(Mesh *pMesh, const std::vector<unsigned> &aFaces, float fRadius, int iModifier = 0)
    {
        m_pBrush->BeginStroke(pMesh, BrushOperation::Modifier(iModifier), BrushOperation::ttDefault);
        for (unsigned f : aFaces)
        {
            const bool bQuads = pMesh->Type() == Topology::typeQuad;
            Vector cCentroid(0.0f, 0.0f, 0.0f);
            for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
                cCentroid += bQuads ? pMesh->QuadVertexPosition(f, k) : pMesh->TriangleVertexPosition(f, k);
            SurfacePoint cPoint;
            cPoint.Fill(pMesh, f, cCentroid / (bQuads ? 4.0f : 3.0f), true);
            m_pBrush->AddPatch(&cPoint, Vector(0.0f, 0.0f, 0.0f), fRadius, 1.0f, 1.0f, m_cDirty);
        }
        m_pBrush->EndStroke();
    }
    /// A click that touches no mesh.
    void Click(int iModifier = 0)
    {
        m_pBrush->BeginStroke(nullptr, BrushOperation::Modifier(iModifier), BrushOperation::ttDefault);
        m_pBrush->EndStroke();
    }
    void SetMode(enum MarqueeBrush::MarqueeMode eMode)
    {
        *dynamic_cast<AttributeEnumeration *>(m_pBrush->AttributeByID(QStringLiteral("Mode"))) = int(eMode);
    }
    /// A lasso or box drag through world points of the plane z = 0.
    void Drag(enum MarqueeBrush::MarqueeMode eMode, const std::vector<std::pair<float, float>> &aWorld)
    {
        SetMode(eMode);
        m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
        AxisAlignedBoundingBox cBox;
        for (const auto &p : aWorld)
        {
            const auto v = ViewAt(p.first, p.second);
            m_pBrush->MouseMove(v.first, v.second, 1.0f, 0.0f, cBox);
        }
        m_pBrush->EndStroke();
    }

    void ClearUndo() { I().ClearUndoHistory(); }
    void Undo() { I().UndoFrom(I().UndoBuffer()); }
    void Redo() { I().UndoFrom(I().RedoBuffer()); }
    bool NothingToUndo() { return I().UndoBuffer()->IsEmpty(); }
    GUI::Interface &I() { return *m_pInterface; }

    MarqueeFixture m_cMarquee;
    std::unique_ptr<Maskdab> m_pBrush;
    AxisAlignedBoundingBox m_cDirty;
};

} // namespace kalvex::test
