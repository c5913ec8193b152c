/*
 * Two passes rework an image layout's finished texels: one grows the covered area outwards ring by
 * ring, the other adds samples where a compared image changes sharply. Both take the layout's face
 * index as the coverage map, an index below s_iFirstMark being a face. New samples go through
 * ProcessTexel to the layout, which is told whose face and target to use; only the smoothed
 * bleeding writes pixels and indices itself. Without an ImageLayout neither pass does anything.
 */
#include "PostProcessor.h"

#include "Component.h"
#include "ImageLayout.h"
#include "ImageUtilizer.h"
#include "Mapper.h"
#include "MissingOverride.h"
#include "RayCaster.h"

#include "Color.h"
#include "Image.h"
#include "Kernel.h"
#include "PixelConversion.h"
#include "RingBleed.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kalvex {

namespace {

/// Row y of the image, its first iWidth texels, as floats of all its channels: converted
/// in one run where the image's layout allows it, else channel by channel.
void ReadImageRow(Image &cImage, unsigned y, unsigned iWidth, std::vector<float> &outRow)
{
    const unsigned iChannels = cImage.ChannelCount();
    outRow.resize(size_t(iWidth) * iChannels);
    const PixelDescriptor &cPixel = cImage.getDescriptor().pixel;
    // The conversion in one run needs 1, 3 or 4 channels and a descriptor that agrees with the
    // image's own channel count. A two-channel image, or a row without a data pointer, takes the
    // loop below; both ways give the same packed order, channel k of texel x at x * iChannels + k.
    const bool bConvertible = cPixel.type >= PixelDescriptor::eUChar && cPixel.type <= PixelDescriptor::eFloat &&
                              (iChannels == 1 || iChannels == 3 || iChannels == 4) && int(iChannels) == cPixel.channels;
    const void *pRow = bConvertible ? std::as_const(cImage).Data(int(y), false) : nullptr;
    if (pRow)
    {
        const PixelDescriptor cFloats(int8_t(iChannels), PixelDescriptor::eFloat);
        ConvertPixelRun(outRow.data(), pRow, int(iWidth), cFloats, &cPixel);
        return;
    }
    for (unsigned x = 0; x < iWidth; ++x)
        for (unsigned k = 0; k < iChannels; ++k)
            outRow[size_t(x) * iChannels + k] = cImage.ValueAt(x, y, k);
}

} // namespace

PostProcessor::PostProcessor(Layout *pLayout)
    : m_pLayout(pLayout)
{
}

PostProcessor::~PostProcessor() = default;

void PostProcessor::Process(unsigned, unsigned)
{
    RaisePureVirtualCalled("PostProcessor::Process", "plugins/Bakeworks/PostProcessor", __LINE__);
}

bool PostProcessor::IsProcessed(unsigned iColumn, unsigned iRow) const
{
    const auto *pLayout = dynamic_cast<const ImageLayout *>(m_pLayout);
    return pLayout && pLayout->FaceIndexAt(iColumn, iRow) < ImageLayout::s_iFirstMark;
}

void PostProcessor::ProcessTexel(float a, float b, unsigned iColumn, unsigned iRow, unsigned iSample)
{
    // The face and target come from the given texel, not from the point (a, b). The two may
    // differ: bleeding passes the centre of an empty texel together with the indices of its
    // covered neighbour.
    if (auto *pLayout = dynamic_cast<ImageLayout *>(m_pLayout))
        pLayout->SampleTexel(a, b, pLayout->FaceIndexAt(iColumn, iRow), pLayout->TargetIndexAt(iColumn, iRow), iSample);
}

