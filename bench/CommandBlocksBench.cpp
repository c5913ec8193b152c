// "Select invert" and "Hide selected" through the controller's dispatcher on one level of
// 4,194,304 faces (a 1024 × 1024 grid subdivided once) with every other face selected. Each
// figure is one command; the hiding includes writing its undo record, and each run starts
// from the faces shown again by undoing the previous one (not timed). "Select invert" runs
// once with a selector that only applies the change and once with the selection plug-in's,
// which records it for undo.
#include "Maskdab/CustomSelector.h"
#include "MeshSelector.h"
#include "foundation/Interactivity.h"
#include "interaction/EventHandler.h"
#include "interaction/InterfaceFixture.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

namespace kalvex::test {
namespace {

/// Applies each selection to the level, as the selection plug-in does.
class BenchSelector : public MeshSelector
{
public:
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<BenchSelector>(iCount); }
    void Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool) override
    {
        pMesh->SetFacesSelected(aFaces, bSelect);
    }
};
ClassDesc BenchSelector::s_cMyClass(MeshSelector::StaticClass(), MeshSelector::StaticClass(), "BenchSelector", "BenchSelector",
                                    &BenchSelector::CreateInstances, 1000, 0);

/// The controller over a current scene holding the large level.
class Commands : public ControllerEnvironment
{
public:
    Commands()
    {
        Make();
        XGeometry *pGeometry = m_cScene.AddGeometry(Grid(1024, 1024), 2);
        m_pLevel = pGeometry->GetHighestLevel();
        for (unsigned f = 0; f < m_pLevel->FaceCount(); f += 2)
            m_pLevel->SetFaceSelected(f, true, true, false);
    }
    ~Commands() override { m_pInterface.reset(); }
    void TestBody() override {}

    void Run(const char *pName) { m_pInterface->Events().Dispatch(GUI::FunctionEvent::Menu, QString::fromLatin1(pName)); }
    void Undo() { m_pInterface->UndoFrom(m_pInterface->UndoBuffer()); }

    SceneFixture m_cScene;
    XSubdivisionLevel *m_pLevel = nullptr;
};

void SetCounters(benchmark::State &cState, const XSubdivisionLevel &cLevel)
{
    cState.counters["faces"] = double(cLevel.FaceCount());
    cState.counters["selected"] = double(cLevel.SelectedFaceCount());
}

void RunSelectInvert(benchmark::State &cState)
{
    detail::SetNonInteractive(true); // no folder question or message box may wait for a user
    Commands cCommands;
    for (auto _ : cState)
        cCommands.Run("Select invert");
    SetCounters(cState, *cCommands.m_pLevel);
}

void SelectInvert(benchmark::State &cState)
{
    RunSelectInvert(cState);
}
BENCHMARK(SelectInvert)->Unit(benchmark::kMillisecond)->Iterations(4);

void HideSelected(benchmark::State &cState)
{
    detail::SetNonInteractive(true); // no folder question or message box may wait for a user
    Commands cCommands;
    for (auto _ : cState)
    {
        cCommands.Run("Hide selected");
        cState.PauseTiming();
        if (cCommands.m_pLevel->m_iHiddenFaceCount != cCommands.m_pLevel->FaceCount() / 2)
            cState.SkipWithError("the selected half was not hidden");
        cCommands.Undo();
        cState.ResumeTiming();
    }
    SetCounters(cState, *cCommands.m_pLevel);
}
BENCHMARK(HideSelected)->Unit(benchmark::kMillisecond)->Iterations(4);

/// "Select invert" with the selection plug-in's selector preferred, so that each run is one
/// undoable step with its records in the undo buffer.
void SelectInvertUndoable(benchmark::State &cState)
{
    // Registered when this case runs, above the recording selector, so the cases before it
    // keep theirs.
    static ClassDesc s_cPreferred(MeshSelector::StaticClass(), MeshSelector::StaticClass(), "BenchCustomSelector",
                                  "BenchCustomSelector", &CustomSelector::CreateInstances, 2000, 0);
    RunSelectInvert(cState);
}
BENCHMARK(SelectInvertUndoable)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
} // namespace kalvex::test
