// The brush strength as the named functions set it: through the current operation, else on
// the built-in brush within its maximum.
#include "interaction/GUIInterface.h"

#include "BrushOperation.h"
#include "brush/Brush.h"

#include <algorithm>

namespace GUI {

void Interface::SetBrushStrength(float fStrength)
{
    if (IsBuiltInBrush())
        m_pBrush->SetStrength(std::min(fStrength, m_pBrush->m_fMaxStrength));
    else if (m_pOperation)
        m_pOperation->SetBrushStrength(fStrength);
}

} // namespace GUI
