#pragma once
// A developer's window over the application's style sheet: edit the text, apply it to every
// widget at once.

#include "gui/dialogs/Dialog.h"
#include "gui/dialogs/DialogFactory.h"

class QTextEdit;

namespace GUI {

/// A top-level window (never a child of the widget it is opened from), 450 × 450, with the
/// style sheet in force as plain text and the buttons "Update" (applies the text as it
/// stands) and "Close" (only hides the window). Closing it through the title bar deletes it.
/// Thread-safety: GUI thread only.
class StyleSheetEditor : public Dialog
{
    Q_OBJECT

public:
    /// The parent is not used; a title that is not null becomes the window title.
    StyleSheetEditor(QWidget *pParent, const QString &sTitle);
    ~StyleSheetEditor() override;

    QTextEdit *Editor() const { return m_pEditor; }

    /// Makes an editor for the kind "StyleSheetEditor", titled with the name.
    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    /// Makes the editor's plain text the application's style sheet.
    void OnUpdate();

private:
    QTextEdit *m_pEditor = nullptr;
};

} // namespace GUI
