// The native readers' property blocks beside the plain operations they compete with, measured
// in the same run over files in memory: 10,000 object records of 20 property records each
// (numbers, vectors, strings and enumerations, half of them properties the node class
// defines) read into fresh nodes, beside inserting the same 200,000 (name, value) pairs into
// one std::unordered_map per object; the same records in the version-6 layout; and a 64 MiB
// blob in 1 MiB chunks beside memcpy of the same bytes. "plain/sdk" is the plain time over the
// reader's, so 1 means as fast and higher is faster.
#include "PqxMemoryFile.h"
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxBlobBuilder.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxNode.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

// Builds each test file once in memory with the SDK's own field writer, then opens it anew in
// every iteration and times only the read calls. BenchRecords is the one table behind both sides
// of the property benchmark: BenchObjects writes its records to the file, and BenchPlainMaps takes
// its names as map keys. The blob benchmark writes its chunks through BenchFile as well, but
// compares the bytes it gets back with the source. A reader borrows the open file through its
// data's mFile, which is set before reading and cleared before the file is closed.
constexpr int kObjects = 10000;
// This is the number of bytes in one MiB, 1,048,576. With 64 chunks the blob has 67,108,864 bytes,
// which still fits the int that carries its size in the file.
constexpr size_t kBlobMiB = size_t(1) << 20;
constexpr int kBlobChunks = 64;

/// One property record: its name, type name and how its value is written.
struct BenchRecord
{
    const char *mName;
    const char *mType;
    // Writes only the value fields of the record. The second argument is the index of the object,
    // so the values differ from object to object.
    std::function<void(KPqxFile &, int)> mValue;
};

const std::vector<BenchRecord> &BenchRecords()
{
    // Writes three fields, not one: object 5 gets 5, 6 and 7.
    const auto lVector = [](KPqxFile &f, int i) {
        f.FieldWriteDouble(i), f.FieldWriteDouble(i + 1), f.FieldWriteDouble(i + 2);
    };
    const auto lNumber = [](KPqxFile &f, int i) { f.FieldWriteDouble(i * 0.5); };
    const auto lEnum = [](KPqxFile &f, int i) { f.FieldWriteInt(i % 3); };
    const auto lText = [](KPqxFile &f, int i) { f.FieldWriteString(std::to_string(i).c_str()); };
    // The table is built on the first call and shared afterwards. Its 20 names must stay distinct,
    // because BenchPlainMaps uses them as keys and emplace ignores a key that is already there,
    // which would leave the plain side with less work.
    static const std::vector<BenchRecord> s_aRecords = {
        // Defined by the node class.
        {"Lcl Translation", "Lcl Translation", lVector}, {"Lcl Rotation", "Lcl Rotation", lVector},
        {"Lcl Scaling", "Lcl Scaling", lVector}, {"RotationOffset", "Vector3D", lVector},
        {"RotationPivot", "Vector3D", lVector}, {"ScalingOffset", "Vector3D", lVector},
        {"ScalingPivot", "Vector3D", lVector}, {"Visibility", "Visibility", lNumber},
        {"RotationOrder", "enum", lEnum}, {"InheritType", "enum", lEnum},
        // New on every node.
        {"Weight0", "double", lNumber}, {"Weight1", "double", lNumber}, {"Weight2", "double", lNumber},
        {"Weight3", "double", lNumber}, {"Offset0", "Vector3D", lVector}, {"Offset1", "Vector3D", lVector},
        {"Label0", "KString", lText}, {"Label1", "KString", lText}, {"Mode0", "enum", lEnum},
        {"Mode1", "enum", lEnum},
    };
    return s_aRecords;
}

/// A binary container in memory of what the body writes at the top level; the caller frees it.
std::vector<unsigned char> BenchFile(int pVersion, const std::function<void(KPqxFile &)> &pBody)
{
    KPqxFile lFile;
    // An empty vector tells the caller that no container could be created.
    if (!pqxbench::CreateMemoryFile(lFile, pVersion))
        return {};
    pBody(lFile);
    return pqxbench::CloseMemoryFile(lFile);
}

