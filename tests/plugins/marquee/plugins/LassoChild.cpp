// A test plug-in that derives a brush from the marquee brush through its public header and
// links the marquee plug-in, so it loads only once that one is loaded.
#include "marquee/MarqueeBrush.h"

#include "Plugin.h"

namespace {

class LassoChildBrush : public kalvex::MarqueeBrush
{
    KALVEX_DECLARE_CLASS(LassoChildBrush)

public:
    void ProcessMarqueeVertex(unsigned, unsigned, float) override { ++m_iVertices; }
    int m_iVertices = 0;
};

const kalvex::Plugin s_cRecord(QStringLiteral("LassoChild"), QStringLiteral("Derives from the marquee brush"),
                               QStringLiteral("Tests"), QString(), QStringLiteral("now"), nullptr);

} // namespace

kalvex::ClassDesc LassoChildBrush::s_cMyClass(kalvex::MarqueeBrush::StaticClass(), kalvex::MarqueeBrush::StaticClass(),
                                              QStringLiteral("LassoChildBrush"), QStringLiteral("Lasso Child"),
                                              &LassoChildBrush::CreateInstances, 0, 0);
