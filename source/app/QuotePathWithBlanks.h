#pragma once
// Paths handed on inside a command text: one holding a blank is put in double quotes, once.

#include <QtCore/QString>

namespace kalvex {

/// Converts the path to native separators; when it then holds a blank, adds a double quote in
/// front and one at the end, each unless already there.
void QuotePathWithBlanks(QString &sPath);

} // namespace kalvex
