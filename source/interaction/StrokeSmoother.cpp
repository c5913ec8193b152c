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
    // A stamp that comes after a dab has ended the stroke (on a mesh that refuses it) has no
    // stroke to go to.
    Interface *pInterface = Interface::Current();
    if (!pInterface || !pInterface->IsStrokeInProgress())
        return;
    kalvex::PickerLS cHits;
    StrokeEnvironment::Current().PickInView(cHits, fX, fY);
    pInterface->ApplyPicks(cHits, false, m_iModifier);
}

} // namespace GUI
