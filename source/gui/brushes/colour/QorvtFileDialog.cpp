/*
 * Forwards caption, folder and filter to the kernel's choosers and returns their answer unchanged,
 * keeping nothing between calls.
 */
#include "gui/brushes/colour/QorvtFileDialog.h"

#include "Kernel.h"

namespace QorvtFileDialog {

QString getExistingDirectory(QWidget *, const QString &sCaption, const QString &sFolder)
{
    return kalvex::Kernel()->GetDirectoryDialog(sCaption, sFolder);
}

QString getOpenFileName(QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter, QString *)
{
    return kalvex::Kernel()->LoadFileDialog(sCaption, sFolder, sFilter);
}

QString getSaveFileName(QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                        QString *pSelectedFilter)
{
    // The caller's pointer is reduced to a yes or no flag and is not handed on, so the string it
    // points to keeps its value.
    return kalvex::Kernel()->SaveFileDialog(sCaption, sFolder, sFilter, pSelectedFilter != nullptr, nullptr);
}

QStringList getOpenFileNames(QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter)
{
    return kalvex::Kernel()->LoadFilesDialog(sCaption, sFolder, sFilter);
}

} // namespace QorvtFileDialog
