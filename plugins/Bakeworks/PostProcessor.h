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

    Layout *m_pLayout = nullptr;
};

} // namespace kalvex