void EdgeBleeder::Process(unsigned iWidth, unsigned iHeight)
{
    auto *pLayout = dynamic_cast<ImageLayout *>(m_pLayout);
    if (!pLayout || m_iPasses == 0 || iWidth == 0 || iHeight == 0)
        return;
    const Mapper *pMapper = pLayout->Extraction();
    const bool bSmooth = pMapper && pMapper->m_bSmoothUVs.Value();
    std::vector<Image *> aImages;
    // The list is needed for averaging only; without smoothing, new texels are sampled through the
    // layout and it stays empty.
    if (bSmooth)
        for (const Component *pComponent : pMapper->m_aComponents)
            if (auto *pUtilizer = dynamic_cast<ImageUtilizer *>(pComponent->m_pUtilizer);
                pComponent->m_bEnabled.Value() && pUtilizer && pUtilizer->m_pImage)
                aImages.push_back(pUtilizer->m_pImage);

    RingBleed cRings{int(iWidth), int(iHeight)};
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
            if (pLayout->FaceIndexAt(x, y) < ImageLayout::s_iFirstMark)
                cRings.Cover(int(x), int(y));
    // Samples go to the run from this thread only; a ring reads texels covered before it.
    cRings.Run(
        int(std::min(m_iPasses, 0x7FFFFFFFu)), false,
        [&](int, size_t) {
            // Averaging reads colours back from the images, so samples still queued in the layout
            // have to be stored first. The sampled variant reads only indices here.
            if (bSmooth)
                pLayout->Flush();
        },
        [&](int x, int y, const uint8_t *aNeighbours, int iCount) {
            const RingBleed::Offset &cFirst = RingBleed::s_aNeighbours[aNeighbours[0]];
            const unsigned sx = unsigned(x + cFirst.dx), sy = unsigned(y + cFirst.dy);
            if (!bSmooth)
            {
                // The half moves the point to the texel's centre: x = 3 in a width of 8 gives 3.5
                // / 8 = 0.4375.
                ProcessTexel((float(x) + 0.5f) / float(iWidth), (float(y) + 0.5f) / float(iHeight), sx, sy, 0);
                return;
            }
            for (Image *pImage : aImages)
            {
                Color cSum(0.0f, 0.0f, 0.0f, 0.0f);
                for (int i = 0; i < iCount; ++i)
                {
                    const RingBleed::Offset &o = RingBleed::s_aNeighbours[aNeighbours[i]];
                    cSum = cSum + pImage->ColorAt(unsigned(x + o.dx), unsigned(y + o.dy));
                }
                pImage->SetColorAt(unsigned(x), unsigned(y), cSum * (1.0f / float(iCount)));
            }
            // No sample is taken on this path, so the texel gets its indices here, from the first
            // neighbour. They mark it as covered, and a texel of a later ring can copy them in
            // turn.
            pLayout->SetTexelIndices(unsigned(x), unsigned(y), pLayout->FaceIndexAt(sx, sy), pLayout->TargetIndexAt(sx, sy));
        });
}

