#include "interaction/StrokeSmoother.h"

#include "Drawpane/DrawpaneController.h"
#include "PickerLS.h"
#include "interaction/GUIInterface.h"
#include "interaction/StrokeEnvironment.h"

namespace GUI {

StrokeSmoother::StrokeSmoother()
{
    orvt::Drawpane::DrawpaneController::theOne().Initialize(QStringLiteral("English"), QString(), QString());
}

void StrokeSmoother::OnStamp(float fX, float fY)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return;
    kalvex::PickerLS cHits;
    StrokeEnvironment::Current().PickInView(cHits, fX, fY);
    pInterface->ApplyPicks(cHits, false, m_iModifier);
}

} // namespace GUI
