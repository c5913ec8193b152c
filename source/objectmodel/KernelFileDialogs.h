#pragma once
// How the kernel's file dialogs are shown. The kernel computes folder, filter and options;
// the entries below show Qt's dialogs (or, in a non-interactive run, log that none is shown
// and answer as if cancelled). Tests replace the entries to see what would be shown.
// Thread-safety: GUI thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QFileDialog>

class QWidget;

namespace kalvex::detail {

/// Qt's own dialog instead of the platform's when the preferences exist and
/// "useqtfiledialog" is true; no question before replacing a file unless confirmation is wanted.
QFileDialog::Options FileDialogOptions(bool bConfirmOverwrite);

struct FileDialogShows
{
    QString (*m_pOpenFile)(QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                           QString *pSelectedFilter, QFileDialog::Options eOptions);
    QStringList (*m_pOpenFiles)(QWidget *pParent, const QString &sCaption, const QString &sFolder,
                                const QString &sFilter, QString *pSelectedFilter, QFileDialog::Options eOptions);
    QString (*m_pSaveFile)(QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                           QString *pSelectedFilter, QFileDialog::Options eOptions);
    QString (*m_pExistingDirectory)(QWidget *pParent, const QString &sCaption, const QString &sFolder,
                                    QFileDialog::Options eOptions);
};

extern FileDialogShows s_cFileDialogShows;

} // namespace kalvex::detail
