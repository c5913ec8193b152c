#include "Usagelog/UlgFacade.h"

namespace orvt::Usagelog {

void UlgFacade::DisplayOptInDialog(QWidget *, bool)
{
}

void UlgFacade::SendWaypoint(const QString &, const QString &, const QString &, const QString &)
{
}

} // namespace orvt::Usagelog
