#pragma once
// The first numbered name that no node of a class bears yet.

#include <QtCore/QString>

namespace kalvex {
class ClassDesc;
}

namespace kalvex::detail {

/// The pattern (with one "%1") filled with the smallest n ≥ 1 that no node of the class, or of
/// a class derived from it, has as its name.
QString FreeNodeName(const QString &sPattern, const ClassDesc *pClass);

} // namespace kalvex::detail
