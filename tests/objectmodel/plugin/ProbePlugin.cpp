// A plug-in built only for the tests: one class derived from a framework class, registered
// when the library loads, that does not supply the operation its base leaves open.
#include "Selector.h"

namespace {

class ProbeSelector : public kalvex::Selector
{
    KALVEX_DECLARE_CLASS(ProbeSelector)
};

} // namespace

kalvex::ClassDesc ProbeSelector::s_cMyClass(kalvex::Selector::StaticClass(), kalvex::Selector::StaticClass(),
                                            QStringLiteral("ProbeSelector"), QStringLiteral("Probe Selector"),
                                            &ProbeSelector::CreateInstances, 0, 0);
