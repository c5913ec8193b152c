/*
 * Adds a browse button to the text row of a file name attribute. OnBrowse asks for a file,
 * starting in the attribute's remembered folder, then stores the folder of the chosen file and its
 * name.
 */
#include "AttributeFilenamebox.h"

#include "AttributeFilename.h"
#include "AttributeWidgetFactories.h"
#include "Kernel.h"

#include <QtCore/QFileInfo>

#include <new>

namespace kalvex {

// The base class gets the reduced width: of 200 pixels, 170 go to the text and 30 to the button.
AttributeFilenamebox::AttributeFilenamebox(QWidget *pParent, int iWidth, AttributeFilename *pAttribute)
    : AttributeEditbox(pParent, iWidth - 30, pAttribute), m_cButton(this)
{
    m_cButton.setText(QStringLiteral("..."));
    m_cButton.setDefault(false);
    m_cButton.setAutoDefault(false);
    // The text box keeps all but the 30 pixels of the button.
    m_cButton.setFixedSize(30, m_iRowHeight);
    m_pValueLayout->addWidget(&m_cButton);
    connect(&m_cButton, &QPushButton::released, this, &AttributeFilenamebox::OnBrowse);
}

AttributeFilename *AttributeFilenamebox::FilenameAttribute() const
{
    // The constructor accepts no other kind of attribute, so the static cast holds. The pointer is
    // not checked, so callers validate first.
    return static_cast<AttributeFilename *>(m_pAttribute);
}

QString AttributeFilenamebox::StartFolder() const
{
    const QString &sFolder = FilenameAttribute()->Folder();
    return sFolder.isEmpty() ? QStringLiteral(".") : sFolder;
}

void AttributeFilenamebox::RememberFolder(const QString &sFile) const
{
    // Keeps the folder part only: "/data/maps/a.png" leaves "/data/maps".
    FilenameAttribute()->SetFolder(QFileInfo(sFile).absolutePath());
}

void AttributeFilenamebox::OnBrowse()
{
    if (!Validate())
        return;
    AttributeFilename &cAttribute = *FilenameAttribute();
    const QString sFile = cAttribute.MustExist()
                              ? Kernel()->LoadFileDialog(QString(), StartFolder(), cAttribute.Filter())
                              : Kernel()->SaveFileDialog(QString(), StartFolder(), cAttribute.Filter(), true, nullptr);
    // The dialog is modal: the owner may have gone while it was open.
    if (sFile.isEmpty() || !Validate())
        return;
    // The folder is set before the value, so whatever reacts to the new value already finds it.
    RememberFolder(sFile);
    cAttribute.SetValue(sFile, 0);
}

} // namespace kalvex

namespace kalvex {

AttributeWidget *CreateNewFilenameWidget(QWidget *pParent, int iWidth, AttributeFilename *pAttribute)
{
    // A failed allocation gives null instead of an exception, so the caller has to check the
    // result.
    return new (std::nothrow) AttributeFilenamebox(pParent, iWidth, pAttribute);
}

} // namespace kalvex
