// The camera record of scene files: one procedure writes the current form and reads every
// stored version.
#include "render/XCamera.h"

#include "CurrentGLFunctions.h"
#include "Error.h"
#include "Stream.h"
#include "foundation/XTransformation.h"
#include "render/ImagePlane.h"
#include "render/RecordExchange.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>
#include <memory>

namespace kalvex {
namespace {

using detail::ExchangeRecordAttribute;
using detail::ExchangeRecordValue;

// Fields of a stored record that only older versions hold.
constexpr int s_iVersionWithoutSpare = 1;       // two spare bytes before it
constexpr int s_iVersionWithOrtho = 16;         // before it: 13 spare bytes, no "ortho"
constexpr int s_iVersionWithReserved = 24;      // the reserved triple from it on
constexpr int s_iVersionWithFloatMatrices = 37; // the matrices as doubles before it
constexpr int s_iVersionWithName = 68;          // the name from it on, up to the tree record
constexpr int s_iVersionWithRotationCenter = 106;
constexpr int s_iVersionWithLocks = 108;
constexpr int s_iVersionWithImagePlaneRecord = 109; // up to the tree record
constexpr int s_iVersionWithTree = 300;         // the tree record replaces the transformation's

bool IsFiniteRecordVector(const Vector &cV)
{
    return std::isfinite(cV.x) && std::isfinite(cV.y) && std::isfinite(cV.z);
}

void SkipSpareBytes(Stream &cStream, uint64_t iBytes)
{
    char aSpare[16] = {};
    if (cStream.IsStoring())
        cStream.Write(aSpare, iBytes);
    else
    {
        cStream.RequireBytes(iBytes);
        if (cStream.Read(aSpare, iBytes) != iBytes)
            cStream.ReportCorruption();
    }
}

void ExchangeRecordMatrix(Stream &cStream, Matrix &cMatrix)
{
    if (!cStream.IsOlderThan(s_iVersionWithFloatMatrices))
    {
        ExchangeRecordValue(cStream, cMatrix);
        return;
    }
    double aElements[16];
    for (int i = 0; i < 16; ++i)
        aElements[i] = double(static_cast<const float *>(cMatrix)[i]);
    for (double &dElement : aElements)
        ExchangeRecordValue(cStream, dElement);
    cMatrix = Matrix(aElements);
}

} // namespace

void XCamera::Serialize(Stream &cStream)
{
    const bool bLoading = !cStream.IsStoring();
    if (bLoading)
    {
        // The children stored in the file replace the ones the camera was built with.
        for (TreeNode *pChild : {static_cast<TreeNode *>(ImagePlane()), static_cast<TreeNode *>(Stencil())})
            if (pChild)
            {
                RemoveChild(pChild);
                delete pChild;
            }
    }

    ExchangeRecordValue(cStream, m_cRedrawRegion);
    if (cStream.IsOlderThan(s_iVersionWithoutSpare))
        SkipSpareBytes(cStream, 2);
    ExchangeRecordAttribute(cStream, m_fFOV);
    ExchangeRecordAttribute(cStream, m_fNear);
    ExchangeRecordAttribute(cStream, m_fFar);
    ExchangeRecordValue(cStream, m_fAspectRatio);
    ExchangeRecordValue(cStream, m_cYawPitchRoll);
    ExchangeRecordAttribute(cStream, m_cAim);
    if (cStream.IsOlderThan(s_iVersionWithOrtho))
        SkipSpareBytes(cStream, 13);
    if (!cStream.IsOlderThan(s_iVersionWithReserved))
        ExchangeRecordValue(cStream, m_cReserved);
    ExchangeRecordMatrix(cStream, m_cViewMatrix);
    ExchangeRecordMatrix(cStream, m_cProjectionMatrix);
    ExchangeRecordValue(cStream, m_aViewport);
    if (!cStream.IsOlderThan(s_iVersionWithOrtho))
        ExchangeRecordAttribute(cStream, m_bOrtho);

    if (cStream.IsOlderThan(s_iVersionWithTree))
    {
        if (!cStream.IsOlderThan(s_iVersionWithName))
        {
            QString sName = Name();
            cStream == sName;
            if (bLoading)
                SetName(sName);
        }
        // Records of these versions carry the camera's placement themselves: a camera read
        // without a transformation gets one; one written without it writes a neutral one.
        XTransformation *pTransformation = TransformationImpl();
        std::unique_ptr<XTransformation> pNeutral;
        if (!pTransformation && bLoading)
        {
            pTransformation = new XTransformation();
            pTransformation->AddChild(this, false);
        }
        else if (!pTransformation)
        {
            pNeutral = std::make_unique<XTransformation>();
            pTransformation = pNeutral.get();
        }
        // That record has a fixed size at these versions: flags, eight matrices, position and
        // scale, then rotation (from 211) and pivot (from 214). A record cut inside it is
        // corrupt, and would otherwise leave the placement half read.
        const uint64_t iSize = 5 + 8 * sizeof(kalvex::Matrix) + 2 * sizeof(Vector) +
                               (cStream.IsOlderThan(211) ? 0 : sizeof(Vector)) +
                               (cStream.IsOlderThan(214) ? 0 : sizeof(Vector));
        if (bLoading)
            cStream.RequireBytes(iSize);
        const uint64_t iStart = cStream.CurrentPosition();
        pTransformation->Serialize(cStream);
        if (bLoading && cStream.CurrentPosition() - iStart != iSize)
            cStream.ReportCorruption();
    }
    else
        TreeNode::Serialize(cStream);

    if (bLoading)
    {
        // The viewport is the one of the context the camera is loaded into.
        int32_t aViewport[4] = {0, 0, 0, 0};
        if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
            pGL->glGetIntegerv(GL_VIEWPORT, aViewport);
        SetViewport(aViewport[0], aViewport[1], aViewport[2], aViewport[3]);
        UpdateViewToTargetScale();
    }

    if (!cStream.IsOlderThan(s_iVersionWithRotationCenter))
        ExchangeRecordAttribute(cStream, m_cRotationCenter);
    if (!cStream.IsOlderThan(s_iVersionWithLocks))
    {
        ExchangeRecordAttribute(cStream, m_bLockPan);
        ExchangeRecordAttribute(cStream, m_bLockRotate);
        ExchangeRecordAttribute(cStream, m_bLockZoom);
    }
    if (!cStream.IsOlderThan(s_iVersionWithImagePlaneRecord) && cStream.IsOlderThan(s_iVersionWithTree))
    {
        // The image plane of these versions is read into a temporary plane and dropped; a
        // camera written at these versions writes a new plane's record.
        auto pDropped = std::make_unique<kalvex::ImagePlane>();
        pDropped->Initialize();
        pDropped->Serialize(cStream);
    }

    if (bLoading)
    {
        const bool bSound = std::isfinite(FOV()) && std::isfinite(Near()) && std::isfinite(Far()) &&
                            std::isfinite(m_fAspectRatio) && IsFiniteRecordVector(m_cYawPitchRoll) &&
                            IsFiniteRecordVector(Aim()) && IsFiniteRecordVector(m_cRotationCenter.Value());
        if (!bSound)
            cStream.ReportCorruption();
    }
}

} // namespace kalvex
