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
#include "RingBleed.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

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
    if (bSmooth)
        for (const Component *pComponent : pMapper->m_aComponents)
            if (auto *pUtilizer = dynamic_cast<ImageUtilizer *>(pComponent->m_pUtilizer);
                pComponent->m_bEnabled.Value() && pUtilizer && pUtilizer->m_pImage)
                aImages.push_back(pUtilizer->m_pImage);

    RingBleed cRings{int(iWidth), int(iHeight)};
    for (unsigned y = 0; y < iHeight; ++y)
        for (unsigned x = 0; x < iWidth; ++x)
            if (IsProcessed(x, y))
                cRings.Cover(int(x), int(y));
    // Samples go to the run from this thread only; a ring reads texels covered before it.
    cRings.Run(
        int(std::min(m_iPasses, 0x7FFFFFFFu)), false,
        [&](int, size_t) {
            if (bSmooth)
                pLayout->Flush();
        },
        [&](int x, int y, const uint8_t *aNeighbours, int iCount) {
            const RingBleed::Offset &cFirst = RingBleed::s_aNeighbours[aNeighbours[0]];
            const unsigned sx = unsigned(x + cFirst.dx), sy = unsigned(y + cFirst.dy);
            if (!bSmooth)
            {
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
            pLayout->SetTexelIndices(unsigned(x), unsigned(y), pLayout->FaceIndexAt(sx, sy), pLayout->TargetIndexAt(sx, sy));
        });
}

void AntiAliaser::Process(unsigned iWidth, unsigned iHeight)
{
    auto *pLayout = dynamic_cast<ImageLayout *>(m_pLayout);
    if (!pLayout || m_iSamples == 0)
        return;
    const float fStep = 6.283f / float(m_iSamples);
    float fThreshold = m_fThreshold;
    Mapper *pMapper = pLayout->Extraction();
    if (!pMapper)
        return;
    if (const auto *pCaster = dynamic_cast<const RayCaster *>(pMapper->m_pLocator.Value()))
        fThreshold = pCaster->m_fRayRange.Value() / 10.0f;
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
    uint64_t iEdges = 0;
    for (unsigned x = 1; x + 1 < iWidth; ++x)
        for (unsigned y = 1; y + 1 < iHeight; ++y)
        {
            if (!IsProcessed(x, y))
                continue;
            const Color c = pCompared->ColorAt(x, y);
            float fSum = 0.0f;
            const unsigned aNeighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto &n : aNeighbours)
            {
                const Color d = pCompared->ColorAt(n[0], n[1]);
                fSum += std::max({std::abs(d.r - c.r), std::abs(d.g - c.g), std::abs(d.b - c.b)});
            }
            if (!(fSum > fThreshold))
                continue;
            ++iEdges;
            for (unsigned k = 0; k < m_iSamples; ++k)
            {
                const float fAngle = float(k) * fStep + float(x) + float(y);
                ProcessTexel((float(x) + 0.5f + 0.4f * std::sin(fAngle)) / float(iWidth),
                             (float(y) + 0.5f + 0.4f * std::cos(fAngle)) / float(iHeight), x, y, k + 1);
            }
        }
    const uint64_t iTexels = uint64_t(iWidth) * iHeight;
    Kernel()->Log(QStringLiteral("Anti-aliasing: %1%\n").arg(iTexels ? iEdges * 100 / iTexels : 0));
}

} // namespace kalvex
