#pragma once
// Finding the brush page's controls by object name and setting them; a control the page
// does not hold is skipped.

#include <QtCore/QObject>
#include <QtCore/QString>

namespace GUI::detail {

template <class T>
T *Control(const QObject *pPage, const char *pName)
{
    return pPage->findChild<T *>(QLatin1String(pName));
}

void SetEnabled(const QObject *pPage, const char *pName, bool bEnabled);
void SetVisible(const QObject *pPage, const char *pName, bool bVisible);
/// A check box, a checkable group box or a checkable tool button.
void SetChecked(const QObject *pPage, const char *pName, bool bChecked);
bool IsChecked(const QObject *pPage, const char *pName);
/// A number slider's value, or 0 without it.
float SliderValue(const QObject *pPage, const char *pName);
void SetSliderValue(const QObject *pPage, const char *pName, float fValue);
void SetSliderRange(const QObject *pPage, const char *pName, float fMinimum, float fMaximum);
void SetComboIndex(const QObject *pPage, const char *pName, int iIndex);

/// The length factor of the display unit ("unitlinear"); 1 without preferences or for an
/// index outside the table.
float UnitFactor();

} // namespace GUI::detail
