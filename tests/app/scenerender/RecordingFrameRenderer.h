#pragma once
// A frame renderer double for the kernel's scene renders: a 640 × 480 view whose frames are
// synthetic. Each frame records its size and the active camera's 2D zoom and pan, and shows
// the part of an endless analytic picture that the test says the frame covers (the tiles'
// origins in call order), bottom row first as rendered frames are.

#include "Camera.h"
#include "Error.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "app/SceneFrameRenderer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kalvex::test {

/// The analytic picture: one RGBA pixel per (x, y), y from the top.
inline std::array<uint8_t, 4> PatternPixel(int iX, int iY)
{
    return {uint8_t(iX & 255), uint8_t(iY & 255), uint8_t((iX >> 8) * 8 + (iY >> 8)), 255};
}

/// A camera that only keeps what the renders touch: projection, distance to its aim, moves
/// forward and the 2D zoom and pan.
class RecordingCamera : public Camera
{
public:
    bool Orthographic() const override { return m_bOrthographic; }
    Vector Aim() const override { return Vector(0.0f, 0.0f, 0.0f); }
    Vector Position() const override { return Vector(0.0f, 0.0f, m_fDistance); }
    void MoveForward(float fDistance) override
    {
        m_aMoves.push_back(fDistance);
        m_fDistance -= fDistance;
    }
    float Scale2D() const override { return m_fScale2D; }
    void SetScale2D(float fScale) override { m_fScale2D = fScale; }
    Vector Position2D() const override { return m_cPosition2D; }
    void SetPosition2D(const Vector &cPosition) override { m_cPosition2D = cPosition; }

    bool m_bOrthographic = false;
    float m_fDistance = 10.0f;
    std::vector<float> m_aMoves;
    float m_fScale2D = 1.5f;
    Vector m_cPosition2D = Vector(0.25f, -0.5f, 0.0f);
};

struct FrameCall
{
    int m_iWidth;
    int m_iHeight;
    float m_fScale2D;
    Vector m_cPosition2D;
    float m_fCameraDistance;
};

class RecordingFrameRenderer : public detail::SceneFrameRenderer
{
public:
    RecordingFrameRenderer() : m_pPrevious(detail::SetFrameRenderer(this))
    {
        // The concrete image is linked only when a symbol of it is used.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    }
    ~RecordingFrameRenderer() override { detail::SetFrameRenderer(m_pPrevious); }
    RecordingFrameRenderer(const RecordingFrameRenderer &) = delete;
    RecordingFrameRenderer &operator=(const RecordingFrameRenderer &) = delete;

    int Width() const override { return m_iWidth; }
    int Height() const override { return m_iHeight; }
    Camera *ViewCamera() const override { return const_cast<RecordingCamera *>(&m_cCamera); }
    Camera *ActiveCamera() const override { return const_cast<RecordingCamera *>(&m_cCamera); }
    void Resize(int iWidth, int iHeight) override
    {
        m_iWidth = iWidth;
        m_iHeight = iHeight;
    }
    void RenderFrame(int iWidth, int iHeight, Image &cTarget, bool bTiled) override
    {
        m_aSwitchesAtFrame.push_back(m_cSwitches);
        if (m_fAtFrame)
            m_fAtFrame();
        if (m_bThrow)
            throw new Error(QStringLiteral("frame failed"), Error::ecGeneral, "test", nullptr, 0);
        m_aFrames.push_back({iWidth, iHeight, m_cCamera.m_fScale2D, m_cCamera.m_cPosition2D, m_cCamera.m_fDistance});
        const size_t iFrame = m_aFrames.size() - 1;
        const int iX0 = iFrame < m_aOrigins.size() ? m_aOrigins[iFrame][0] : 0;
        const int iY0 = iFrame < m_aOrigins.size() ? m_aOrigins[iFrame][1] : 0;
        const int iFrameWidth = m_iFrameWidth > 0 ? m_iFrameWidth : iWidth;
        const int iFrameHeight = m_iFrameHeight > 0 ? m_iFrameHeight : iHeight;
        cTarget.Create(unsigned(iFrameWidth), unsigned(iFrameHeight), 4, Image::e8integer, bTiled, PixelDescriptor::eRGBA);
        std::vector<uint8_t> aPixels(size_t(iFrameWidth) * size_t(iFrameHeight) * 4);
        for (int r = 0; r < iFrameHeight; ++r)
            for (int c = 0; c < iFrameWidth; ++c)
            {
                const auto aPixel = m_fPixel ? m_fPixel(iFrame, c, r) : PatternPixel(iX0 - m_iMargin + c, iY0 - m_iMargin + r);
                std::copy(aPixel.begin(), aPixel.end(), &aPixels[(size_t(iFrameHeight - 1 - r) * size_t(iFrameWidth) + size_t(c)) * 4]);
            }
        cTarget.setSubTile(cTarget.getBounds(), aPixels.data(), cTarget.getBounds(), nullptr);
    }
    int FilterRequirements() const override { return m_iRequirements; }
    void LockFilterCalibration(bool bLock) override { m_aLocks.push_back(bLock); }
    detail::ViewSwitches Switches() const override { return m_cSwitches; }
    void SetSwitches(const detail::ViewSwitches &cSwitches) override { m_cSwitches = cSwitches; }
    kalvex::ViewPort *FilterHost() const override { return nullptr; }
    float WidgetAspectRatio() const override { return 2.0f; }

    int m_iWidth = 640;
    int m_iHeight = 480;
    RecordingCamera m_cCamera;
    /// Where each frame's content starts in the picture (x, y from the top), and the margin
    /// around it that the frame shows as well.
    std::vector<std::array<int, 2>> m_aOrigins;
    int m_iMargin = 0;
    /// A frame of another size than asked for, when set.
    int m_iFrameWidth = 0;
    int m_iFrameHeight = 0;
    int m_iRequirements = 0;
    std::vector<FrameCall> m_aFrames;
    std::vector<bool> m_aLocks;
    detail::ViewSwitches m_cSwitches;
    std::vector<detail::ViewSwitches> m_aSwitchesAtFrame;
    /// Called at each frame, to look at the state the frame sees.
    std::function<void()> m_fAtFrame;
    /// When set, the pixel (x from the left, y from the top) of the frame of that number.
    std::function<std::array<uint8_t, 4>(size_t, int, int)> m_fPixel;
    /// Frames raise an error instead of rendering.
    bool m_bThrow = false;

private:
    detail::SceneFrameRenderer *m_pPrevious;
};

} // namespace kalvex::test
