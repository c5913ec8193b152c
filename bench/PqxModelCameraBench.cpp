// Version-6 "Model" records with a camera attribute beside the SDK doing the same by hand,
// measured in the same run over a file in memory: 10,000 "Model::CamN", "Camera" records whose
// block holds every camera property with a value (about a hundred, stored among the model's
// as that layout has them) read into fresh nodes with `ReadModel`, which creates the camera and
// fills its properties; beside creating the same cameras through the SDK, attaching them and
// setting the same values through `FindProperty` inside a name-index section. "sdk/plain" is
// the reader's time over the hand-made time, so 1 means as fast and lower is faster.
#include "PqxMemoryFile.h"
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxPropertyHandle.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative6.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr int kCameras = 10000;

/// One camera property the records carry: its name, data type name, value type and value.
struct CameraValue
{
    std::string mName;
    std::string mTypeName;
    EPqxType mType;
    double mNumbers[4];
    KString mText;
};

int NumberCount(EPqxType pType)
{
    switch (pType) {
    case ePqxBool:
    case ePqxInt:
    case ePqxEnum:
    case ePqxFloat:
    case ePqxDouble:
        return 1;
    case ePqxDouble2:
        return 2;
    case ePqxDouble3:
        return 3;
    case ePqxDouble4:
        return 4;
    default:
        return 0;
    }
}

/// The camera's properties with a plain value, each given a value other than its default.
std::vector<CameraValue> CameraValues(KPqxSdkManager *pManager)
{
    std::vector<CameraValue> lValues;
    KPqxCamera *lCamera = KPqxCamera::Create(pManager, "reference");
    for (KPqxProperty p = lCamera->GetFirstProperty(); p.IsValid(); p = lCamera->GetNextProperty(p)) {
        const KPqxDataType lType = p.GetPropertyDataType();
        const int lCount = NumberCount(lType.GetType());
        if (lCount == 0 && lType.GetType() != ePqxString)
            continue;
        CameraValue lValue{p.GetName().BufferConst(), lType.GetName().BufferConst(), lType.GetType(), {}, {}};
        for (int i = 0; i < lCount; ++i)
            lValue.mNumbers[i] = lType.GetType() == ePqxBool ? 1.0 : double(lValues.size() % 3 + i);
        lValue.mText = "text";
        lValues.push_back(std::move(lValue));
    }
    lCamera->Destroy();
    return lValues;
}

