#pragma once
// The folders below the data folder where material and lighting presets and camera
// bookmarks keep their files, and what the three kinds share around them.

#include <QtCore/QString>

namespace kalvex {
class Camera;
class Stream;
} // namespace kalvex

namespace GUI::detail {

/// "<data folder>/Presets/<kind folder>", the kind folder one of "materials", "lights", "cameras";
/// empty while no data folder is set.
QString PresetsFolder(const QString &sKindFolder);
/// True for a name that can be one folder inside the presets folder: not empty, no path
/// separator, no "..", no control character. Anything else could lead out of it.
bool IsPresetFolderName(const QString &sName);
/// Makes the kind's folder and, in it, the named one; empty when the name is unfit or a folder
/// cannot be made, else the new folder's path.
QString MakePresetFolder(const QString &sKindFolder, const QString &sName);
/// The folder a capture under the name writes into: checks the name, asks before an existing
/// folder is written again (`MayWritePresetFolder` with the question) and makes it; empty when
/// nothing may be written.
QString CapturePresetFolder(const QString &sKindFolder, const QString &sName, const QString &sQuestion);
/// When the folder exists already, asks whether to replace what it holds (Yes, No; No the
/// default and the answer of non-interactive runs); true when nothing is there or Yes.
bool MayWritePresetFolder(const QString &sFolder, const QString &sQuestion);
/// The tool tip of a preset or bookmark: its picture and its name.
QString PictureCard(const QString &sImagePath, const QString &sName);
/// The last part of a folder path after "/".
QString LastPathPart(const QString &sPath);
/// The active camera of the scene asks for a redraw.
void RedrawActiveCamera();
/// Opens the stream on the file (storing or reading); false, with a log line, when it cannot
/// be opened or is not valid.
bool OpenStream(kalvex::Stream &cStream, const QString &sFile, bool bStoring);
/// Reads a text from a file of outside origin; false (and a log line) when the stream
/// raised an error, which is taken and discarded.
bool ReadText(kalvex::Stream &cStream, QString &outText);

} // namespace GUI::detail
