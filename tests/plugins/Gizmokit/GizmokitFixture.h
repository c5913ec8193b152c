#pragma once
// The move, rotate and scale tools on a real scene: the controller, one 3D view of 320 × 240
// and a small square seen by the perspective camera from 10 units away, so the handles are
// 0.5 units long. The plug-in is linked; its tools are registered once per program.

#include "interaction/FunctionBlockFixture.h"

#include "BrushConfiguration.h"
#include "ManipulatorDrawing.h"
#include "render/SceneViewPresence.h"
#include "Gizmokit/Gizmokit.h"
#include "Gizmokit/TransformationManipulator.h"
#include "brush/Brush.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"

#include <QtCore/QPointF>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kalvex::test {

constexpr float s_fGizmoPi = 3.14159265f;

inline float AngleBetween(const Vector &a, const Vector &b)
{
    return std::acos(std::clamp(a.Normalized() | b.Normalized(), -1.0f, 1.0f));
}

inline bool IsFiniteVector(const Vector &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class GizmokitFixture : public FunctionBlockFixture
{
protected:
    GizmokitFixture()
    {
        static const bool s_bTools = (Gizmokit::RegisterTools(), true);
        (void)s_bTools;
        if (!m_bDisplay)
            return;
        Camera().SetPosition(Vector(0.0f, 0.0f, 10.0f));
        Camera().SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
        m_pGeometry = m_pView->AddSquare(1, 0.02f);
        m_pPlacement = m_pGeometry->TransformationImpl();
        Kernel()->Scene()->SetActiveGeometry(m_pGeometry);
        Repaint(); // the camera takes its new view
    }

    QImage Repaint()
    {
        Camera().RequestRedraw();
        return m_pView->Paint();
    }
    /// The position at the nearest whole pixel of the view, where a mouse can be: the pick
    /// (which reads the view's cursor in pixels) and the drag then see the same point.
    static QPointF Snap(QPointF p)
    {
        const QSize cView = detail::SceneViewWidgetSize();
        return QPointF(std::round(p.x() * cView.width()) / cView.width(), std::round(p.y() * cView.height()) / cView.height());
    }
    /// The normalised view position (x right, y down, 0 to 1) of a world point, at a pixel.
    QPointF At(const Vector &cWorld)
    {
        const Vector c = Camera().Project(cWorld);
        return Snap(QPointF(0.5 * (c.x + 1.0), 0.5 * (1.0 - c.y)));
    }
    /// Where the cursor ray at the view position meets the plane n · p = d.
    Vector OnPlane(QPointF p, const Vector &n, float d)
    {
        Vector cHit;
        EXPECT_TRUE(IntersectLinePlane(Camera().Position(),
                                       Camera().UnProject(Vector(float(2.0 * p.x() - 1.0), float(1.0 - 2.0 * p.y()), 1.0f)), n,
                                       d, cHit));
        return cHit;
    }
    /// The cursor goes to the point; the manipulator picks there.
    void PickAt(TransformationManipulator &cManipulator, QPointF cAt)
    {
        I().SetNormalizedCursor(float(cAt.x()), float(cAt.y()));
        cManipulator.Pick();
    }
    /// One drag step from the last cursor position to the point.
    void DragTo(TransformationManipulator &cManipulator, QPointF cAt)
    {
        const QPointF cFrom(I().CursorX(), I().CursorY());
        I().SetNormalizedCursor(float(cAt.x()), float(cAt.y()));
        cManipulator.Drag(float(cAt.x()), float(cAt.y()), float(cAt.x() - cFrom.x()), float(cAt.y() - cFrom.y()));
    }
    std::unique_ptr<TransformationManipulator> Make(int iMode)
    {
        return std::make_unique<TransformationManipulator>(m_pPlacement, iMode, 0.0f, TransformationManipulator::hNone);
    }
    /// The tool entry of one of the three configurations, as the trays create them.
    ::Brush &Entry(const char *pName)
    {
        for (auto &pEntry : m_aEntries)
            if (pEntry->StringID() == QLatin1String(pName))
                return *pEntry;
        m_aEntries.push_back(std::make_unique<::Brush>(QString::fromLatin1(pName), QString::fromLatin1(pName),
                                                       ::Brush::s_iClassBrushType));
        m_aEntries.back()->m_pBrushClass = Gizmokit::StaticClass();
        m_aEntries.back()->m_sConfigurationName = QString::fromLatin1(pName);
        return *m_aEntries.back();
    }
    /// Chooses the tool as the trays do; the tool's brush.
    Gizmokit *Choose(const char *pName)
    {
        I().SelectBrush(&Entry(pName), false);
        return dynamic_cast<Gizmokit *>(Kernel()->m_pActiveBrush.Value());
    }
    /// A stroke with the active tool from one view position to another in a few moves, as the
    /// framework drives it: the pick at the press, the stroke's begin, a first move at the
    /// press, the moves, the end.
    void Stroke(Gizmokit &cTool, QPointF cFrom, QPointF cTo, int iSteps = 4)
    {
        I().SetNormalizedCursor(float(cFrom.x()), float(cFrom.y()));
        cTool.CustomPicker();
        cTool.BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
        AxisAlignedBoundingBox cBox;
        for (int i = 0; i <= iSteps; ++i)
        {
            const QPointF p = cFrom + (cTo - cFrom) * (double(i) / double(iSteps));
            I().SetNormalizedCursor(float(p.x()), float(p.y()));
            cTool.MouseMove(float(p.x()), float(p.y()), 1.0f, 0.0f, cBox);
        }
        cTool.EndStroke();
    }

    ~GizmokitFixture() override
    {
        // The controller holds the tool entries and the tool's brush: it goes first.
        m_pInterface.reset();
        Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
    }

    XGeometry *m_pGeometry = nullptr;
    XTransformation *m_pPlacement = nullptr;
    std::vector<std::unique_ptr<::Brush>> m_aEntries;
};

} // namespace kalvex::test
