#pragma once
// The pieces of a movie recording that need no window: where the encoder program is, the
// file names of the movie and of its temporary output, the encoder's argument list, and one
// grabbed picture fitted into a frame.
// Thread-safety: `FitMovieFrame` and `SaveMovieFrame` run on worker threads and share
// nothing; the rest is called on the GUI thread.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

namespace kalvex::detail {

/// The movie formats by the saving dialog's index 0 to 3 ("mp4", "flv", "swf", "mov");
/// empty for any other index (4 is the file sequence).
QString MovieFormat(int iIndex);
/// The encoder: "ffmpeg" in the application folder when it is there, else the absolute path
/// found on the search path (relative entries skipped, so never the current folder); empty
/// when there is none.
QString FindEncoder(const QString &sApplicationFolder);
/// The chosen path with "." and the format appended unless it already ends so
/// (case-sensitive: "clip.MP4" becomes "clip.MP4.mp4").
QString MovieOutputPath(const QString &sChosen, const QString &sFormat);
/// "temp" in the folder, or the first of "temp2", "temp3", … that does not exist.
QString TemporaryMoviePath(const QString &sFolder);
/// The encoder's arguments: the frames "frame_%05d.png" of the recording folder at the rate,
/// the format, its quality options, the rate and size of the output, and the output.
QStringList EncoderArguments(const QString &sRecordingFolder, const QString &sFormat, int iRate, int iWidth, int iHeight,
                             const QString &sOutput);
/// The picture scaled into width × height keeping its proportions; when it does not fill the
/// frame, centred on black RGB (offsets by integer division).
QImage FitMovieFrame(const QImage &cPicture, int iWidth, int iHeight);
/// Fits the picture and writes it to the path (format by suffix); false when it cannot be
/// written.
bool SaveMovieFrame(const QImage &cPicture, const QString &sPath, int iWidth, int iHeight);
/// Width or height of a movie: even and at least 2, as the H.264 encoder requires.
int EvenMovieSide(int iSide);

} // namespace kalvex::detail
