/*
 * Holds the rules for naming, finding and calling the encoder, and for fitting a grabbed picture
 * into a frame. The functions keep no state between calls; the encoder run uses the paths and
 * arguments, and the frame tasks use the picture part.
 */
#include "app/MovieEncoding.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QPainter>

#include <algorithm>

namespace kalvex::detail {

QString MovieFormat(int iIndex)
{
    static const char *const s_aFormats[] = {"mp4", "flv", "swf", "mov"};
    return iIndex >= 0 && iIndex < 4 ? QString::fromLatin1(s_aFormats[iIndex]) : QString();
}

QString FindEncoder(const QString &sApplicationFolder)
{
    const QFileInfo cBeside(QDir(sApplicationFolder), QStringLiteral("ffmpeg"));
    if (cBeside.isFile() && cBeside.isExecutable())
        return cBeside.absoluteFilePath();
    QStringList aFolders;
    for (const QString &sFolder : qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(sFolder))
            aFolders << sFolder;
    // An empty list must not reach findExecutable, which would then search PATH itself and bring
    // the skipped relative entries back.
    return aFolders.isEmpty() ? QString() : QStandardPaths::findExecutable(QStringLiteral("ffmpeg"), aFolders);
}

QString MovieOutputPath(const QString &sChosen, const QString &sFormat)
{
    const QString sSuffix = QLatin1Char('.') + sFormat;
    return sChosen.endsWith(sSuffix, Qt::CaseSensitive) ? sChosen : sChosen + sSuffix;
}

QString TemporaryMoviePath(const QString &sFolder)
{
    const QDir cFolder(sFolder);
    QString sPath = cFolder.filePath(QStringLiteral("temp"));
    // Counting starts at 2 because the plain name stands for the first.
    for (int i = 2; QFileInfo::exists(sPath); ++i)
        sPath = cFolder.filePath(QStringLiteral("temp%1").arg(i));
    return sPath;
}

QStringList EncoderArguments(const QString &sRecordingFolder, const QString &sFormat, int iRate, int iWidth, int iHeight,
                             const QString &sOutput)
{
    const QString sRate = QString::number(iRate);
    // Option order matters to ffmpeg: the rate before "-i" sets how fast the frames are read, and
    // "-f" after it names the output format, which cannot be told from a temporary name without a
    // suffix. "-nostdin" keeps the encoder from waiting for keyboard input.
    QStringList aArguments{QStringLiteral("-nostdin"), QStringLiteral("-r"), sRate, QStringLiteral("-i"),
                           QDir::toNativeSeparators(QDir(sRecordingFolder).filePath(QStringLiteral("frame_%05d.png"))),
                           QStringLiteral("-f"), sFormat};
    // libx264 with yuv420p halves the colour resolution in both directions, which is why the
    // movie's sides must be even.
    if (sFormat == QStringLiteral("mp4") || sFormat == QStringLiteral("mov"))
        aArguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-crf") << QStringLiteral("18")
                   << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    else
        aArguments << QStringLiteral("-q:v") << QStringLiteral("2");
    aArguments << QStringLiteral("-r") << sRate << QStringLiteral("-s") << QStringLiteral("%1x%2").arg(iWidth).arg(iHeight)
               << QDir::toNativeSeparators(sOutput);
    return aArguments;
}

QImage FitMovieFrame(const QImage &cPicture, int iWidth, int iHeight)
{
    const QImage cScaled = cPicture.scaled(iWidth, iHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A picture of the same proportions fills the frame and needs no black border.
    if (cScaled.width() == iWidth && cScaled.height() == iHeight)
        return cScaled;
    QImage cFrame(iWidth, iHeight, QImage::Format_RGB888);
    cFrame.fill(Qt::black);
    QPainter cPainter(&cFrame);
    // A 1000 × 500 picture for a 640 × 480 frame is scaled to 640 × 320 and drawn at (0, 80).
    cPainter.drawImage((iWidth - cScaled.width()) / 2, (iHeight - cScaled.height()) / 2, cScaled);
    return cFrame;
}

bool SaveMovieFrame(const QImage &cPicture, const QString &sPath, int iWidth, int iHeight)
{
    return FitMovieFrame(cPicture, iWidth, iHeight).save(sPath);
}

int EvenMovieSide(int iSide)
{
    // 641 becomes 640; 1 would become 0 and is raised to 2.
    return std::max(2, iSide - (iSide & 1));
}

} // namespace kalvex::detail