/// kObjects "Obj" records of one property block each, in the layout of the version.
std::vector<unsigned char> BenchObjects(bool pVersion7)
{
    return BenchFile(pVersion7 ? 7100 : 6100, [&](KPqxFile &f) {
        for (int i = 0; i < kObjects; ++i) {
            f.FieldWriteBegin("Obj");
            f.FieldWriteBlockBegin();
            // The name of the property block and of its records depends on the version, and so
            // does the number of fields in a record. All three choices have to follow the same
            // flag as the version number passed to BenchFile.
            f.FieldWriteBegin(pVersion7 ? "Properties70" : "Properties60");
            f.FieldWriteBlockBegin();
            for (const BenchRecord &lRecord : BenchRecords()) {
                f.FieldWriteBegin(pVersion7 ? "P" : "Property");
                f.FieldWriteString(lRecord.mName);
                f.FieldWriteString(lRecord.mType);
                // A version-7 record has one more string than a version-6 one, between the type
                // name and the "A".
                if (pVersion7)
                    f.FieldWriteString("");
                f.FieldWriteString("A");
                lRecord.mValue(f, i);
                f.FieldWriteEnd();
            }
            // The ends mirror the begins from the inside out: the property block and its field are
            // closed first, then the block and field of the object.
            f.FieldWriteBlockEnd();
            f.FieldWriteEnd();
            f.FieldWriteBlockEnd();
            f.FieldWriteEnd();
        }
    });
}

/// The plain side: the same names with one double each, one map per object.
double BenchPlainMaps()
{
    // The names are copied before the clock starts, so the timed part holds only the building,
    // filling and destroying of the maps. Each emplace still copies its key into the map.
    std::vector<std::string> lNames;
    for (const BenchRecord &lRecord : BenchRecords())
        lNames.emplace_back(lRecord.mName);
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kObjects; ++i) {
        std::unordered_map<std::string, double> lMap;
        for (size_t j = 0; j < lNames.size(); ++j)
            lMap.emplace(lNames[j], double(i) + double(j));
        benchmark::DoNotOptimize(lMap);
    }
    return Since(t0);
}

