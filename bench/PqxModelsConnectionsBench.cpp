// Model records and the Connections section of the version-7 reader beside the plain operations
// they compete with, measured in the same run over files in memory: 10,000 "Model" records
// (version, shading, culling, target rotations and ten property records) read into fresh nodes
// with `ReadModel`; and 100,000 "C" records hanging as many nodes below the root node, beside
// inserting the same (child, parent) pairs into a std::multimap. "sdk/plain" is the reader's
// time over the plain time, so 1 means as fast and lower is faster.
#include "PqxMemoryFile.h"
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxNode.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int kModels = 10000;
// The writer, the id registration and the child-count check all use this count, so the three stay
// in step when it changes.
constexpr int kConnections = 100000;

/// A version-7 file in memory whose main section the callable fills.
std::vector<unsigned char> BenchFile(const std::function<void(KPqxFile &)> &pFill)
{
    KPqxFile lFile;
    // Failure comes back as an empty vector, which both benchmarks test for before they create a
    // manager.
    if (!pqxbench::CreateMemoryFile(lFile, 7100))
        return {};
    pFill(lFile);
    return pqxbench::CloseMemoryFile(lFile);
}

// Writes one property record: the name, the same name again in the second string, an empty string,
// "A", then three consecutive numbers. With pValue 5 the numbers are 5, 6 and 7.
void WriteVector(KPqxFile &pFile, const char *pName, double pValue)
{
    pFile.FieldWriteBegin("P");
    pFile.FieldWriteString(pName);
    pFile.FieldWriteString(pName);
    pFile.FieldWriteString("");
    pFile.FieldWriteString("A");
    pFile.FieldWriteDouble(pValue);
    pFile.FieldWriteDouble(pValue + 1);
    pFile.FieldWriteDouble(pValue + 2);
    pFile.FieldWriteEnd();
}

// Each begin call is closed by its end call in reverse order, the block before its field. The
// "Model" fields carry no id or name, since the benchmark pairs records with nodes purely by
// position.
void WriteModels(KPqxFile &pFile)
{
    const char *const cVectors[] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling", "RotationOffset",
                                    "RotationPivot",   "ScalingOffset", "ScalingPivot", "PreRotation",
                                    "PostRotation",    "GeometricTranslation"};
    pFile.FieldWriteBegin("Objects");
    pFile.FieldWriteBlockBegin();
    for (int i = 0; i < kModels; ++i) {
        pFile.FieldWriteBegin("Model");
        pFile.FieldWriteBlockBegin();
        pFile.FieldWriteIntField("Version", 232);
        // The benchmark's check after reading looks at the shading mode alone, so this is the
        // field that shows whether a record was read.
        pFile.FieldWriteCharacterField("Shading", 'Y');
        pFile.FieldWriteStringField("Culling", "CullingOnCW");
        pFile.FieldWriteBegin("Properties70");
        pFile.FieldWriteBlockBegin();
        for (const char *lName : cVectors)
            WriteVector(pFile, lName, double(i));
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    }
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

