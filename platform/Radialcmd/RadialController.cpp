/*
 * Hands out one shared controller, created on the first call.
 */
#include "Radialcmd/RadialController.h"

namespace orvt::Radialcmd {

RadialController &RadialController::Instance()
{
    static RadialController s_cController;
    return s_cController;
}

} // namespace orvt::Radialcmd
