#pragma once
// Images and a texture for the brush mask tests: the texture records what it was given and
// answers Activate and Deactivate as told; images are the concrete images of the registry.

#include "ClassDesc.h"
#include "Image.h"
#include "Kernel.h"
#include "ImageStore/ImageStore.h"
#include "Texture.h"

namespace kalvex::test {

/// Registered above every other texture, so that masks and stencils make this one.
class RecordingTexture : public Texture
{
    KALVEX_DECLARE_CLASS(RecordingTexture)

public:
    using Texture::Create;
    void Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat) override
    {
        m_iWidth = iWidth;
        m_iHeight = iHeight;
        m_iChannels = iChannels;
        m_eFormat = eFormat;
        m_fFirstValue = -1.0f;
        ++m_iCreates;
    }
    /// Keeps the size, layout and the first pixel's first channel of the upload.
    void CopyFrom(Image *pSource) override
    {
        m_iWidth = pSource->Width();
        m_iHeight = pSource->Height();
        m_iChannels = pSource->ChannelCount();
        m_eFormat = pSource->Format();
        m_fFirstValue = pSource->ValueAt(0u, 0u, 0u);
        m_pLastSource = pSource;
        ++m_iUploads;
    }
    unsigned Width() const override { return m_iWidth; }
    unsigned Height() const override { return m_iHeight; }
    enum Image::Format Format() override { return m_eFormat; }
    bool Activate() const override
    {
        ++m_iActivations;
        return m_bAnswer;
    }
    bool Deactivate() const override
    {
        ++m_iDeactivations;
        return m_bAnswer;
    }

    unsigned m_iWidth = 0, m_iHeight = 0, m_iChannels = 0;
    enum Image::Format m_eFormat = Image::e8integer;
    float m_fFirstValue = -1.0f;
    const Image *m_pLastSource = nullptr;
    int m_iCreates = 0, m_iUploads = 0;
    mutable int m_iActivations = 0, m_iDeactivations = 0;
    bool m_bAnswer = true;
};

inline ClassDesc RecordingTexture::s_cMyClass(Texture::StaticClass(), Texture::StaticClass(),
                                              QStringLiteral("BrushTestTexture"), QStringLiteral("BrushTestTexture"),
                                              &RecordingTexture::CreateInstances, 1000, 0);

/// The concrete image class, named so that the image library stays linked.
inline const ClassDesc *ConcreteImageClass()
{
    return ImageStore::StaticClass();
}

/// A new image of the registry's concrete class, every pixel (g, g, g, 1) or the colour given.
inline Image *FilledImage(unsigned iWidth, unsigned iHeight, float fRed, float fGreen, float fBlue)
{
    auto *pImage = dynamic_cast<Image *>(Kernel()->CreateClassInstance(ConcreteImageClass()));
    pImage->Create(iWidth, iHeight, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
        {
            pImage->SetValueAt(x, y, 0, fRed);
            pImage->SetValueAt(x, y, 1, fGreen);
            pImage->SetValueAt(x, y, 2, fBlue);
            pImage->SetValueAt(x, y, 3, 1.0f);
        }
    return pImage;
}

inline RecordingTexture *Recording(Texture *pTexture)
{
    return dynamic_cast<RecordingTexture *>(pTexture);
}

} // namespace kalvex::test