void AntiAliaser::Process(unsigned iWidth, unsigned iHeight)
{
    auto *pLayout = dynamic_cast<ImageLayout *>(m_pLayout);
    if (!pLayout || m_iSamples == 0)
        return;
    const float fStep = 6.283f / float(m_iSamples);
    // The constructor's threshold survives only if the locator is no RayCaster and a displacement
    // image is found. With a RayCaster it is a tenth of the search distance (2.0 gives 0.2), so
    // that it scales with the displacements; the normal map fallback below sets its own.
    float fThreshold = m_fThreshold;
    Mapper *pMapper = pLayout->Extraction();
    if (!pMapper)
        return;
    if (const auto *pCaster = dynamic_cast<const RayCaster *>(pMapper->m_pLocator.Value()))
        fThreshold = pCaster->m_fRayRange.Value() / 10.0f;
    // The last enabled match in component order wins, and its image pointer is taken as it is,
    // null included.
    const auto LastImage = [&](std::initializer_list<const char *> aClasses) -> Image * {
        Image *pFound = nullptr;
        for (const Component *pComponent : pMapper->m_aComponents)
        {
            auto *pUtilizer = dynamic_cast<ImageUtilizer *>(pComponent->m_pUtilizer);
            if (!pComponent->m_bEnabled.Value() || !pUtilizer)
                continue;
            for (const char *pClass : aClasses)
                if (pComponent->RuntimeClass()->Name() == QLatin1String(pClass))
                    pFound = pUtilizer->m_pImage;
        }
        return pFound;
    };
    Image *pCompared = LastImage({"DisplacementMap", "VectorDisplacementMap"});
    if (!pCompared)
    {
        fThreshold = 0.3f;
        pCompared = LastImage({"NormalMap"});
    }
    if (!pCompared)
        return;
    // The scan reads three rows at once and iWidth texels of each, so the grid needs at least 3 ×
    // 3 texels and the image must cover all of it.
    if (iWidth < 3 || iHeight < 3 || pCompared->Width() < iWidth || pCompared->Height() < iHeight)
    {
        Kernel()->Log(QStringLiteral("Anti-aliasing: %1%\n").arg(0));
        return;
    }
    // Three rows of the compared image as floats (the row above, the row, the row below),
    // so the scan makes no call into the image per texel.
    const unsigned iChannels = std::min(pCompared->ChannelCount(), 3u);
    // The stride counts all channels while the comparison stops after three, so a fourth channel
    // is stepped over but never compared.
    const unsigned iStride = pCompared->ChannelCount();
    std::vector<float> aRows[3];
    for (unsigned k = 0; k < 3; ++k)
        ReadImageRow(*pCompared, k, iWidth, aRows[k]);
    // The largest difference in a single channel: (0.2, 0.5, 0.1) against (0.3, 0.1, 0.1) gives
    // 0.4.
    const auto Difference = [&](const float *c, const float *d) {
        float fMax = 0.0f;
        for (unsigned k = 0; k < iChannels; ++k)
            fMax = std::max(fMax, std::abs(d[k] - c[k]));
        return fMax;
    };
    uint64_t iEdges = 0;
    for (unsigned y = 1; y + 1 < iHeight; ++y)
    {
        if (y > 1)
        {
            // The two swaps turn the rows (a, b, c) into (b, c, a) without copying texels, and the
            // oldest buffer is then refilled with row y + 1. That row is read before the scan
            // samples any of its texels, so the comparison sees the values from before this pass.
            std::swap(aRows[0], aRows[1]);
            std::swap(aRows[1], aRows[2]);
            ReadImageRow(*pCompared, y + 1, iWidth, aRows[2]);
        }
        const float *pAbove = aRows[0].data(), *pRow = aRows[1].data(), *pBelow = aRows[2].data();
        for (unsigned x = 1; x + 1 < iWidth; ++x)
        {
            if (pLayout->FaceIndexAt(x, y) >= ImageLayout::s_iFirstMark)
                continue;
            const float *c = pRow + size_t(x) * iStride;
            // The four differences are added up before the test, so four of 0.1 pass a threshold
            // of 0.3 that none of them passes alone. Neighbours without a face count as well.
            const float fSum = Difference(c, c + iStride) + Difference(c, c - iStride) +
                               Difference(c, pBelow + size_t(x) * iStride) + Difference(c, pAbove + size_t(x) * iStride);
            if (!(fSum > fThreshold))
                continue;
            ++iEdges;
            for (unsigned k = 0; k < m_iSamples; ++k)
            {
                // Adding x + y turns the circle from texel to texel, so neighbours do not share
                // one sample pattern. The radius of 0.4 around the centre keeps each point between
                // 0.1 and 0.9 of its texel. Sample numbers start at 1 here; bleeding uses 0.
                const float fAngle = float(k) * fStep + float(x) + float(y);
                ProcessTexel((float(x) + 0.5f + 0.4f * std::sin(fAngle)) / float(iWidth),
                             (float(y) + 0.5f + 0.4f * std::cos(fAngle)) / float(iHeight), x, y, k + 1);
            }
        }
    }
    const uint64_t iTexels = uint64_t(iWidth) * iHeight;
    // A whole percentage of the full grid, uncovered texels included, rounded down: 150 edges in
    // 10000 texels log 1, and 50 log 0.
    Kernel()->Log(QStringLiteral("Anti-aliasing: %1%\n").arg(iTexels ? iEdges * 100 / iTexels : 0));
}

} // namespace kalvex
