#include "interaction/StrokeSmoother.h"

#include "Drawpane/DrawpaneController.h"
#include "PickerLS.h"
#include "interaction/GUIInterface.h"
#include "interaction/StrokeEnvironment.h"

#include <utility>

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
    struct Stamping
    {
        bool &m_bFlag;
        const bool m_bWas;
        ~Stamping() { m_bFlag = m_bWas; }
    } cStamping{m_bStamping, std::exchange(m_bStamping, true)};
    pInterface->ApplyPicks(cHits, false, m_iModifier);
}

} // namespace GUI
