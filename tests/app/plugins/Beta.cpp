// A test plug-in that another test plug-in links: one record, one operation class, and a
// function that the other plug-in calls.
#include "Operation.h"
#include "Plugin.h"

namespace {

class BetaOperation : public kalvex::Operation
{
    KALVEX_DECLARE_CLASS(BetaOperation)
};

const kalvex::Plugin s_cRecord(QStringLiteral("Beta"), QStringLiteral("Linked by Alpha"), QStringLiteral("Tests"),
                               QStringLiteral("https://example.invalid/beta"), QStringLiteral("now"), nullptr);

} // namespace

kalvex::ClassDesc BetaOperation::s_cMyClass(kalvex::Operation::StaticClass(), kalvex::Operation::StaticClass(),
                                            QStringLiteral("BetaOperation"), QStringLiteral("Beta Operation"),
                                            &BetaOperation::CreateInstances, 0, 0);

/// What Alpha's filter answers as its requirement.
int BetaRequirement()
{
    return 16;
}
