#pragma once
// A camera placed under a transformation node for the camera tests, the 3D view's presence
// with a chosen widget and render-target size, and comparisons of vectors.

#include "Error.h"
#include "Stream.h"
#include "Vector.h"
#include "foundation/XTransformation.h"
#include "render/SceneViewPresence.h"
#include "render/XCamera.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>

#include <algorithm>
#include <cstring>
#include <utility>

#include <gtest/gtest.h>

namespace kalvex::test {

/// A camera below its own transformation, placed at the position and looking at the target,
/// which is also its aim. The transformation owns the camera.
struct PlacedCamera
{
    explicit PlacedCamera(const Vector &cPosition = Vector(0.0f, 0.0f, 500.0f),
                          const Vector &cTarget = Vector(0.0f, 0.0f, 0.0f), const Vector &cUp = Vector(0.0f, 1.0f, 0.0f))
        : m_pTransformation(new XTransformation()), m_pCamera(new XCamera())
    {
        m_pTransformation->AddChild(m_pCamera, false);
        m_pCamera->SetPosition(cPosition);
        m_pCamera->SetAim(cTarget);
        m_pCamera->SetTarget(cTarget, cUp);
    }
    ~PlacedCamera() { delete m_pTransformation; }
    PlacedCamera(const PlacedCamera &) = delete;
    PlacedCamera &operator=(const PlacedCamera &) = delete;

    /// What the view caches at the start of a frame: the inverse placement as view matrix,
    /// the viewport, and its aspect ratio.
    void CacheFrame(int iWidth, int iHeight) const
    {
        m_pCamera->SetViewMatrix(m_pTransformation->InversePlacementMatrix());
        m_pCamera->SetViewport(0, 0, iWidth, iHeight);
        m_pCamera->SetAspectRatio(float(iWidth) / float(iHeight));
    }

    XCamera *operator->() const { return m_pCamera; }

    XTransformation *m_pTransformation;
    XCamera *m_pCamera;
};

/// The 3D view exists while the object lives, with the widget and render-target sizes given
/// (an invalid target size: the view has no render target).
class ViewPresence
{
public:
    explicit ViewPresence(QSize cWidget, QSize cTarget = QSize())
    {
        s_cWidget = cWidget;
        s_cTarget = cTarget;
        detail::s_cSceneViewPresence.m_pWidgetSize = [] { return s_cWidget; };
        detail::s_cSceneViewPresence.m_pRenderTargetSize = [] { return s_cTarget; };
    }
    ~ViewPresence() { detail::s_cSceneViewPresence = detail::SceneViewPresence(); }
    ViewPresence(const ViewPresence &) = delete;
    ViewPresence &operator=(const ViewPresence &) = delete;

private:
    static inline QSize s_cWidget;
    static inline QSize s_cTarget;
};

/// A stream over bytes in memory at a chosen version, reading like a file: a read past the
/// end delivers what is left and says so by its count. Corruption raises "corrupt stream".
/// Node references are kept as pointer values.
class RecordStream : public Stream
{
public:
    /// Storing.
    explicit RecordStream(int iVersion) : m_iVersion(iVersion), m_bStoring(true) {}
    /// Loading the bytes.
    RecordStream(int iVersion, QByteArray aBytes) : m_iVersion(iVersion), m_bStoring(false), m_aBytes(std::move(aBytes))
    {
    }

    bool IsStoring() const override { return m_bStoring; }
    bool IsOlderThan(int iVersion) const override { return m_iVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    int Version() const override { return m_iVersion; }
    int ClassVersion(const ClassDesc *pClass) const override { return pClass->FileVersion(); }
    uint64_t CurrentPosition() const override { return m_iPosition; }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_aBytes.append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        const uint64_t iCount = std::min<uint64_t>(iSize, uint64_t(m_aBytes.size()) - m_iPosition);
        std::memcpy(pData, m_aBytes.constData() + m_iPosition, iCount);
        m_iPosition += iCount;
        return iCount;
    }
    void WritePointer(Node *pNode) override { Write(&pNode, sizeof(pNode)); }
    Node *ReadPointer() override
    {
        Node *pNode = nullptr;
        Read(&pNode, sizeof(pNode));
        return pNode;
    }
    void ReportCorruption() override
    {
        throw new Error(QStringLiteral("corrupt stream"), Error::ecGeneral, nullptr, nullptr, 0);
    }

    const QByteArray &Bytes() const { return m_aBytes; }
    /// True when every byte was read.
    bool AtEnd() const { return m_iPosition == uint64_t(m_aBytes.size()); }

private:
    int m_iVersion;
    bool m_bStoring;
    QByteArray m_aBytes;
    uint64_t m_iPosition = 0;
};

inline void ExpectNear(const Vector &cActual, const Vector &cExpected, float fTolerance)
{
    EXPECT_NEAR(cActual.x, cExpected.x, fTolerance);
    EXPECT_NEAR(cActual.y, cExpected.y, fTolerance);
    EXPECT_NEAR(cActual.z, cExpected.z, fTolerance);
}

/// A point that went through normalised depth and back: x and y within the tolerance, the
/// distance along the view within what a float depth can hold. With near 1 and far 10000 one
/// step of a float depth near 1 is d² · (far − near) / (2 · far · near) · 2⁻²⁴ ≈ 0.0075 world
/// units at d = 500, so a few steps make 0.02.
inline void ExpectRoundTrip(const Vector &cActual, const Vector &cExpected, float fTolerance)
{
    EXPECT_NEAR(cActual.x, cExpected.x, fTolerance);
    EXPECT_NEAR(cActual.y, cExpected.y, fTolerance);
    EXPECT_NEAR(cActual.z, cExpected.z, 0.03f);
}

} // namespace kalvex::test
