/*
 * Holds a square of float weights for an image filter, together with a 16-bit copy of them for
 * integer arithmetic. The weights are either copied from the caller or computed by Rebuild from
 * sharpness, radius and sigma; the parameter setters store their value and rebuild the whole
 * square. Rebuild, SetValuesFrom and the copy constructor each finish with UpdateFixedPoint, so
 * the integer table follows the float weights. That table may be absent, and its users must check
 * for null.
 */
#include "ConvolutionKernel.h"

#include "Error.h"
#include "LogFile.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kalvex {

namespace {

// The largest float below 32767/2048: any weight strictly inside ±s_fFixedPointBound fits
// a signed 16-bit value with 11 fraction bits.
constexpr float s_fFixedPointBound = 15.9995108f;
static_assert(std::bit_cast<uint32_t>(s_fFixedPointBound) == std::bit_cast<uint32_t>(32767.0f / 2048.0f) - 1);

// Keeps the Gaussian's variance above zero at ordinary radii: radius 1 with this sigma gives about
// 1e-10, which still divides.
constexpr float s_fMinimumSigma = 0.00001f;

// The largest radius a kernel is built for: 2 × 4096 + 1 = 8193 weights a side, 256 MiB of
// floats. Beyond it, and for NaN or infinite values, the size computation would overflow
// or ask for more memory than any filter can use.
constexpr float s_fMaximumRadius = 4096.0f;

// Raises before anything is sized, so that the kernel keeps its weights and parameters.
void CheckParameters(float fRadius, float fSigma, const char *pFunction)
{
    // Callers clamp first, so a negative radius arrives here as 0. NaN passes the clamps, because
    // its comparisons are false, and is caught here.
    if (!std::isfinite(fRadius) || fRadius > s_fMaximumRadius)
        throw new Error(Error::tr("Convolution kernel radius %1 is not a number from 0 to %2")
                            .arg(double(fRadius))
                            .arg(double(s_fMaximumRadius)),
                        Error::ecGeneral, pFunction, __FILE__, __LINE__);
    if (!std::isfinite(fSigma) || !std::isfinite(fRadius * fSigma))
        throw new Error(Error::tr("Convolution kernel sigma %1 is not a finite number").arg(double(fSigma)),
                        Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

// The size is widened before it is squared, so the product is not computed in int. Size 0 asks for
// one byte, which leaves null to mean failure alone.
float *AllocateValues(int iSize)
{
    const size_t iBytes = size_t(iSize) * size_t(iSize) * sizeof(float);
    float *pValues = static_cast<float *>(std::malloc(iBytes ? iBytes : 1));
    if (!pValues)
        Error::ThrowBadAlloc();
    return pValues;
}

} // namespace

ConvolutionKernel::ConvolutionKernel(const ConvolutionKernel &cOther)
    : m_iSize(cOther.m_iSize), m_bComputed(cOther.m_bComputed), m_fSharpness(cOther.m_fSharpness),
      m_fRadius(cOther.m_fRadius), m_fSigma(cOther.m_fSigma)
{
    if (cOther.m_pValues)
    {
        m_pValues = AllocateValues(m_iSize);
        std::memcpy(m_pValues, cOther.m_pValues, size_t(m_iSize) * size_t(m_iSize) * sizeof(float));
    }
    // The table is derived again from the copied weights; the two kernels share no memory.
    UpdateFixedPoint();
}

ConvolutionKernel::ConvolutionKernel(const float *pValues, int iSize)
{
    SetValuesFrom(pValues, iSize);
}

ConvolutionKernel::ConvolutionKernel(float fSharpness, float fRadius, float fSigma)
    : m_bComputed(true), m_fSharpness(fSharpness), m_fRadius(fRadius < 0.0f ? 0.0f : fRadius),
      m_fSigma(fSigma < s_fMinimumSigma ? s_fMinimumSigma : fSigma)
{
    CheckParameters(m_fRadius, m_fSigma, "ConvolutionKernel::ConvolutionKernel");
    Rebuild();
}

ConvolutionKernel::~ConvolutionKernel()
{
    if (m_pValues)
        std::free(m_pValues);
    if (m_pFixedPoint)
        std::free(m_pFixedPoint);
}

// The source must not be this kernel's own weights, since they are freed before the copy. Clearing
// the pointer keeps the destructor from freeing them twice if the allocation throws.
void ConvolutionKernel::SetValues(const float *pValues, int iSize)
{
    if (m_pValues)
    {
        std::free(m_pValues);
        m_pValues = nullptr;
    }
    SetValuesFrom(pValues, iSize);
}

// Overwrites the pointer without freeing it, so the caller must have released any earlier weights.
// The size is 0 until the new block exists. The parameters return to fixed values that do not
// describe the given weights: a later SetSharpness replaces even a 5x5 square with a computed 3x3
// one, from radius 1.5.
void ConvolutionKernel::SetValuesFrom(const float *pValues, int iSize)
{
    m_iSize = 0;
    m_pValues = AllocateValues(iSize);
    m_iSize = iSize;
    if (iSize > 0)
        std::memcpy(m_pValues, pValues, size_t(iSize) * size_t(iSize) * sizeof(float));
    m_bComputed = false;
    m_fSharpness = 0.5f;
    m_fRadius = 1.5f;
    m_fSigma = 1.0f / 3.0f;
    UpdateFixedPoint();
}

void ConvolutionKernel::SetSharpness(float fSharpness)
{
    m_fSharpness = fSharpness;
    Rebuild();
}

void ConvolutionKernel::SetRadius(float fRadius)
{
    const float fClamped = fRadius < 0.0f ? 0.0f : fRadius;
    // Checked before it is stored, so a refused radius leaves the kernel unchanged.
    CheckParameters(fClamped, m_fSigma, "ConvolutionKernel::SetRadius");
    m_fRadius = fClamped;
    Rebuild();
}

void ConvolutionKernel::SetSigma(float fSigma)
{
    const float fClamped = fSigma < s_fMinimumSigma ? s_fMinimumSigma : fSigma;
    CheckParameters(m_fRadius, fClamped, "ConvolutionKernel::SetSigma");
    m_fSigma = fClamped;
    Rebuild();
}

void ConvolutionKernel::Rebuild()
{
    // The fraction of the radius is dropped for the size but kept for the deviation: 1.5 and 1.9
    // both give 3x3, with different weights.
    const int iSize = 2 * int(m_fRadius) + 1;
    if (iSize != m_iSize || !m_pValues)
    {
        if (m_pValues)
            std::free(m_pValues);
        m_pValues = nullptr;
        m_iSize = 0;
        m_pValues = AllocateValues(iSize);
        m_iSize = iSize;
    }
    const int iCount = iSize * iSize;
    const int iHalf = iSize / 2;
    // A zero radius would make the variance 0 and the centre's exponent 0/0, so it takes the
    // branch that leaves an image unchanged.
    if (m_fSharpness != 0.0f && m_fRadius != 0.0f)
    {
        const float fDeviation = m_fRadius * m_fSigma;
        const float fVariance = fDeviation * fDeviation;
        float fSum = 0.0f;
        for (int j = -iHalf; j <= iHalf; ++j)
            for (int k = -iHalf; k <= iHalf; ++k)
            {
                const float fWeight = std::exp(-0.5f * float(j * j + k * k) / fVariance);
                m_pValues[(j + iHalf) * iSize + (k + iHalf)] = fWeight;
                fSum += fWeight;
            }
        // The sum is at least 1, as the centre weight is exp(0). The scaled weights add up to
        // minus the sharpness, and the centre then gains sharpness + 1, so the total is 1 and flat
        // areas keep their brightness. With sharpness 0.5, radius 1.5 and sigma 1/3, the variance
        // is 0.25, the sum about 1.6146, the edge weights about -0.0419 and the centre about
        // 1.1903.
        const float fFactor = -m_fSharpness / fSum;
        for (int i = 0; i < iCount; ++i)
            m_pValues[i] *= fFactor;
        m_pValues[iHalf * iSize + iHalf] += m_fSharpness + 1.0f;
    }
    else
    {
        for (int i = 0; i < iCount; ++i)
            m_pValues[i] = 0.0f;
        m_pValues[iHalf * iSize + iHalf] = 1.0f;
    }
    UpdateFixedPoint();
    m_bComputed = true;
}

void ConvolutionKernel::CopyValues(float *pDestination) const
{
    if (pDestination && m_pValues)
        std::memcpy(pDestination, m_pValues, size_t(m_iSize) * size_t(m_iSize) * sizeof(float));
}

// One weight out of range leaves no table at all, never a partly filled one. The negated test also
// rejects NaN, which a plain out-of-range comparison would let through.
void ConvolutionKernel::UpdateFixedPoint()
{
    if (m_pFixedPoint)
    {
        std::free(m_pFixedPoint);
        m_pFixedPoint = nullptr;
    }
    const int32_t iCount = m_iSize * m_iSize;
    for (int32_t i = 0; i < iCount; ++i)
    {
        const float fWeight = m_pValues[i];
        if (!(fWeight < s_fFixedPointBound && fWeight > -s_fFixedPointBound))
            return;
    }
    // A kernel of size 0 still gets a (non-null) empty block.
    const size_t iBytes = iCount > 0 ? size_t(iCount) * sizeof(int16_t) : 1;
    m_pFixedPoint = static_cast<int16_t *>(std::malloc(iBytes));
    if (!m_pFixedPoint)
        return; // the float weights stay usable; filters fall back to them
    // The cast cuts toward zero: 1.1903 becomes 2437 and -0.0419 becomes -85.
    for (int32_t i = 0; i < iCount; ++i)
        m_pFixedPoint[i] = int16_t(m_pValues[i] * 2048.0f);
}

void ConvolutionKernel::Log() const
{
    QString sText = QStringLiteral("ConvolutionKernel: Sharpness = %1, radius = %2, sigma = %3, Size = %4x%5\n")
                        .arg(m_fSharpness)
                        .arg(m_fRadius)
                        .arg(m_fSigma)
                        .arg(m_iSize)
                        .arg(m_iSize);
    if (m_pValues)
        for (int j = 0; j < m_iSize; ++j)
        {
            QStringList aRow;
            for (int k = 0; k < m_iSize; ++k)
                aRow << QString::number(m_pValues[j * m_iSize + k]);
            sText += aRow.join(QLatin1Char(' ')) + QLatin1Char('\n');
        }
    utils::LogFile::Log(sText);
}

} // namespace kalvex
