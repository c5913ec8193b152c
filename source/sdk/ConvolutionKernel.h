#pragma once
/// \file ConvolutionKernel.h
/// A square filter kernel, given as weights or built as a sharpening kernel.

#include <cstdint>

namespace kalvex {

/// n × n float weights (row after row) with a signed 16-bit fixed-point copy of them
/// (weight × 2048, 11 fraction bits) for the integer image filters. The kernel is either
/// given its weights, or builds a sharpening kernel from a sharpness, a radius and a sigma:
/// a Gaussian of standard deviation radius × sigma, scaled to sum to −sharpness, plus
/// sharpness + 1 at the centre, so that the weights sum to 1.
///
/// Invariant: the fixed-point copy is null or holds the current weights; every change of
/// the weights rebuilds it. Weights whose fixed-point form would not fit 16 bits leave it
/// null. Both blocks are raw heap blocks owned by the kernel.
/// Thread-safety: one thread at a time per kernel; a const kernel may be read by many.
class ConvolutionKernel
{
public:
    /// A real copy of the weights and parameters; the fixed-point copy is rebuilt.
    ConvolutionKernel(const ConvolutionKernel &cOther);
    /// Copies n × n weights; sharpness 0.5, radius 1.5, sigma 1/3, not computed.
    ConvolutionKernel(const float *pValues, int iSize);
    /// A sharpening kernel; a radius below 0 becomes 0, a sigma below 0.00001 becomes 0.00001.
    /// A NaN or infinite radius or sigma, a radius above 4096, or a radius × sigma that is
    /// not finite raises an error (code 4) before anything is sized.
    ConvolutionKernel(float fSharpness, float fRadius, float fSigma);
    ~ConvolutionKernel();
    ConvolutionKernel &operator=(const ConvolutionKernel &) = delete;

    /// Replaces the weights by a copy of n × n given ones and the parameters by their
    /// defaults, as the constructor from weights does.
    void SetValues(const float *pValues, int iSize);
    /// Each setter stores the parameter (radius and sigma with the lower limits of the
    /// constructor) and rebuilds the sharpening kernel; radius and sigma refuse what the
    /// constructor refuses, and the kernel then stays as it was.
    void SetSharpness(float fSharpness);
    void SetRadius(float fRadius);
    void SetSigma(float fSigma);

    float Sharpness() const { return m_fSharpness; }
    float Radius() const { return m_fRadius; }
    float Sigma() const { return m_fSigma; }
    /// n, the number of rows and of columns.
    int Size() const { return m_iSize; }
    /// The weights themselves (no copy), null when the kernel holds none.
    float *Values() const { return m_pValues; }
    /// The fixed-point weights, null when absent.
    const int16_t *FixedPointValues() const { return m_pFixedPoint; }
    /// True when the weights were built from the parameters, false when they were given.
    bool IsComputed() const { return m_bComputed; }

    /// Copies the n × n weights to the destination, which must have room for them; does
    /// nothing for a null destination or a kernel without weights.
    void CopyValues(float *pDestination) const;
    /// Rebuilds the fixed-point copy: weight × 2048 truncated, or no copy at all when a
    /// weight is not strictly within ±15.9995108 (the largest float below 32767/2048), is a
    /// NaN, or the heap cannot supply the block.
    void UpdateFixedPoint();

    /// Logs the parameters and size, then the weights, one row per line.
    void Log() const;

private:
    void SetValuesFrom(const float *pValues, int iSize);
    /// Rebuilds the weights from sharpness, radius and sigma.
    void Rebuild();

    float *m_pValues = nullptr;       ///< n × n, row after row
    int16_t *m_pFixedPoint = nullptr; ///< n × n, in the order of the weights
    int32_t m_iSize = 0;
    bool m_bComputed = false;
    float m_fSharpness = 0.5f;
    float m_fRadius = 1.5f;
    float m_fSigma = 1.0f / 3.0f;
};

} // namespace kalvex
