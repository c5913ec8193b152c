/*
 * Loads a template on construction and leaves sizing and picking to derived classes; calling
 * either base version ends in ThrowNotOverridden with the method's name.
 */
#include "ScreenSpacePicker.h"

namespace kalvex {

ScreenSpacePicker::ScreenSpacePicker()
{
    LoadTemplate(QString(), false);
}

ScreenSpacePicker::~ScreenSpacePicker() = default;

void ScreenSpacePicker::SetFramebufferSize(unsigned, unsigned)
{
    ThrowNotOverridden("kalvex::ScreenSpacePicker::SetFramebufferSize");
}

bool ScreenSpacePicker::Pick(const Camera *, float, float, SurfacePoint &)
{
    ThrowNotOverridden("kalvex::ScreenSpacePicker::Pick");
}

} // namespace kalvex
