#pragma once
// The image browser's panel as the main window docks it.

#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/DialogFactory.h"

namespace GUI {

class ImageBrowser;

/// Holds one image browser, made with the thumbnail cache on, in click mode and with the
/// browser's item colour, aligned to the top. Every
/// named widget of the browser gets the dialog's What's This page for its name, when one
/// exists. Open dialogs form a chain, newest first.
/// Thread-safety: GUI thread only.
class ImageBrowserDialog : public Dialog, public DialogChain<ImageBrowserDialog>
{
    Q_OBJECT

public:
    /// An empty name names the dialog after its kind.
    ImageBrowserDialog(QWidget *pParent, const QString &sName);
    ~ImageBrowserDialog() override;

    ImageBrowser *Browser() const { return m_pBrowser; }
    /// Opened as a window of its own, it takes room for its tools, a row of thumbnails beside
    /// the picture and the picture's information line (the layout alone would give it a strip
    /// one thumbnail high and cut).
    void ShowAsWindow() override;

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

private:
    ImageBrowser *m_pBrowser = nullptr;
};

} // namespace GUI
