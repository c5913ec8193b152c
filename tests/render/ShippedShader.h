#pragma once
// The text of a shader file the build ships (<build>/Shaders/...), unscrambled.

#include "CgFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>

namespace kalvex::test {

/// The shipped file's text, or empty when it cannot be read.
inline QByteArray ShippedShader(const char *pName)
{
    const CgFile cFile(QDir(QStringLiteral(KALVEX_OUTPUT_DIR)).filePath(QString::fromLatin1(pName)));
    return cFile.Text() ? QByteArray(cFile.Text()) : QByteArray();
}

} // namespace kalvex::test
