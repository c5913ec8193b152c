/*
 * Forms the base of the image filters: it copies the filter settings and creates initialized
 * instances, while parameter access and both ProcessFilter overloads end in ThrowNotOverridden
 * until a derived filter replaces them.
 */
#include "ImageFilter.h"

namespace kalvex {

ImageFilter::ImageFilter() : m_sName(QStringLiteral("__INVALID_FILTER__"))
{
}

// The node part starts fresh instead of being copied; only type, supported location and name carry
// over.
ImageFilter::ImageFilter(const ImageFilter &cOther)
    : Node(), m_eType(cOther.m_eType), m_eLocationSupported(cOther.m_eLocationSupported), m_sName(cOther.m_sName)
{
}

ImageFilter &ImageFilter::operator=(const ImageFilter &cOther)
{
    m_eType = cOther.m_eType;
    m_eLocationSupported = cOther.m_eLocationSupported;
    m_sName = cOther.m_sName;
    return *this;
}

ImageFilter::~ImageFilter() = default;

Node *ImageFilter::CreateInstances(unsigned iCount)
{
    // Counts 0 and 1 both yield one plain object; from 2 on the memory comes from new[] and must
    // be released with delete[].
    if (iCount < 2)
    {
        ImageFilter *pFilter = new ImageFilter();
        pFilter->Initialize();
        return pFilter;
    }
    ImageFilter *pFilters = new ImageFilter[iCount];
    for (unsigned i = 0; i < iCount; ++i)
        pFilters[i].Initialize();
    return pFilters;
}

void ImageFilter::setParameterBlock(void *, int)
{
    ThrowNotOverridden("kalvex::ImageFilter::setParameterBlock");
}

int ImageFilter::getParameterBlockSize() const
{
    ThrowNotOverridden("kalvex::ImageFilter::getParameterBlockSize");
}

const void *ImageFilter::getParameterBlockPtr() const
{
    ThrowNotOverridden("kalvex::ImageFilter::getParameterBlockPtr");
}

void ImageFilter::ProcessFilter(Texture *, Texture *)
{
    ThrowNotOverridden("kalvex::ImageFilter::ProcessFilter");
}

void ImageFilter::ProcessFilter(Image *, Image *)
{
    ThrowNotOverridden("kalvex::ImageFilter::ProcessFilter");
}

} // namespace kalvex
