// A refill of the object list over a scene of 2,000 listed nodes (geometries with a level
// each, lights and groups), with the deletion of the old rows' editors that the event loop
// does after it, beside filling a plain tree widget with as many rows of three columns, in
// the same run.
#include "gui/GuiApplication.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "render/DirectionalLight.h"
#include "scene/SceneTestSupport.h"
#include "support/TestMeshes.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int s_iGeometries = 500; ///< 1,000 rows: the geometry and its level
constexpr int s_iLights = 300;
constexpr int s_iGroups = 700;
constexpr int s_iRows = 2 * s_iGeometries + s_iLights + s_iGroups;

struct BigScene
{
    BigScene()
    {
        kalvex::test::GuiApplication();
        kalvex::XScene &cScene = *m_cScene.m_pScene;
        for (int i = 0; i < s_iGeometries; ++i)
            m_cScene.AddGeometry(kalvex::test::Grid(1, 1))->SetName(QStringLiteral("Geometry %1").arg(i));
        for (int i = 0; i < s_iLights; ++i)
            cScene.AddLight(new kalvex::DirectionalLight(), nullptr);
        for (int i = 0; i < s_iGroups; ++i)
        {
            auto *pGroup = new kalvex::TreeNode();
            pGroup->SetName(QStringLiteral("Group %1").arg(i));
            cScene.AddChild(pGroup);
        }
        m_pList = std::make_unique<GUI::SceneInfoDialog>();
    }
    kalvex::test::SceneFixture m_cScene;
    std::unique_ptr<GUI::SceneInfoDialog> m_pList;
};

BigScene &Scene()
{
    static BigScene s_cScene;
    return s_cScene;
}

void BM_ObjectListRefresh(benchmark::State &cState)
{
    BigScene &cScene = Scene();
    for (auto _ : cState)
    {
        cScene.m_pList->Refresh();
        // What the event loop does after it: the old rows' button editors are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    cState.counters["rows"] = double(s_iRows);
}
BENCHMARK(BM_ObjectListRefresh)->Unit(benchmark::kMillisecond);

void BM_PlainTreeFill(benchmark::State &cState)
{
    kalvex::test::GuiApplication();
    QTreeWidget cTree;
    cTree.setColumnCount(3);
    for (auto _ : cState)
    {
        cTree.clear();
        auto *pTop = new QTreeWidgetItem(&cTree, QStringList{QStringLiteral("Scene"), QString(), QString()});
        for (int i = 0; i < s_iRows; ++i)
            new QTreeWidgetItem(pTop, QStringList{QStringLiteral("Row %1").arg(i), QString(), QString()});
        pTop->setExpanded(true);
    }
    cState.counters["rows"] = double(s_iRows);
}
BENCHMARK(BM_PlainTreeFill)->Unit(benchmark::kMillisecond);

} // namespace
