#pragma once
// Pixel patterns and preference settings shared by the texture plug-in's tests.

#include "Image.h"
#include "AttributeInstance.h"
#include "HalfFloat.h"

#include <cstring>
#include <vector>

namespace kalvex::test {

/// Sets a preference of the plug-in for the lifetime of the object.
class PreferenceSetting
{
public:
    PreferenceSetting(AttributeInstance<bool> *pPreference, bool bValue)
        : m_pPreference(pPreference), m_bBefore(pPreference->Value())
    {
        m_pPreference->SetValue(bValue, 1);
    }
    ~PreferenceSetting() { m_pPreference->SetValue(m_bBefore, 1); }
    PreferenceSetting(const PreferenceSetting &) = delete;
    PreferenceSetting &operator=(const PreferenceSetting &) = delete;

private:
    AttributeInstance<bool> *m_pPreference;
    bool m_bBefore;
};

/// The pattern's value of a channel in eighths of full intensity (0 to 7/8), different in
/// every channel of neighbouring texels.
inline int PatternStep(int x, int y, int c)
{
    return (x * 3 + y * 5 + c * 7) % 8;
}

/// Fills the image with a pattern that every format holds exactly: bytes step × 32 + channel
/// for 8-bit images, step × 8192 + channel for 16-bit ones, eighths as half or float values.
inline void FillPattern(Image &cImage)
{
    const PixelDescriptor cLayout = cImage.getDescriptor().pixel;
    const int iChannels = cLayout.channels;
    std::vector<unsigned char> aPixels(size_t(cImage.xSize()) * size_t(cImage.ySize()) * size_t(cLayout.PixelSize()));
    for (int y = 0; y < cImage.ySize(); ++y)
        for (int x = 0; x < cImage.xSize(); ++x)
            for (int c = 0; c < iChannels; ++c)
            {
                const size_t i = (size_t(y) * size_t(cImage.xSize()) + size_t(x)) * size_t(iChannels) + size_t(c);
                const int iStep = PatternStep(x, y, c);
                switch (cLayout.type)
                {
                case PixelDescriptor::eUChar:
                    aPixels[i] = static_cast<unsigned char>(iStep * 32 + c);
                    break;
                case PixelDescriptor::eUShort:
                {
                    const uint16_t iValue = uint16_t(iStep * 8192 + c);
                    std::memcpy(aPixels.data() + 2 * i, &iValue, 2);
                    break;
                }
                case PixelDescriptor::eHalf:
                {
                    const uint16_t iHalf = FloatToHalf(float(iStep) / 8.0f);
                    std::memcpy(aPixels.data() + 2 * i, &iHalf, 2);
                    break;
                }
                default:
                {
                    const float fValue = float(iStep) / 8.0f;
                    std::memcpy(aPixels.data() + 4 * i, &fValue, 4);
                    break;
                }
                }
            }
    cImage.setTile(0, 0, cImage.xSize(), cImage.ySize(), aPixels.data(), &cLayout);
}

} // namespace kalvex::test
