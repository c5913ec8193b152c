/*
 * Replaces the browse button of a file-name row with a menu that creates, imports or exports a
 * texture. `OnMenu` tags its entries with a what's-this string, and that string alone decides what
 * follows: browsing, saving, or writing a size code into the attribute. `OnSave` finds the owning
 * material's texture that bears the attribute's name, writes it to the chosen file and points the
 * attribute at that file. Both methods wait for the user halfway through, so they validate the
 * owner before and after.
 */
#include "AttributeTextureFilenamebox.h"

#include "AttributeFilename.h"
#include "Error.h"
#include "Image.h"
#include "AttributeWidgetFactories.h"
#include "Kernel.h"
#include "Material.h"
#include "TexturePool.h"
#include "gui/dialogs/MenuRunner.h"

#include <QtGui/QIcon>
#include <QtWidgets/QMenu>

#include <memory>
#include <new>

namespace kalvex {

namespace {

// The sizes a new texture can have: the menu text and the value that asks the material for it.
struct NewTextureSize
{
    const char *m_pText;
    // Ends up unchanged as the attribute's value: choosing "1024x1024" sets "<1024>".
    const char *m_pCode;
};

constexpr NewTextureSize s_aNewTextureSizes[] = {{QT_TR_NOOP("256x256"), "<256>"},
                                    {QT_TR_NOOP("512x512"), "<512>"},
                                    {QT_TR_NOOP("1024x1024"), "<1024>"},
                                    {QT_TR_NOOP("2048x2048"), "<2048>"},
                                    {QT_TR_NOOP("4096x4096"), "<4096>"}};

} // namespace

AttributeTextureFilenamebox::AttributeTextureFilenamebox(QWidget *pParent, int iWidth, AttributeFilename *pAttribute)
    : AttributeFilenamebox(pParent, iWidth - 30, pAttribute)
{
    m_cButton.setText(QString());
    m_cButton.setIcon(QIcon(QStringLiteral("Icons/triClose.png")));
    // In a dialog, Enter can press a default or auto-default button, which would open the menu
    // while the user is typing a name.
    m_cButton.setDefault(false);
    m_cButton.setAutoDefault(false);
    // Otherwise a connection to `OnBrowse` made by the base class would open the file dialog on
    // the same release as the menu.
    disconnect(&m_cButton, &QPushButton::released, this, &AttributeFilenamebox::OnBrowse);
    connect(&m_cButton, &QPushButton::released, this, &AttributeTextureFilenamebox::OnMenu);
}

void AttributeTextureFilenamebox::OnMenu()
{
    // Every entry writes to the attribute, which is gone with its owner.
    if (!Validate())
        return;
    QMenu cMenu(this);
    QMenu *pNew = cMenu.addMenu(tr("New"));
    for (const NewTextureSize &cSize : s_aNewTextureSizes)
        pNew->addAction(tr(cSize.m_pText))->setWhatsThis(QString::fromLatin1(cSize.m_pCode));
    cMenu.addAction(tr("Import"))->setWhatsThis(QStringLiteral("Import"));
    QAction *pExport = cMenu.addAction(tr("Export"));
    pExport->setWhatsThis(QStringLiteral("Export"));
    // Only a material has textures to save; `OnSave` repeats this test for itself.
    pExport->setEnabled(dynamic_cast<Material *>(m_pAttribute->Owner()) != nullptr);

    const QAction *pChosen = GUI::RunMenu(cMenu, m_cButton.mapToGlobal(QPoint(0, 0)));
    if (!pChosen || !Validate())
        return;
    // Unlike the entry's text this string is not translated, so the comparisons hold in every
    // language.
    const QString sChoice = pChosen->whatsThis();
    if (sChoice == QLatin1String("Import"))
        OnBrowse();
    else if (sChoice == QLatin1String("Export"))
        OnSave();
    else
        FilenameAttribute()->SetValue(sChoice, 0);
}

void AttributeTextureFilenamebox::OnSave()
{
    if (!Validate() || !dynamic_cast<Material *>(m_pAttribute->Owner()))
        return;
    // The temporary image only lists the extensions; it goes also after a cancelled dialog.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    auto *pImage = dynamic_cast<Image *>(pNode.get());
    const QString sExtensions = pImage ? pImage->SupportedExtensions(false, false, false, true, QStringLiteral(" "))
                                       : QString();
    const QString sFile = Kernel()->SaveFileDialog(QString(), StartFolder(),
                                                   tr("All image files (%1)").arg(sExtensions), true, nullptr);
    // The owner may have gone while the dialog was open, so the material is looked up afresh, not
    // kept from the first test.
    auto *pMaterial = Validate() ? dynamic_cast<Material *>(m_pAttribute->Owner()) : nullptr;
    if (sFile.isEmpty() || !pMaterial)
        return;
    // Comes before the export, so the folder is passed on even when saving fails or no texture
    // matches.
    RememberFolder(sFile);
    const unsigned iCount = pMaterial->TextureCount();
    for (unsigned i = 0; i < iCount; ++i)
    {
        TexturePool *pTexture = pMaterial->Texture(i);
        // The first texture with the attribute's name is the one exported; if none has it, nothing
        // is written and the attribute stays as it is.
        if (!pTexture || pTexture->Name() != m_pAttribute->Name())
            continue;
        try
        {
            pTexture->Save(sFile, QString(), nullptr, false);
        }
        catch (Error *pError)
        {
            // Leaving here skips `SetValue`, so a failed export keeps the old file name.
            pError->Report(tr("Cannot export texture: "));
            return;
        }
        FilenameAttribute()->SetValue(sFile, 0);
        return;
    }
}

} // namespace kalvex

namespace kalvex {

AttributeWidget *CreateNewTextureFilenameWidget(QWidget *pParent, int iWidth, AttributeFilename *pAttribute)
{
    return new (std::nothrow) AttributeTextureFilenamebox(pParent, iWidth, pAttribute);
}

} // namespace kalvex
