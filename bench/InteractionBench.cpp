// The controller's per-frame and per-move work and its undo history: the tool marks of the
// three passes against a canvas that draws nothing, one cursor-tracking step with a view that
// returns one hit, and pushing 1 KB records and taking undo and redo steps at two depths of
// the history (a step reads only its own records, so its time must not grow with depth).
#include "AttributePointer.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Operation.h"
#include "PickerLS.h"
#include "interaction/CursorEnvironment.h"
#include "interaction/CursorTracking.h"
#include "interaction/ToolOverlay.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kalvex;

namespace {

class NullCanvas : public GUI::OverlayCanvas
{
public:
    int Width() const override { return 1000; }
    int Height() const override { return 800; }
    void SetColor(float, float, float, float) override {}
    void DrawCircle(const Vector &, const Vector &, float, int iSegments, bool) override { m_iSegments += iSegments; }
    void DrawLine(const Vector &, const Vector &, bool) override { ++m_iPrimitives; }
    void DrawRectangle(float, float, float, float, bool) override { ++m_iPrimitives; }
    void DrawTriangle(const Vector &, const Vector &, const Vector &, bool) override { ++m_iPrimitives; }
    void EndOverlay(bool) override {}
    void LoadIdentityMatrices() override {}
    Vector ProjectToNormalized(const Vector &w) const override { return w; }
    Vector ProjectToPixels(const Vector &w) const override { return w; }
    Vector CameraForward() const override { return Vector(0, 0, 1); }
    Vector CameraUp() const override { return Vector(0, 1, 0); }
    int64_t m_iSegments = 0;
    int64_t m_iPrimitives = 0;
};

void BM_ToolMarksThreePasses(benchmark::State &cState)
{
    PickerLS cPicker;
    for (int iPass : {0, 1})
    {
        auto pHit = std::make_unique<PickHit>();
        pHit->m_iPass = iPass;
        pHit->m_cNormal = Vector(0, 0, 1);
        cPicker.m_aHits.push_back(std::move(pHit));
    }
    cPicker.m_bHasHits = true;
    GUI::ToolOverlayState cMarks;
    cMarks.m_bHasTool = true;
    cMarks.m_iToolKind = 1;
    cMarks.m_pPicker = &cPicker;
    cMarks.m_fBrushSize = 50.0f;
    cMarks.m_fBrushStrength = 20.0f;
    cMarks.m_bStrengthIndicator = true;
    cMarks.m_bSteadyStroke = true;
    cMarks.m_fAnchorX = 0.4f;
    cMarks.m_fAnchorY = 0.4f;
    cMarks.m_fSteadyStrokeDistance = 0.05f;
    cMarks.m_fCursorX = 0.5f;
    cMarks.m_fCursorY = 0.5f;
    NullCanvas cCanvas;
    for (auto _ : cState)
        for (int iPass : {0, 1, -1})
            GUI::DrawToolMarks(cMarks, cCanvas, iPass);
    benchmark::DoNotOptimize(cCanvas.m_iSegments);
    cState.SetLabel("one frame: passes 0, 1 and -1");
}
BENCHMARK(BM_ToolMarksThreePasses)->Unit(benchmark::kMicrosecond);

class OneHitView : public GUI::CursorEnvironment
{
public:
    bool ViewRectangle(QRect &outRectangle) const override
    {
        outRectangle = QRect(0, 0, 1000, 800);
        return true;
    }
    void PickInView(PickerLS &outHits, float, float) override
    {
        outHits.Clear();
        outHits.m_aHits.push_back(std::make_unique<PickHit>());
        outHits.m_bHasHits = true;
    }
    void RedrawView() override {}
    void RedrawActiveCamera() override {}
    const NURBSCurve *SnapCurve() const override { return nullptr; }
    bool HasSelectedFaces() const override { return false; }
    bool SelectsPicked() const override { return false; }
};

void BM_CursorTrackingStep(benchmark::State &cState)
{
    OneHitView cView;
    detail::InterfaceServices cSelection;
    float fX = 0, fY = 0, fDX = 0, fDY = 0, fParameter = 0;
    int iFace = 0;
    bool bSkip = false;
    PickerLS cPicker;
    AttributePointer<Mesh> pMesh(nullptr, QString());
    GUI::CursorTrackingState cTracking{fX, fY, fDX, fDY, cPicker, pMesh, iFace, bSkip, fParameter};
    float fMove = 0;
    for (auto _ : cState)
    {
        GUI::TrackCursor(cTracking, cView, cSelection, fMove, 400.0f);
        fMove = fMove > 990.0f ? 0.0f : fMove + 1.0f;
    }
    benchmark::DoNotOptimize(fX);
}
BENCHMARK(BM_CursorTrackingStep)->Unit(benchmark::kMicrosecond);

// A plug-in operation carrying 1 KB.
class KilobyteOperation : public kalvex::Operation
{
    KALVEX_DECLARE_CLASS(KilobyteOperation)

public:
    bool ExecuteAndInvert() override { return true; }
    void Serialize(Stream &cStream) override
    {
        if (cStream.IsStoring())
            cStream.Write(m_aData.constData(), uint64_t(m_aData.size()));
        else
            cStream.Read(m_aData.data(), uint64_t(m_aData.size()));
    }
    QByteArray m_aData = QByteArray(1024, 'k');
};

ClassDesc KilobyteOperation::s_cMyClass(kalvex::Operation::StaticClass(), kalvex::Operation::StaticClass(), "KilobyteOperation",
                                        "KilobyteOperation", &KilobyteOperation::CreateInstances, 0, 0);

struct History
{
    explicit History(int iDepth)
    {
        for (int i = 0; i < iDepth; ++i)
            detail::StoreOperation(m_cBuffers, &m_cOperation, m_cUndo, true, false, false);
    }
    // One undo and one redo step, each checked first as the controller checks it.
    void Step()
    {
        for (OperationBuffer *pBuffer : {&m_cUndo, &m_cRedo})
        {
            benchmark::DoNotOptimize(pBuffer->TopStepHeaders());
            detail::ReplayOperations(m_cBuffers, *pBuffer);
        }
    }
    QTemporaryDir m_cFolder;
    OperationBuffer m_cUndo{m_cFolder.filePath("undo.tmp")};
    OperationBuffer m_cRedo{m_cFolder.filePath("redo.tmp")};
    detail::UndoBuffers m_cBuffers{&m_cUndo, &m_cRedo};
    KilobyteOperation m_cOperation;
};

void BM_UndoPushKilobyte(benchmark::State &cState)
{
    History cHistory(0);
    int iPushed = 0;
    for (auto _ : cState)
    {
        detail::StoreOperation(cHistory.m_cBuffers, &cHistory.m_cOperation, cHistory.m_cUndo, true, false, false);
        if (++iPushed == 10000)
        {
            cState.PauseTiming();
            cHistory.m_cUndo.Clear();
            iPushed = 0;
            cState.ResumeTiming();
        }
    }
}
BENCHMARK(BM_UndoPushKilobyte)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoStepAtDepth(benchmark::State &cState)
{
    History cHistory(int(cState.range(0)));
    for (auto _ : cState)
        cHistory.Step();
    cState.SetLabel("one undo and one redo step");
}
BENCHMARK(BM_UndoRedoStepAtDepth)->Arg(100)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);

} // namespace
