// The version-7 Objects section beside the plain operations it is made of, measured in the same
// run over a file in memory: 100,000 records of ten types (generic objects of two number
// properties each, a class template per type) read with their dispatch, templates,
// registration and connection, beside creating the same objects through the manager, setting
// the same two properties and inserting their ids into a std::map; then 100,000 look-ups by id
// beside std::map::find. "sdk/plain" is the reader's time over the plain time, so 1 means as
// fast and lower is faster.
#include "PqxMemoryFile.h"
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative7.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int kRecords = 100000;
constexpr int kTypes = 10;

std::string BenchTypeName(int pType)
{
    std::string lName = "BenchKind";
    lName.append(std::to_string(pType));
    return lName;
}

/// The class name the reader gives a type of sub-type "Bench".
std::string BenchClassName(int pType)
{
    std::string lName = BenchTypeName(pType);
    lName.append("_Bench");
    return lName;
}

void WriteNumberRecord(KPqxFile &pFile, const char *pName, double pValue)
{
    pFile.FieldWriteBegin("P");
    pFile.FieldWriteString(pName);
    pFile.FieldWriteString("double");
    pFile.FieldWriteString("Number");
    pFile.FieldWriteString("");
    pFile.FieldWriteDouble(pValue);
    pFile.FieldWriteEnd();
}

/// Definitions of the ten types with a template each, then the records, round robin.
std::vector<unsigned char> ObjectsFile()
{
    KPqxFile lFile;
    if (!pqxbench::CreateMemoryFile(lFile, 7100))
        return {};
    lFile.FieldWriteBegin("Definitions");
    lFile.FieldWriteBlockBegin();
    for (int t = 0; t < kTypes; ++t) {
        lFile.FieldWriteBegin("ObjectType");
        lFile.FieldWriteString(BenchTypeName(t).c_str());
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Count", kRecords / kTypes);
        lFile.FieldWriteBegin("PropertyTemplate");
        lFile.FieldWriteString(BenchClassName(t).c_str());
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteBegin("Properties70");
        lFile.FieldWriteBlockBegin();
        WriteNumberRecord(lFile, "Templated", double(t));
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Objects");
    lFile.FieldWriteBlockBegin();
    for (int i = 0; i < kRecords; ++i) {
        const std::string lType = BenchTypeName(i % kTypes);
        std::string lName = lType;
        lName.append("::O").append(std::to_string(i));
        lFile.FieldWriteBegin(lType.c_str());
        lFile.FieldWriteLong(int64_t(i) + 1000);
        lFile.FieldWriteString(lName.c_str());
        lFile.FieldWriteString("Bench");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteBegin("Properties70");
        lFile.FieldWriteBlockBegin();
        WriteNumberRecord(lFile, "A", double(i));
        WriteNumberRecord(lFile, "B", double(i) * 0.5);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return pqxbench::CloseMemoryFile(lFile);
}

/// The plain side: the same objects through the manager, two properties set, ids in a map.
double CreatePlain(KPqxSdkManager &pManager, const std::vector<KPqxClassId> &pClasses,
                   std::map<int64_t, void *> &pIds, std::vector<KPqxObject *> &pObjects)
{
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kRecords; ++i) {
        std::string lName = "O";
        lName.append(std::to_string(i));
        KPqxObject *lObject = pManager.CreateObject(pClasses[size_t(i % kTypes)], lName.c_str());
        const double lA = double(i);
        const double lB = double(i) * 0.5;
        KPqxProperty::CreateOnObject(lObject, DTNumber, "A").Set(&lA, ePqxDouble);
        KPqxProperty::CreateOnObject(lObject, DTNumber, "B").Set(&lB, ePqxDouble);
        pIds.emplace(int64_t(i) + 1000, lObject);
        pObjects.push_back(lObject);
    }
    return Since(t0);
}

void BM_PqxReadObjects(benchmark::State &pState)
{
    const std::vector<unsigned char> lBytes = ObjectsFile();
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    double lSdk = 0.0, lPlain = 0.0, lFind = 0.0, lMapFind = 0.0;
    for (auto _ : pState) {
        KPqxFile lFile;
        lFile.SetVersion7Mode(true);
        if (lBytes.empty() ||
            !lFile.ProjectOpenMemory(const_cast<unsigned char *>(lBytes.data()), lBytes.size(), nullptr, false, true)) {
            pState.SkipWithError("file not opened");
            break;
        }
        KPqxReaderNative7 lReader(*lManager, *lImporter, 0);
        lReader.GetData()->mFile = &lFile;
        // The classes exist before the templates that name them are read.
        std::vector<KPqxClassId> lClasses;
        for (int t = 0; t < kTypes; ++t)
            lClasses.push_back(lReader.FindOrRegisterObjectClass(BenchTypeName(t).c_str(), "Bench", *lManager));
        KPqxObjectTypeNames lTypes;
        lReader.ReadDefinitions(nullptr, lTypes);
        KPqxScene *lScene = KPqxScene::Create(lManager, "scene");

        Clock::time_point t0 = Clock::now();
        const bool lRead = lReader.ReadObjects(lScene, lTypes, nullptr);
        lSdk += Since(t0);
        if (!lRead || lReader.GetData()->mObjectsById.size() != size_t(kRecords) ||
            lReader.GetObjectById(1000 + kRecords - 1)->FindProperty("B").Get<double>(ePqxDouble) !=
                double(kRecords - 1) * 0.5 ||
            lReader.GetObjectById(1000)->FindProperty("Templated").Get<double>(ePqxDouble) != 0.0)
            pState.SkipWithError("objects not read");

        std::map<int64_t, void *> lIds;
        std::vector<KPqxObject *> lPlainObjects;
        lPlain += CreatePlain(*lManager, lClasses, lIds, lPlainObjects);

        // Look-ups by id, in a scattered order.
        std::vector<int64_t> lKeys(kRecords);
        for (int i = 0; i < kRecords; ++i)
            lKeys[size_t(i)] = 1000 + int64_t((uint64_t(i) * 7919u) % uint64_t(kRecords));
        t0 = Clock::now();
        for (const int64_t lKey : lKeys)
            benchmark::DoNotOptimize(lReader.GetObjectById(lKey, lScene));
        lFind += Since(t0);
        t0 = Clock::now();
        for (const int64_t lKey : lKeys)
            benchmark::DoNotOptimize(lIds.find(lKey)->second);
        lMapFind += Since(t0);

        lReader.GetData()->mFile = nullptr;
        lFile.ProjectClose();
        for (KPqxObject *lObject : lPlainObjects)
            lObject->Destroy();
        for (const auto &[lId, lObject] : lReader.GetData()->mObjectsById)
            lObject->Destroy();
        lScene->Destroy();
    }
    lImporter->Destroy();
    lManager->Destroy();
    const double n = double(pState.iterations());
    pState.counters["read_ms"] = 1000.0 * lSdk / n;
    pState.counters["plain_ms"] = 1000.0 * lPlain / n;
    pState.counters["read/plain"] = lSdk / lPlain;
    pState.counters["find_ns"] = 1e9 * lFind / (n * kRecords);
    pState.counters["map_find_ns"] = 1e9 * lMapFind / (n * kRecords);
    pState.counters["find/map"] = lFind / lMapFind;
}
BENCHMARK(BM_PqxReadObjects)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
