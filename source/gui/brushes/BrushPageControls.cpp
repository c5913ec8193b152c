/*
 * Reads and writes a page's controls, looking each one up by name and type on every call, so no
 * pointer to a control is kept. UnitFactor stands apart: it supplies the number by which the brush
 * page divides displayed sizes and strengths.
 */
#include "gui/brushes/BrushPageControls.h"

#include "Kernel.h"
#include "Preferences.h"
#include "gui/widgets/TextSlider.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>

namespace GUI::detail {

void SetEnabled(const QObject *pPage, const char *pName, bool bEnabled)
{
    // findChild searches nested children too, so a control inside a group box is found.
    if (auto *pWidget = Control<QWidget>(pPage, pName))
        pWidget->setEnabled(bEnabled);
}

void SetVisible(const QObject *pPage, const char *pName, bool bVisible)
{
    if (auto *pWidget = Control<QWidget>(pPage, pName))
        pWidget->setVisible(bVisible);
}

// A group box is no QAbstractButton, hence the second lookup. A changed state raises Qt's toggled
// signal, so code that fills a page must guard the slots connected to it.
void SetChecked(const QObject *pPage, const char *pName, bool bChecked)
{
    if (auto *pButton = Control<QAbstractButton>(pPage, pName))
        pButton->setChecked(bChecked);
    else if (auto *pGroup = Control<QGroupBox>(pPage, pName))
        pGroup->setChecked(bChecked);
}

bool IsChecked(const QObject *pPage, const char *pName)
{
    if (auto *pButton = Control<QAbstractButton>(pPage, pName))
        return pButton->isChecked();
    if (auto *pGroup = Control<QGroupBox>(pPage, pName))
        return pGroup->isChecked();
    return false;
}

float SliderValue(const QObject *pPage, const char *pName)
{
    auto *pSlider = Control<TextSlider>(pPage, pName);
    return pSlider ? pSlider->Value() : 0.0f;
}

void SetSliderValue(const QObject *pPage, const char *pName, float fValue)
{
    if (auto *pSlider = Control<TextSlider>(pPage, pName))
        pSlider->setValue(fValue);
}

void SetSliderRange(const QObject *pPage, const char *pName, float fMinimum, float fMaximum)
{
    if (auto *pSlider = Control<TextSlider>(pPage, pName))
        pSlider->SetRange(fMinimum, fMaximum);
}

void SetComboIndex(const QObject *pPage, const char *pName, int iIndex)
{
    if (auto *pCombo = Control<QComboBox>(pPage, pName))
        pCombo->setCurrentIndex(iIndex);
}

float UnitFactor()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pPreferences)
        return 1.0f;
    const int iUnit = pPreferences->unitlinear.Value();
    // The index is checked before the table is read, and a factor of 0 is replaced by 1 because
    // callers divide by the result.
    const float fFactor = iUnit >= 0 && iUnit < 4 ? pPreferences->m_aUnitFactors[iUnit] : 1.0f;
    return fFactor != 0.0f ? fFactor : 1.0f;
}

} // namespace GUI::detail
