#pragma once
// User-visible texts of the concrete mesh, translated in the "XMesh" context.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace kalvex::detail {

inline QString XMeshText(const char *pText)
{
    return QCoreApplication::translate("XMesh", pText);
}

} // namespace kalvex::detail
