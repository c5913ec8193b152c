#pragma once
// The system registry reader through which the preferences look for other products'
// installation folders. This platform has no registry: every look-up answers false.

#include <QtCore/QString>

namespace kalvex::detail {

/// The roots of the registry.
enum class RegistryRoot
{
    LocalMachine,
    CurrentUser
};

/// Reads a value of at most 260 bytes (a number as decimal text) into sValue; false when
/// no value was read, and then sValue is left alone.
bool ReadRegistryValue(RegistryRoot eRoot, const QString &sKeyPath, const QString &sValueName, QString &sValue);

} // namespace kalvex::detail
