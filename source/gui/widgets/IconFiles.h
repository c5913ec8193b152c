#pragma once
/// \file IconFiles.h
/// Icons read from image files once per process.

#include <QtGui/QIcon>
#include <QtCore/QString>

namespace GUI {

/// The icon of the image file (a relative name is taken from the current folder), as
/// `QIcon(sFileName)` makes it. The first call for a file reads it; later calls share that
/// icon, so widgets rebuilt often (the rows of the layer lists) open no file each time.
/// GUI thread only.
QIcon IconFromFile(const QString &sFileName);

} // namespace GUI
