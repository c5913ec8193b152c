// Brush choice and stroke steps as the named functions drive them: the current brush entry
// with the one before it, the strength setter that respects the brush's maximum, and the
// stroke at the cursor.
#include "interaction/GUIInterface.h"

#include "BrushOperation.h"
#include "brush/Brush.h"

#include <algorithm>

namespace GUI {

void Interface::SetBrushStrength(float fStrength)
{
    if (IsBuiltInBrush())
        m_pCurrentBrush->SetStrength(std::min(fStrength, m_pCurrentBrush->m_fMaxStrength));
    else if (m_pCurrentOperation)
        m_pCurrentOperation->SetBrushStrength(fStrength);
}

void Interface::SelectBrush(::Brush *pBrush, bool)
{
    if (pBrush)
    {
        if (pBrush != m_pCurrentBrush)
        {
            m_pPreviousBrush = m_pCurrentBrush;
            m_pCurrentBrush = pBrush;
        }
        return;
    }
    if (m_bTemporaryBrush && m_pPreviousBrush)
        m_pCurrentBrush = m_pPreviousBrush;
    m_bTemporaryBrush = false;
    m_pPreviousBrush = nullptr;
}

void Interface::StrokeInput(bool bBegin, int iModifier)
{
    if (bBegin)
        m_bStrokeInProgress = true;
    if (m_bStrokeInProgress)
        StrokeAt(m_cPicker, bBegin, iModifier);
}

void Interface::EndStroke(bool bCancel)
{
    if (!m_bStrokeInProgress)
        return;
    m_bStrokeInProgress = false;
    InterfaceServices::EndStroke(bCancel);
}

} // namespace GUI
