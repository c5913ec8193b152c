#pragma once
// The image browser's panel as the main window docks it.

#include "gui/dialogs/DialogFactory.h"

#include <QtWidgets/QWidget>

namespace GUI {

class ImageBrowser;

/// Holds one image browser, made with the thumbnail cache on, in click mode and with the
/// tree widgets' item colour.
/// Thread-safety: GUI thread only.
class ImageBrowserDialog : public QWidget
{
    Q_OBJECT

public:
    ImageBrowserDialog(QWidget *pParent, const QString &sName);
    ~ImageBrowserDialog() override;

    ImageBrowser *Browser() const { return m_pBrowser; }

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

private:
    ImageBrowser *m_pBrowser = nullptr;
};

} // namespace GUI
