#pragma once
// The text form of the components in the vector boxes' fields.
// Thread-safety: GUI thread only (reads the default locale).

#include <QtCore/QString>

class QLineEdit;

namespace kalvex::detail {

/// The component with three decimals and the locale's group separators.
QString VectorComponentText(float fValue);
/// Reads a field without the locale's group separators, in the locale's notation or else in
/// the "C" notation. A text that reads as no number leaves the component as it was.
float ReadVectorComponent(const QString &sText, float fPrevious);

/// Shows iCount components in as many fields.
void ShowVectorComponents(QLineEdit *aFields, const float *aValues, int iCount);
/// Reads iCount fields into the components; a field that reads as no number keeps its one.
void ReadVectorComponents(const QLineEdit *aFields, float *aValues, int iCount);

} // namespace kalvex::detail
