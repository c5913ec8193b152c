// The version-7 writer's objects beside plain references in the same run: inserting 1 M
// objects into a depth-ordered list (all of depth 0, then every tenth an instance of an
// earlier one) beside push_back and a stable sort by depth, and writing a scene of 100,000
// null nodes into a binary memory file beside writing 100,000 "Model" fields with the same
// three values and an empty block straight through the container: once the whole body, once
// the documents, definitions and objects sections alone.
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxObjectDepthList.h"
#include "writers/KPqxWriterPqx7.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

constexpr int kListItems = 1000000;
constexpr int kNodes = 100000;

struct DepthItem
{
    KPqxObject *mObject;
    int mDepth;
};

/// The list filled with (fake) objects of the depths; objects are only stored, never read.
void FillDepthList(KPqxObjectDepthList &pList, bool pInstances)
{
    for (int i = 0; i < kListItems; ++i)
        pList.Insert(reinterpret_cast<KPqxObject *>(uintptr_t(i + 1) * 16), pInstances && i % 10 == 9 ? 1 : 0);
}

void DepthListInsert(benchmark::State &cState, bool pInstances)
{
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        {
            KPqxObjectDepthList lList;
            FillDepthList(lList, pInstances);
            benchmark::DoNotOptimize(lList.GetFirst());
            lSdk += Since(t0);
        }
        t0 = Clock::now();
        {
            std::vector<DepthItem> lItems;
            for (int i = 0; i < kListItems; ++i)
                lItems.push_back({reinterpret_cast<KPqxObject *>(uintptr_t(i + 1) * 16),
                                  pInstances && i % 10 == 9 ? 1 : 0});
            std::stable_sort(lItems.begin(), lItems.end(),
                             [](const DepthItem &a, const DepthItem &b) { return a.mDepth < b.mDepth; });
            benchmark::DoNotOptimize(lItems.data());
            lPlain += Since(t0);
        }
    }
    Report(cState, "Insert ns", lSdk, "push_back+stable_sort ns", lPlain, kListItems);
}

void DepthListFlat(benchmark::State &cState)
{
    DepthListInsert(cState, false);
}

void DepthListWithInstances(benchmark::State &cState)
{
    DepthListInsert(cState, true);
}

void CloseMemoryFile(KPqxFile &pFile)
{
    void *lBytes = nullptr;
    size_t lSize = 0;
    pFile.ProjectClose(&lBytes, &lSize);
    benchmark::DoNotOptimize(lSize);
    KPqxMemFree(lBytes);
}

/// The scene of null nodes written by the writer (the whole body, or only up to the end of
/// the objects section) beside the same number of "Model" fields written straight through the
/// container. Each row builds its own scene, so that both include the scene's first write.
void WriteNullNodesRow(benchmark::State &cState, bool pThroughObjects)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxExporter *lExporter = KPqxExporter::Create(lManager, "exporter");
    lExporter->SetIOSettings(lSettings);
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < kNodes; ++i) {
        lNodes.push_back(KPqxNode::Create(lScene, ("node" + std::to_string(i)).c_str()));
        lScene->GetRootNode()->AddChild(lNodes.back());
    }
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        {
            KPqxWriterPqx7 lWriter(*lManager, lExporter, 1, 0);
            KPqxFile lFile;
            lFile.SetVersion7(true);
            lFile.ProjectCreateMemoryDirect(nullptr, 0, &lWriter, 7200, true, false);
            if (pThroughObjects)
                lWriter.WriteBodyThroughObjects(lScene, &lFile);
            else
                lWriter.WriteBody(lScene, &lFile);
            CloseMemoryFile(lFile);
            lSdk += Since(t0);
        }
        t0 = Clock::now();
        {
            KPqxFile lFile;
            lFile.SetVersion7(true);
            lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false);
            lFile.FieldWriteBegin("Objects");
            lFile.FieldWriteBlockBegin();
            for (const KPqxNode *lNode : lNodes) {
                lFile.FieldWriteBegin("Model");
                lFile.FieldWriteLong(int64_t(reinterpret_cast<uintptr_t>(lNode)));
                lFile.FieldWriteString(lNode->GetNameWithPrefix());
                lFile.FieldWriteString("Null");
                lFile.FieldWriteBlockBegin();
                lFile.FieldWriteBlockEnd();
                lFile.FieldWriteEnd();
            }
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
            CloseMemoryFile(lFile);
            lPlain += Since(t0);
        }
    }
    Report(cState, "writer ms", lSdk, "container ms", lPlain);
    lScene->Destroy();
    lExporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
}

/// The whole body: documents, references, definitions, objects, connections and takes.
void WriteNullNodes(benchmark::State &cState)
{
    WriteNullNodesRow(cState, false);
}

/// The documents, definitions and objects sections alone.
void WriteNullNodesObjectSections(benchmark::State &cState)
{
    WriteNullNodesRow(cState, true);
}

} // namespace

BENCHMARK(DepthListFlat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DepthListWithInstances)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteNullNodes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteNullNodesObjectSections)->Unit(benchmark::kMillisecond)->Iterations(3);
