// Version-6 camera fields of a model record, and the producer cameras' correction: a model
// record carries its camera's properties among its own, and their copy onto the camera may
// overwrite what the camera record gave a producer camera.
#include "readers/KPqxReaderNative6.h"

#include "geometry/KPqxSceneCameras.h"
#include "readers/KPqxCameraFields.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {
namespace {

/// The most a component of a producer camera's position may move before the record's values
/// are taken back.
constexpr double cProducerPositionTolerance = 0.000001;

bool IsProducerCameraName(const char *pName)
{
    for (int i = 0; i < KPqxSceneCameras::eProducerCameraCount; ++i)
        if (std::strcmp(pName, KPqxSceneCameras::GetDefaultProducerCameraName(i)) == 0)
            return true;
    return false;
}

KPqxVector4 VectorOf(const KPqxProperty &pProperty)
{
    const pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
    return KPqxVector4(lValue[0], lValue[1], lValue[2], 0.0);
}

void SetVector(KPqxProperty &pProperty, const KPqxVector4 &pValue)
{
    const pqxDouble3 lValue{{pValue[0], pValue[1], pValue[2]}};
    pProperty.Set(&lValue, ePqxDouble3);
}

} // namespace

bool KPqxReaderNative6::ReadCamera(KPqxCamera *pCamera)
{
    if (!pCamera || !mFile)
        return true;
    KPqxCameraFields::ReadCamera(*mFile, *pCamera);
    mLastCameraPosition = VectorOf(pCamera->Position);
    mLastCameraUpVector = VectorOf(pCamera->UpVector);
    mLastCameraInterest = VectorOf(pCamera->InterestPosition);
    return true;
}

void KPqxReaderNative6::CorrectProducerCamera(KPqxNode *pNode)
{
    KPqxCamera *lCamera = pNode ? pNode->GetCamera() : nullptr;
    if (!lCamera || !IsProducerCameraName(pNode->GetName()))
        return;
    const KPqxVector4 lPosition = VectorOf(lCamera->Position);
    bool lMoved = false;
    for (int i = 0; i < 3; ++i)
        lMoved = lMoved || std::fabs(lPosition[i] - mLastCameraPosition[i]) > cProducerPositionTolerance;
    if (!lMoved)
        return;
    SetVector(lCamera->Position, mLastCameraPosition);
    SetVector(lCamera->UpVector, mLastCameraUpVector);
    SetVector(lCamera->InterestPosition, mLastCameraInterest);
}

} // namespace pqxsdk_2012_0
