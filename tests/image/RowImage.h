#pragma once
// A small in-memory image for the framework's own image code: rows in one vector, reached
// through Data (type 1), with the page geometry, channel layout and fragmentation the test
// sets. It counts the writes the framework announces (setDirty) and the fills it asks for,
// and records each fill's region.

#include "Image.h"
#include "PixelDescriptor.h"

#include <cstring>
#include <vector>

namespace kalvex::test {

class RowImage : public Image
{
public:
    RowImage(int iWidth, int iHeight, PixelDescriptor cLayout = PixelDescriptor(), bool bFragmented = false)
        : m_aBytes(size_t(iWidth) * size_t(iHeight) * size_t(cLayout.PixelSize())), m_bFragmented(bFragmented)
    {
        m_eType = eRowAccess;
        m_cDescriptor.pixel = cLayout;
        m_cDescriptor.bounds = ImgTile(0, 0, iWidth, iHeight);
    }

    using Image::fillTile;
    using Image::ValueAt;

    enum Format Format() override { return m_eFormat; }
    unsigned Width() const override { return unsigned(xSize()); }
    unsigned Height() const override { return unsigned(ySize()); }
    unsigned ChannelCount() const override { return unsigned(cSize()); }
    unsigned BytesPerPixel() const override { return unsigned(getDescriptor().BytesPerPixel()); }
    bool Fragmented() const override { return m_bFragmented; }
    bool Tiled() const override { return m_bTiled; }
    const void *Data(int iRow, bool) const override { return RowAddress(iRow); }
    void *Data(int iRow, bool) override
    {
        ++m_iWritableRows;
        return RowAddress(iRow);
    }
    void setDirty() override { ++m_iDirtyCalls; }
    void fillTile(const ImgTile &cRegion, const void *pValue, const PixelDescriptor *) override
    {
        m_aFills.push_back(cRegion);
        const ImgTile cClipped(cRegion, getBounds());
        const size_t iPixel = size_t(getDescriptor().BytesPerPixel());
        for (int iY = cClipped.y; iY < cClipped.y + cClipped.height; ++iY)
            for (int iX = cClipped.x; iX < cClipped.x + cClipped.width; ++iX)
                std::memcpy(RowAddress(iY) + size_t(iX) * iPixel, pValue, iPixel);
    }
    /// Channel 0 of 1-channel float images only: enough for the sampling tests.
    float ValueAt(unsigned iX, unsigned iY, unsigned iChannel) const override
    {
        float fValue;
        std::memcpy(&fValue, RowAddress(int(iY)) + (size_t(iX) * ChannelCount() + iChannel) * 4, 4);
        return fValue;
    }
    void SetValueAt(unsigned iX, unsigned iY, unsigned iChannel, float fValue) override
    {
        m_aSetValues.push_back({iX, iY, iChannel, fValue});
    }

    unsigned char *Bytes() { return m_aBytes.data(); }
    unsigned char *RowAddress(int iRow) const
    {
        if (iRow < 0 || iRow >= ySize())
            return nullptr;
        return const_cast<unsigned char *>(m_aBytes.data()) + size_t(iRow) * size_t(xSize()) * size_t(getDescriptor().BytesPerPixel());
    }
    void SetType(ImageType eType) { m_eType = eType; }

    struct SetValueCall
    {
        unsigned m_iX, m_iY, m_iChannel;
        float m_fValue;
    };

    std::vector<unsigned char> m_aBytes;
    enum Image::Format m_eFormat = e8integer;
    bool m_bFragmented;
    bool m_bTiled = false;
    int m_iDirtyCalls = 0;
    int m_iWritableRows = 0;
    std::vector<ImgTile> m_aFills;
    std::vector<SetValueCall> m_aSetValues;
};

} // namespace kalvex::test
