#pragma once
// The image filter "Gaussian Blur": a separable blur of one- and four-channel images that
// averages four centred box windows per output, so that its cost per pixel does not depend on
// the radius. Callers get it from the class registry as the preferred ImageFilter, pass the
// radius (a float) as the parameter block and process a source into an empty destination.
// Thread-safety: one filter per thread; the four-channel 8-bit blur runs on all processors.

#include "AttributeFloatRange.h"
#include "ImageFilter.h"

class Softfocus : public kalvex::ImageFilter
{
    KALVEX_DECLARE_CLASS(Softfocus)

public:
    Softfocus();
    ~Softfocus() override;

    /// A block of 4 bytes is the radius; any other size changes nothing.
    void setParameterBlock(void *pBlock, int iSize) override;
    int getParameterBlockSize() const override;
    const void *getParameterBlockPtr() const override;
    using kalvex::ImageFilter::ProcessFilter;
    /// Blurs the source into the destination, which is created with the source's layout.
    void ProcessFilter(kalvex::Image *pSource, kalvex::Image *pDestination) override;

    /// The radius ProcessFilter uses: 1 to 64 in the editor.
    kalvex::AttributeFloatRange m_fRadiusAttribute;

private:
    float m_fRadius = 1.f;
};
