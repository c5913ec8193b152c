#pragma once
// The file choosers of the colour widget library: Qt's static file dialog signatures, shown
// through the application's own choosers so that palettes and pictures open the same dialogs
// as the rest of the program. The parent is not used (the choosers open over the main window)
// and a selected-filter pointer is never written.
// Thread-safety: GUI thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

namespace QorvtFileDialog {

QString getExistingDirectory(QWidget *pParent, const QString &sCaption, const QString &sFolder);
QString getOpenFileName(QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                        QString *pSelectedFilter = nullptr);
/// Asks before replacing a file exactly when a selected-filter pointer is given.
QString getSaveFileName(QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                        QString *pSelectedFilter = nullptr);
QStringList getOpenFileNames(QWidget *pParent, const QString &sCaption, const QString &sFolder,
                             const QString &sFilter);

} // namespace QorvtFileDialog
