#pragma once
/// \file EnvironmentFolder.h
/// Folders that the user names through environment variables.

#include <QtCore/QString>

namespace kalvex {

/// Resolves the folder that the environment variable names. Answers false and leaves
/// sResult alone when the variable is not set. A relative value is a configuration the
/// program cannot work with: a warning box names the variable and the process ends with
/// exit code 255. Otherwise every "\" becomes "/", and sResult is the value itself when its
/// last component already is sSubFolder (compared without case, a trailing "/" ignored), else
/// the value followed by "/" (unless it ends with one) and sSubFolder.
bool EnvironmentFolder(QString &sResult, const char *pVariable, const QString &sSubFolder);

} // namespace kalvex
