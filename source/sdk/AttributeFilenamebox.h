#pragma once
/// \file AttributeFilenamebox.h
/// The editor of a file name attribute: its text box with a browse button.

#include "AttributeEditbox.h"

#include <QtWidgets/QPushButton>

namespace kalvex {

class AttributeFilename;

/// The file name as text, and a "..." button that chooses the file: the open dialog for an
/// attribute whose file must exist, the save dialog with overwrite confirmation otherwise.
/// The dialog starts in the folder of the last file chosen through a box ("." at first).
/// Thread-safety: GUI thread only.
class AttributeFilenamebox : public AttributeEditbox
{
    Q_OBJECT

public:
    /// The text box gets iWidth − 30 (not used further); the button follows it.
    AttributeFilenamebox(QWidget *pParent, int iWidth, AttributeFilename *pAttribute);

    QPushButton *Button() const { return const_cast<QPushButton *>(&m_cButton); }

public slots:
    /// Chooses a file; a cancelled dialog or a row without live owner changes nothing.
    void OnBrowse();

protected:
    /// The edited attribute; only valid while `Validate` holds.
    AttributeFilename *FilenameAttribute() const;
    /// The last folder of the attribute, or "." when it has none.
    QString StartFolder() const;
    /// Takes the chosen file's absolute folder as the attribute's last folder.
    void RememberFolder(const QString &sFile) const;

    QPushButton m_cButton;
};

} // namespace kalvex
