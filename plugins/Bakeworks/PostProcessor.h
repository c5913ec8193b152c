#pragma once
// A pass over the finished texels of one layout.

namespace kalvex {

class Layout;

/// A plain object, not a node; it works on the layout it is given and does not own it.
/// Thread-safety: GUI thread only.
class PostProcessor
{
public:
    explicit PostProcessor(Layout *pLayout = nullptr);
    PostProcessor(const PostProcessor &) = default;
    PostProcessor &operator=(const PostProcessor &) = default;
    virtual ~PostProcessor();

    /// Runs the pass over a width × height texel grid; the base raises "Pure virtual
    /// function called".
    virtual void Process(unsigned iWidth, unsigned iHeight);

    /// Whether the image layout's texel holds a face (false for any other layout).
    bool IsProcessed(unsigned iColumn, unsigned iRow) const;
    /// Hands a sample at (a, b) of the tile (fractions from its left and top edges) to the
    /// image layout, on the face and target of texel (column, row).
    virtual void ProcessTexel(float a, float b, unsigned iColumn, unsigned iRow, unsigned iSample);

    Layout *m_pLayout = nullptr;
};

/// Grows the covered texels of a tile outwards, one ring per pass: each new texel is sampled
/// at its own centre on its first covered neighbour's face or, with "Smooth UVs", takes the
/// average colour of its covered neighbours in every enabled image.
class EdgeBleeder : public PostProcessor
{
public:
    EdgeBleeder(Layout *pLayout, unsigned iPasses) : PostProcessor(pLayout), m_iPasses(iPasses) {}
    void Process(unsigned iWidth, unsigned iHeight) override;
    unsigned m_iPasses;
};

/// Adds samples on a circle of 0.4 texel inside every covered texel whose colour differs
/// from its four neighbours by more than the threshold.
class AntiAliaser : public PostProcessor
{
public:
    AntiAliaser(Layout *pLayout, unsigned iSamples, float fThreshold)
        : PostProcessor(pLayout), m_iSamples(iSamples), m_fThreshold(fThreshold)
    {
    }
    void Process(unsigned iWidth, unsigned iHeight) override;
    unsigned m_iSamples;
    float m_fThreshold;
};

} // namespace kalvex
