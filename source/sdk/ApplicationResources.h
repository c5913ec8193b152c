#pragma once
/// \file ApplicationResources.h
/// The names of this build of the application, as its resources file gives them.

#include <QtCore/QString>

namespace kalvex {

/// The application title of the resources file; empty until it was read.
QString ApplicationName();
/// The version text followed by "-x64": the name of the per-version settings folder.
QString ApplicationVersion();
/// The version text followed by "-x64", as the application name given to Qt ends.
QString VersionText();
/// "Kalvex" immediately followed by the version text: the caption of the application's
/// message boxes.
QString ApplicationTitle();

} // namespace kalvex
