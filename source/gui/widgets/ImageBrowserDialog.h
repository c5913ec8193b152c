#pragma once
// The image browser's panel as the main window docks it: a list of the image files of one
// folder.

#include "gui/dialogs/DialogFactory.h"

#include <QtWidgets/QWidget>

class QListWidget;

namespace GUI {

/// Lists the files of its folder by name. The browser's thumbnails, folder tree and
/// folder-scan thread are not part of this panel.
/// Thread-safety: GUI thread only.
class ImageBrowserDialog : public QWidget
{
    Q_OBJECT

public:
    ImageBrowserDialog(QWidget *pParent, const QString &sName);
    ~ImageBrowserDialog() override;

    /// Lists the files of the folder (none for a missing one).
    void SetFolder(const QString &sFolder);
    QListWidget *Files() const { return m_pFiles; }

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

private:
    QListWidget *m_pFiles = nullptr;
};

} // namespace GUI
