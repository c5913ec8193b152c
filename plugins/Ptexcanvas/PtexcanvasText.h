#pragma once
// The translation of the per-face set-up's texts.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace kalvex::ptexcanvas {

/// The text translated in the context "Ptexcanvas".
inline QString Tr(const char *pText)
{
    return QCoreApplication::translate("Ptexcanvas", pText);
}

} // namespace kalvex::ptexcanvas
