#pragma once
// The text form of one component in the vector boxes' fields.
// Thread-safety: GUI thread only (reads the default locale).

#include <QtCore/QString>

namespace kalvex::detail {

/// The component with three decimals and the locale's group separators.
QString VectorComponentText(float fValue);
/// Reads a field without the locale's group separators, in the locale's notation or else in
/// the "C" notation. A text that reads as no number leaves the component as it was.
float ReadVectorComponent(const QString &sText, float fPrevious);

} // namespace kalvex::detail
