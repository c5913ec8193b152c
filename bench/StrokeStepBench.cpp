// The controller's cost of one stroke step without the brush kernel: a plug-in brush whose
// patches do nothing, two mirrored hits per step and a stamp with every jitter on (frame,
// flips, rotation, size, position with its re-pick on the camera, strength), with a view and
// camera that answer at once. Prints microseconds per step and the redraw requests per step.
#include "HeadlessStroke.h"

#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "PickerLS.h"
#include "Preferences.h"
#include "StampConfiguration.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "foundation/Interactivity.h"
#include "gui/GuiApplication.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/StrokeEnvironment.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace kalvex;

namespace {

/// A brush whose patches cost nothing.
class EmptyPatchBrush : public BrushOperation
{
    KALVEX_DECLARE_CLASS(EmptyPatchBrush)

public:
    void AddPatch(const SurfacePoint *, const Vector &, float, float, float, AxisAlignedBoundingBox &cDirty) override
    {
        cDirty.Extend(Vector(0.0f, 0.0f, 0.0f));
    }
};
ClassDesc EmptyPatchBrush::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                      QStringLiteral("EmptyPatchBrush"), QStringLiteral("Empty Patch Brush"),
                                      &EmptyPatchBrush::CreateInstances, 0, 0);

/// A view of 1000 × 800 pixels and a camera that shows world (x, y) as (x / 10, y / 10) and
/// finds the surface wherever it picks.
class InstantEnvironment : public bench::HeadlessStrokeEnvironment
{
public:
    bool ViewRectangle(QRect &outRectangle) const override
    {
        outRectangle = QRect(0, 0, 1000, 800);
        return true;
    }
    void PickInView(PickerLS &, float, float) override {}
    bool Project(const Vector &cWorld, bool, Vector &outScreen) const override
    {
        outScreen = Vector(cWorld.x / 10.0f, cWorld.y / 10.0f, 0.0f);
        return true;
    }
    Vector CameraRight() const override { return Vector(1.0f, 0.0f, 0.0f); }
    Vector CameraUp() const override { return Vector(0.0f, 1.0f, 0.0f); }
    bool CameraPick(bool bMirror, float fX, float fY, PickHit &outHit) override
    {
        outHit = m_cHit;
        outHit.m_cPosition = Vector(fX / 100.0f, fY / 100.0f, 0.0f);
        outHit.m_iPass = bMirror ? 1 : 0;
        return true;
    }
    void RedrawBox(const AxisAlignedBoundingBox &) override { ++m_iRedraws; }

    PickHit m_cHit;
    int64_t m_iRedraws = 0;
};

void BM_StrokeStepTwoMirroredHitsFullStampJitter(benchmark::State &cState)
{
    // No set-up dialog and no message box may wait for an answer during the run.
    detail::SetNonInteractive(true);
    test::GuiApplication();
    Preferences cPreferences;
    bench::SilentInterfaceWidgets cWidgets;
    GUI::InterfaceWidgets *pPreviousWidgets = GUI::Interface::SetWidgets(&cWidgets);
    InstantEnvironment cEnvironment;
    GUI::StrokeEnvironment *pPrevious = GUI::StrokeEnvironment::Install(&cEnvironment);
    std::unique_ptr<XSubdivisionLevel> pLevel = test::MakeLevel(test::Grid(8, 8));
    {
        GUI::Interface cInterface;
        ::Brush cBrush(QStringLiteral("Empty"), QStringLiteral("Empty"), ::Brush::s_iClassBrushType);
        cBrush.m_pBrushClass = EmptyPatchBrush::StaticClass();
        cInterface.SelectBrush(&cBrush, false);
        BrushOperation *pOperation = cInterface.CurrentOperation();
        pOperation->SetBrushSize(2.0f);
        pOperation->SetStrokeSmoothing(false, 0.0f);
        pOperation->SetSteadyStroke(false, 0.0f);
        StampConfiguration cStamp = pOperation->StampConfig();
        cStamp.m_bEnabled = true;
        cStamp.m_bRandomize = true;
        cStamp.m_bFlipRandomizeX = cStamp.m_bFlipRandomizeY = true;
        cStamp.m_fScaleJitter = cStamp.m_fRotateJitter = 0.5f;
        cStamp.m_fPositionXJitter = cStamp.m_fPositionYJitter = 0.5f;
        cStamp.m_fStrengthJitter = 0.5f;
        pOperation->SetStampConfig(cStamp);
        cInterface.SetMirrorMode(1);
        cInterface.OverlayStamp()->m_bImageLoaded = true;
        cInterface.OverlayStamp()->m_bInUse = true;

        PickerLS cHits;
        cHits.AddHit(pLevel.get(), 0, Vector(0.5f, 0.5f, 0.0f), Vector(0.0f, 0.0f, 1.0f), 1.0f, 0);
        cHits.m_iPass = 1;
        cHits.AddHit(pLevel.get(), 0, Vector(-0.5f, 0.5f, 0.0f), Vector(0.0f, 0.0f, 1.0f), 2.0f, 0);
        cEnvironment.m_cHit = *cHits.Hit(0);
        cInterface.ApplyPicks(cHits, true, 0);

        std::srand(1);
        const int64_t iRedrawsBefore = cEnvironment.m_iRedraws;
        for (auto _ : cState)
            cInterface.ApplyPicks(cHits, false, 0);
        cState.counters["redraws_per_step"] =
            benchmark::Counter(double(cEnvironment.m_iRedraws - iRedrawsBefore) / double(cState.iterations()));
        cInterface.EndStroke(false);
        cInterface.SelectBrush(static_cast<::Brush *>(nullptr), false);
    }
    GUI::StrokeEnvironment::Install(pPrevious);
    GUI::Interface::SetWidgets(pPreviousWidgets);
    cState.SetLabel("one step: 2 mirrored hits, stamp with every jitter");
}
BENCHMARK(BM_StrokeStepTwoMirroredHitsFullStampJitter)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace
