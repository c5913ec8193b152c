#pragma once
/// \file SceneSideFiles.h
/// The files a scene keeps beside itself, in its files folder ("<name>-files/"): which names read
/// from a scene file may name one, and how a reader says that a paint layer's image is missing.

#include <QtCore/QString>

namespace kalvex {

class Stream;

/// Whether a name read from a scene file may name a file inside the scene's files folder: a
/// relative name ("\" counts as "/") none of whose parts is "..". An absolute name, a drive
/// name and a name that climbs out are refused: a scene names only files of its own folder.
bool IsStoredSideFileName(const QString &sName);

/// Whether the path, with every link followed, lies inside the folder. A path where nothing is
/// names nothing outside; a link that leads nowhere counts as outside.
bool LiesInsideFolder(const QString &sPath, const QString &sFolder);

/// Tells the stream being read that the paint layer read from it has no image: the file looked
/// for was not found, or (bRefused) its stored name names no file inside the scene's files
/// folder and was not read. The scene loader says so for every such layer once the file has
/// loaded; another stream only logs it.
void NoteMissingLayerImage(Stream &cStream, const QString &sLayer, const QString &sFile, bool bRefused);

} // namespace kalvex
