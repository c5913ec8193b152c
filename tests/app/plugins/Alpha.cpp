// A test plug-in that links the test plug-in Beta, so it loads only once Beta is loaded: one
// record and one viewport filter, whose requirement comes from Beta.
#include "Plugin.h"
#include "ViewPortFilter.h"

int BetaRequirement();

namespace {

class AlphaFilter : public kalvex::ViewPortFilter
{
    KALVEX_DECLARE_CLASS(AlphaFilter)

public:
    int Requirement() const override { return BetaRequirement(); }
    void Process(kalvex::ViewPortState &) override {}
};

const kalvex::Plugin s_cRecord(QStringLiteral("Alpha"), QStringLiteral("Needs Beta"), QStringLiteral("Tests"),
                               QStringLiteral("https://example.invalid/alpha"), QStringLiteral("now"), nullptr);

} // namespace

kalvex::ClassDesc AlphaFilter::s_cMyClass(kalvex::ViewPortFilter::StaticClass(), kalvex::ViewPortFilter::StaticClass(),
                                          QStringLiteral("AlphaFilter"), QStringLiteral("Alpha Filter"),
                                          &AlphaFilter::CreateInstances, 0, 0);