// Child ids run from 1000 to 100999 and the parent id is always 0, which none of the children
// uses. The benchmark expects these records to put the nodes directly below the scene's root.
void WriteConnections(KPqxFile &pFile)
{
    pFile.FieldWriteBegin("Connections");
    pFile.FieldWriteBlockBegin();
    for (int i = 0; i < kConnections; ++i) {
        pFile.FieldWriteBegin("C");
        pFile.FieldWriteString("OO");
        pFile.FieldWriteLong(int64_t(i) + 1000);
        pFile.FieldWriteLong(0);
        pFile.FieldWriteEnd();
    }
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

void BM_PqxReadModels(benchmark::State &pState)
{
    // Built once, outside the loop, so writing the file is never timed and every iteration reads
    // the same bytes.
    const std::vector<unsigned char> lBytes = BenchFile(WriteModels);
    if (lBytes.empty()) {
        pState.SkipWithError("no file");
        return;
    }
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    double lRead = 0.0;
    for (auto _ : pState) {
        KPqxFile lFile;
        lFile.SetVersion7Mode(true);
        if (!pqxbench::OpenMemorySection(lFile, lBytes, "Objects")) {
            pState.SkipWithError("file not opened");
            break;
        }
        KPqxReaderNative7 lReader(*lManager, *lImporter, 0);
        // The reader only borrows the file, which is a local of this iteration.
        lReader.GetData()->mFile = &lFile;
        std::vector<KPqxNode *> lNodes;
        // Nodes are created before the clock starts, so the time covers reading and not
        // allocation.
        for (int i = 0; i < kModels; ++i)
            lNodes.push_back(KPqxNode::Create(lManager, "M"));
        const Clock::time_point t0 = Clock::now();
        for (KPqxNode *lNode : lNodes) {
            // Takes the next record in file order for each node. A missing record ends the loop
            // and leaves the remaining nodes unread, which is why the check below looks at the
            // last node.
            if (!lFile.FieldReadBegin("Model") || !lFile.FieldReadBlockBegin())
                break;
            lReader.ReadModel(lNode);
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
        }
        lRead += Since(t0);
        if (lNodes.back()->GetShadingMode() != 3)
            pState.SkipWithError("models not read");
        // Locals are destroyed in reverse order, so the reader goes before lFile; by then it no
        // longer points to the file.
        lReader.GetData()->mFile = nullptr;
        for (KPqxNode *lNode : lNodes)
            lNode->Destroy();
    }
    lImporter->Destroy();
    lManager->Destroy();
    const double n = double(pState.iterations());
    pState.counters["read_ms"] = 1000.0 * lRead / n;
    // Seconds summed over all iterations become microseconds per record: 0.3 s over 3 iterations
    // of 10,000 records gives 10.
    pState.counters["per_record_us"] = 1e6 * lRead / (n * kModels);
}
BENCHMARK(BM_PqxReadModels)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PqxReadConnections(benchmark::State &pState)
{
    const std::vector<unsigned char> lBytes = BenchFile(WriteConnections);
    if (lBytes.empty()) {
        pState.SkipWithError("no file");
        return;
    }
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    double lSdk = 0.0;
    double lPlain = 0.0;
    for (auto _ : pState) {
        KPqxFile lFile;
        lFile.SetVersion7Mode(true);
        // The call takes a non-const pointer, hence the cast. The whole file is opened here and no
        // section is entered, unlike in the model benchmark.
        if (!lFile.ProjectOpenMemory(const_cast<unsigned char *>(lBytes.data()), lBytes.size(), nullptr, false,
                                     true)) {
            pState.SkipWithError("file not opened");
            break;
        }
        KPqxReaderNative7 lReader(*lManager, *lImporter, 0);
        lReader.GetData()->mFile = &lFile;
        KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
        std::vector<KPqxNode *> lNodes;
        // Registers each node under the id that WriteConnections gave the same index, for example
        // node 5 under 1005. This has to precede ReadConnections, which has only the ids in the
        // records to find the nodes by, and it stays outside the timing.
        for (int i = 0; i < kConnections; ++i) {
            lNodes.push_back(KPqxNode::Create(lManager, "N"));
            lReader.RegisterObjectId(int64_t(i) + 1000, lNodes.back());
        }
        Clock::time_point t0 = Clock::now();
        lReader.ReadConnections(lScene);
        lSdk += Since(t0);
        // A record that was skipped, or attached its node elsewhere, makes the count fall short.
        if (lScene->GetRootNode()->GetChildCount() != kConnections)
            pState.SkipWithError("connections not read");

        // The map is constructed before the clock restarts and destroyed after it is read, so only
        // the insertions count.
        std::multimap<const void *, const void *> lPairs;
        const void *lRoot = lScene->GetRootNode();
        t0 = Clock::now();
        for (const KPqxNode *lNode : lNodes)
            lPairs.emplace(lNode, lRoot);
        lPlain += Since(t0);
        // Using the size keeps the compiler from discarding the insertions as unused work.
        benchmark::DoNotOptimize(lPairs.size());

        lReader.GetData()->mFile = nullptr;
        for (KPqxNode *lNode : lNodes)
            lNode->Destroy();
        lScene->Destroy();
    }
    lImporter->Destroy();
    lManager->Destroy();
    // Both sums cover the same iterations, so their ratio needs no division by the iteration
    // count.
    pqxbench::Report(pState, "read_ms", lSdk, "multimap_ms", lPlain);
}
BENCHMARK(BM_PqxReadConnections)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