std::vector<unsigned char> CameraFile(const std::vector<CameraValue> &pValues)
{
    KPqxFile lFile;
    if (!pqxbench::CreateMemoryFile(lFile, 6100))
        return {};
    lFile.FieldWriteBegin("Objects");
    lFile.FieldWriteBlockBegin();
    for (int i = 0; i < kCameras; ++i) {
        std::string lName = "Model::Cam";
        lName.append(std::to_string(i));
        lFile.FieldWriteBegin("Model");
        lFile.FieldWriteString(lName.c_str());
        lFile.FieldWriteString("Camera");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Version", 232);
        lFile.FieldWriteBegin("Properties60");
        lFile.FieldWriteBlockBegin();
        for (const CameraValue &lValue : pValues) {
            lFile.FieldWriteBegin("Property");
            lFile.FieldWriteString(lValue.mName.c_str());
            lFile.FieldWriteString(lValue.mTypeName.c_str());
            lFile.FieldWriteString("A");
            if (lValue.mType == ePqxString)
                lFile.FieldWriteString(lValue.mText.BufferConst());
            for (int j = 0; j < NumberCount(lValue.mType); ++j) {
                if (lValue.mType == ePqxBool || lValue.mType == ePqxInt || lValue.mType == ePqxEnum)
                    lFile.FieldWriteInt(int(lValue.mNumbers[j]));
                else
                    lFile.FieldWriteDouble(lValue.mNumbers[j]);
            }
            lFile.FieldWriteEnd();
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return pqxbench::CloseMemoryFile(lFile);
}

/// The hand-made side: a camera per node, its values set in their own types through the index.
double SetByHand(KPqxSdkManager *pManager, const std::vector<KPqxNode *> &pNodes,
                 const std::vector<CameraValue> &pValues)
{
    const Clock::time_point t0 = Clock::now();
    for (KPqxNode *lNode : pNodes) {
        KPqxCamera *lCamera = KPqxCamera::Create(pManager, "");
        lNode->SetNodeAttribute(lCamera);
        const KPqxPropertyHandle &lRoot = lCamera->GetRootProperty().GetHandle();
        lRoot.BeginNameIndex();
        for (const CameraValue &lValue : pValues) {
            KPqxProperty lProperty = lCamera->FindProperty(lValue.mName.c_str());
            if (lValue.mType == ePqxString) {
                lProperty.Set(&lValue.mText, ePqxString);
            } else if (lValue.mType == ePqxBool) {
                const bool lFlag = lValue.mNumbers[0] != 0.0;
                lProperty.Set(&lFlag, ePqxBool);
            } else if (lValue.mType == ePqxInt || lValue.mType == ePqxEnum) {
                const int lNumber = int(lValue.mNumbers[0]);
                lProperty.Set(&lNumber, lValue.mType);
            } else if (lValue.mType == ePqxFloat) {
                const float lNumber = float(lValue.mNumbers[0]);
                lProperty.Set(&lNumber, ePqxFloat);
            } else {
                lProperty.Set(lValue.mNumbers, lValue.mType);
            }
        }
        lRoot.EndNameIndex();
    }
    return Since(t0);
}

/// Whether the camera holds every number the records gave it.
bool ReadAsWritten(KPqxCamera *pCamera, const std::vector<CameraValue> &pValues)
{
    if (!pCamera)
        return false;
    for (const CameraValue &lValue : pValues) {
        if (NumberCount(lValue.mType) == 0 || lValue.mType == ePqxBool)
            continue;
        double lNumbers[4] = {};
        const EPqxType lType = NumberCount(lValue.mType) == 1 ? ePqxDouble : lValue.mType;
        if (!pCamera->FindProperty(lValue.mName.c_str()).Get(lNumbers, lType))
            return false;
        for (int i = 0; i < NumberCount(lValue.mType); ++i)
            if (lNumbers[i] != lValue.mNumbers[i])
                return false;
    }
    return true;
}

std::vector<KPqxNode *> FreshNodes(KPqxSdkManager *pManager)
{
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < kCameras; ++i)
        lNodes.push_back(KPqxNode::Create(pManager, "Cam"));
    return lNodes;
}

void DestroyWithCameras(std::vector<KPqxNode *> &pNodes)
{
    for (KPqxNode *lNode : pNodes) {
        if (KPqxNodeAttribute *lAttribute = lNode->GetNodeAttribute())
            lAttribute->Destroy();
        lNode->Destroy();
    }
    pNodes.clear();
}

void BM_PqxReadModelsWithCameras(benchmark::State &pState)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    const std::vector<CameraValue> lValues = CameraValues(lManager);
    const std::vector<unsigned char> lBytes = CameraFile(lValues);
    if (lBytes.empty() || lValues.empty()) {
        pState.SkipWithError("no file");
        return;
    }
    double lRead = 0.0;
    double lPlain = 0.0;
    for (auto _ : pState) {
        KPqxFile lFile;
        if (!pqxbench::OpenMemorySection(lFile, lBytes, "Objects")) {
            pState.SkipWithError("file not opened");
            break;
        }
        KPqxReaderNative6 lReader(*lManager, *lImporter, 0);
        lReader.mFile = &lFile;
        std::vector<KPqxNode *> lNodes = FreshNodes(lManager);
        const Clock::time_point t0 = Clock::now();
        for (KPqxNode *lNode : lNodes) {
            if (!lFile.FieldReadBegin("Model") || !lFile.FieldReadBlockBegin())
                break;
            lReader.ReadModel(lNode, "Camera", nullptr);
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
        }
        lRead += Since(t0);
        if (!ReadAsWritten(lNodes.back()->GetCamera(), lValues))
            pState.SkipWithError("cameras not read");
        lReader.mFile = nullptr;
        DestroyWithCameras(lNodes);

        lNodes = FreshNodes(lManager);
        lPlain += SetByHand(lManager, lNodes, lValues);
        DestroyWithCameras(lNodes);
    }
    lImporter->Destroy();
    lManager->Destroy();
    const double n = double(pState.iterations());
    pState.counters["properties"] = double(lValues.size());
    pState.counters["read_ms"] = 1000.0 * lRead / n;
    pState.counters["plain_ms"] = 1000.0 * lPlain / n;
    pState.counters["sdk/plain"] = lPlain > 0.0 ? lRead / lPlain : 0.0;
}
BENCHMARK(BM_PqxReadModelsWithCameras)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
