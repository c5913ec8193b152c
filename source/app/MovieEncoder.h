#pragma once
// One run of the external encoder over the frames of a recording. The program is started
// with an argument list (never through a shell), writes a temporary file beside the movie,
// and only a normal exit with code 0 and a non-empty temporary file replaces the movie file
// (renamed over it); on failure the temporary file goes, the movie file and the frames stay,
// and the last lines the encoder printed are handed on.
// Thread-safety: GUI thread only; the result arrives through the event loop.

#include <QtCore/QObject>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kalvex::detail {

class MovieEncoder : public QObject
{
    Q_OBJECT

public:
    struct Job
    {
        QString m_sProgram;         ///< absolute path of the encoder
        QString m_sRecordingFolder; ///< holds "frame_%05d.png" from 1 up
        QString m_sFormat;          ///< "mp4", "flv", "swf" or "mov"
        int m_iRate = 15;
        int m_iWidth = 0;
        int m_iHeight = 0;
        QString m_sChosenPath;      ///< the movie file the user chose; the format is appended when missing
    };

    explicit MovieEncoder(QObject *pParent = nullptr);
    /// Stops a running encoder and removes its temporary file.
    ~MovieEncoder() override;

    /// Logs "Executing ffmpeg command: %1\n" and starts the encoder; `Finished` follows.
    void Start(const Job &cJob);
    bool IsRunning() const;
    QString OutputPath() const { return m_sOutput; }
    QString TemporaryPath() const { return m_sTemporary; }
    /// The last lines the encoder printed (at most 20).
    QString LastOutput() const { return m_aLastLines.join(QLatin1Char('\n')); }

signals:
    /// The movie file is in place (success) or nothing changed but the frames' fate is the
    /// caller's (failure, with the encoder's last lines or the reason it did not start).
    void Finished(bool bSuccess, const QString &sError);

private slots:
    void OnRecordingProgress();
    void OnFinishedProcessing(int iExitCode, QProcess::ExitStatus eStatus);
    void OnProcessError(QProcess::ProcessError eError);

private:
    void Fail(const QString &sError);

    QProcess m_cProcess;
    QString m_sOutput;
    QString m_sTemporary;
    QStringList m_aLastLines;
    QString m_sPartialLine;
    bool m_bReported = false;
};

} // namespace kalvex::detail