void BM_PqxReadPropertyBlocks(benchmark::State &pState)
{
    // The benchmark argument selects the layout, 7 or 6, and with it the file contents, the mode
    // of the file object and the reader that is called.
    const bool lVersion7 = pState.range(0) == 7;
    std::vector<unsigned char> lBytes = BenchObjects(lVersion7);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : pState) {
        // Every iteration needs new nodes. On nodes that had been read into before, the ten
        // properties the class does not define would already exist, and creating them would drop
        // out of the measurement. The creation of the nodes themselves is not timed.
        std::vector<KPqxNode *> lNodes(kObjects);
        for (KPqxNode *&lNode : lNodes)
            lNode = KPqxNode::Create(lManager, "node");
        KPqxFile lFile;
        lFile.SetVersion7Mode(lVersion7);
        if (!lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true)) {
            pState.SkipWithError("file not opened");
            break;
        }
        // Both readers are constructed whichever version runs, before the clock starts. The
        // version-7 reader finds the file through its data, while the version-6 reader gets it as
        // an argument of the call.
        KPqxReaderNative7 lReader7(*lManager, *lImporter, 0);
        KPqxReaderNative6 lReader6(*lManager, *lImporter, 0);
        lReader7.GetData()->mFile = &lFile;
        const Clock::time_point t0 = Clock::now();
        // Objects are fetched by instance number among the fields named "Obj", so the search for
        // each record is part of the measured time. The loop ends at the first instance that is
        // not found.
        for (int i = 0; i < kObjects && lFile.FieldReadBeginInstance("Obj", i); ++i) {
            lFile.FieldReadBlockBegin();
            if (lVersion7)
                lReader7.ReadObjectProperties(lNodes[size_t(i)]);
            else
                lReader6.ReadObjectProperties(lNodes[size_t(i)], &lFile, false);
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
        }
        lSdk += Since(t0);
        lReader7.GetData()->mFile = nullptr;
        if (lNodes.back()->FindProperty("Mode1").Get<int>(ePqxInt) != (kObjects - 1) % 3)
            pState.SkipWithError("records not read");
        lPlain += BenchPlainMaps();
        lFile.ProjectClose();
        for (KPqxNode *lNode : lNodes)
            lNode->Destroy();
    }
    lImporter->Destroy();
    lManager->Destroy();
    // With three iterations this is 10,000 × 20 × 3 = 600,000 records.
    const double lRecords = double(kObjects) * double(BenchRecords().size()) * double(pState.iterations());
    pState.counters["records_per_s"] = lRecords / lSdk;
    pState.counters["sdk_ms"] = 1000.0 * lSdk / double(pState.iterations());
    pState.counters["map_ms"] = 1000.0 * lPlain / double(pState.iterations());
    pState.counters["plain/sdk"] = lPlain / lSdk;
}
BENCHMARK(BM_PqxReadPropertyBlocks)->Arg(7)->Arg(6)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PqxReadBlob(benchmark::State &pState)
{
    std::vector<unsigned char> lData(kBlobMiB * kBlobChunks);
    // The product is taken before the shift, and the cast keeps its bits 24 to 31. Byte 1 becomes
    // 158 and byte 2 becomes 60, so neighbouring bytes differ and a misplaced chunk shows up in
    // the comparison.
    for (size_t i = 0; i < lData.size(); ++i)
        lData[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    const std::vector<unsigned char> lBytes = BenchFile(7100, [&](KPqxFile &f) {
        f.FieldWriteBegin("P");
        f.FieldWriteString("Data");
        f.FieldWriteString("Blob");
        f.FieldWriteString("");
        f.FieldWriteString("");
        // The total size stands ahead of the block of chunks, as the last field of the record
        // itself.
        f.FieldWriteInt(int(lData.size()));
        f.FieldWriteBlockBegin();
        for (int i = 0; i < kBlobChunks; ++i) {
            f.FieldWriteBegin("BinaryData");
            f.FieldWriteRaw(lData.data() + size_t(i) * kBlobMiB, int64_t(kBlobMiB));
            f.FieldWriteEnd();
        }
        f.FieldWriteBlockEnd();
        f.FieldWriteEnd();
    });
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : pState) {
        KPqxFile lFile;
        lFile.SetVersion7Mode(true);
        if (!lFile.ProjectOpenMemory(const_cast<unsigned char *>(lBytes.data()), lBytes.size(), nullptr, false, true) ||
            !lFile.FieldReadBegin("P")) {
            pState.SkipWithError("file not opened");
            break;
        }
        // Steps over the four strings written ahead of the size, so that ReadBinaryData starts at
        // the size field.
        for (int i = 0; i < 4; ++i)
            lFile.FieldReadString();
        KPqxReaderNative7 lReader(*lManager, *lImporter, 0);
        lReader.GetData()->mFile = &lFile;
        KPqxBlobBuilder lBuilder;
        Clock::time_point t0 = Clock::now();
        const bool lRead = lReader.ReadBinaryData(lBuilder);
        lSdk += Since(t0);
        lReader.GetData()->mFile = nullptr;
        // Size and contents are checked after the clock has been read, so the comparison costs the
        // reader nothing.
        if (!lRead || lBuilder.GetBlob().Size() != int(lData.size()) ||
            std::memcmp(lBuilder.GetBlob().Access(), lData.data(), lData.size()) != 0)
            pState.SkipWithError("blob not read back");
        lBuilder.Release();
        t0 = Clock::now();
        // The allocation counts towards the plain time, the later free does not. The copy runs in
        // the same 64 pieces as the chunks in the file.
        void *lCopy = KPqxMemAlloc(lData.size());
        for (int i = 0; i < kBlobChunks; ++i)
            std::memcpy(static_cast<char *>(lCopy) + size_t(i) * kBlobMiB, lData.data() + size_t(i) * kBlobMiB, kBlobMiB);
        benchmark::DoNotOptimize(lCopy);
        lPlain += Since(t0);
        KPqxMemFree(lCopy);
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    // A chunk is one MiB, so the number of chunks read is also the number of MiB: 64 × 3 = 192 for
    // the whole run.
    pState.counters["sdk_MiB_s"] = double(kBlobChunks) * double(pState.iterations()) / lSdk;
    pState.counters["memcpy/sdk"] = lPlain / lSdk;
}
BENCHMARK(BM_PqxReadBlob)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
