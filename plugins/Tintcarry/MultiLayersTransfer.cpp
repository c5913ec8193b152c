/*
 * Sets up the component that transfers paint layers, ties it to the extraction framework and
 * cleans up after it. The constructor loads the template, fills in any choice list left empty and
 * connects the repaint gate. The extraction reaches the transfer through `Prepare`, and the next
 * redraw comes back through `OnEvent` to delete the images named in `m_aTransferredFiles`. Choices
 * are recognised by their translated text, so the strings offered in the constructor and those
 * passed to `IsItem` must stay identical.
 */
#include "Tintcarry/MultiLayersTransfer.h"

#include "Tintcarry/MultiLayersTransferUI.h"
#include "Tintcarry/Tintcarry.h"
#include "Tintcarry/TransferNames.h"

#include "Bakeworks/Bakeworks.h"

#include "Kernel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <initializer_list>

namespace kalvex {

ClassDesc MultiLayersTransfer::s_cMyClass(Component::StaticClass(), Component::StaticClass(),
                                          QStringLiteral("MultiLayersTransfer"), QStringLiteral("multilayerstransfer"),
                                          &MultiLayersTransfer::CreateInstances, 0, 0);

MultiLayersTransfer::MultiLayersTransfer()
{
    SetName(QCoreApplication::translate("MultiLayersTransfer", "Transfer Paint Layers"));
    SetHelpID(QStringLiteral("TransferPaintLayersHelp"));
    LoadTemplate(QString(), false);
    // Without a class template (a first run, a program without its data folder) the choices
    // still read as the transfer compares them.
    const auto Offer = [](AttributeEnumeration &cChoice, std::initializer_list<const char *> aItems) {
        // Items that the template supplied are kept; only an enumeration that is still empty gets
        // the built-in list.
        if (cChoice.ItemCount() == 0)
            for (const char *pItem : aItems)
                cChoice.AddItem(QCoreApplication::translate("MultiLayersTransfer", pItem));
    };
    Offer(m_iMapResolution, {"Source Size", "2 x Source Size", "256", "512", "1024", "2048", "4096", "8192"});
    Offer(m_iAntialiasing, {"Off", "2 Samples", "4 Samples", "6 Samples", "8 Samples"});
    Offer(m_iTransferSourceLayers, {"Current Layers Only", "Visible Layers Only", "All Layers"});
    Offer(m_iTargetLayers, {"Replace Existing Layers", "Add New Layers"});
    // The lists must be filled before this loop, because value 0 selects their first item: "Source
    // Size", "Off", "Current Layers Only" and "Replace Existing Layers" when the built-in lists
    // are used.
    for (AttributeEnumeration *pChoice : {&m_iMapResolution, &m_iAntialiasing, &m_iTransferSourceLayers, &m_iTargetLayers})
        pChoice->SetValue(0, Attribute::tfSilent);
    m_aTransferredFiles.clear();
    m_cRepaint.Connect(Kernel()->m_eRedrawBegin);
    m_bBakeToTargetModel.SetValue(true, Attribute::tfSilent);
    m_bLayoutSizeFromUI.SetVisible(false);
    m_bLayoutSizeFromUI.SetValue(true, Attribute::tfSilent);
    m_iLayoutSizeFromInside.SetVisible(false);
    m_iLayoutSizeFromInside.SetValue(0, Attribute::tfSilent);
    m_sExtractLayerPath.SetValue(TransferFolder(), Attribute::tfSilent);
}

MultiLayersTransfer::~MultiLayersTransfer() = default;

void MultiLayersTransfer::OnEvent(const EventGate &cGate)
{
    if (cGate == m_cRepaint)
        RemoveTransferredFiles();
    // The base class sees every gate, the repaint gate included.
    Component::OnEvent(cGate);
}

int MultiLayersTransfer::Prepare()
{
    // The return value is the same whether the transfer finished, was stopped or was refused;
    // `Succeeded` tells these apart.
    Transfer();
    return -1;
}

::ComponentUI *MultiLayersTransfer::UserInterface()
{
    return new MultiLayersTransferUI(this);
}

bool MultiLayersTransfer::IsValid() const
{
    // The pointer is tested first, so a component that belongs to no extraction is simply not
    // valid.
    return m_pExtraction && m_pExtraction->TargetContainerCount() > 0 && m_pExtraction->SourceCount() > 0;
}

unsigned MultiLayersTransfer::MapSize(unsigned iSourceWidth) const
{
    // A negative inside size is raised to 0 before the cast, as −1 would otherwise become a huge
    // unsigned width.
    return TransferMapSize(m_iMapResolution.Value(), iSourceWidth, m_bLayoutSizeFromUI.Value(),
                           unsigned(std::max(0, m_iLayoutSizeFromInside.Value())));
}

bool MultiLayersTransfer::IsItem(const AttributeEnumeration &cChoice, const char *pText)
{
    // An index outside the list, such as −1 or any value on an empty list, matches no text.
    const int i = cChoice.Value();
    return i >= 0 && unsigned(i) < cChoice.ItemCount() &&
           cChoice.Item(unsigned(i)) == QCoreApplication::translate("MultiLayersTransfer", pText);
}

bool MultiLayersTransfer::ReplaceMode() const
{
    return IsItem(m_iTargetLayers, "Replace Existing Layers");
}

void MultiLayersTransfer::RemoveTransferredFiles()
{
    // With "baketotargetmodel" off the images stay on disk and the list is left as it is.
    if (m_aTransferredFiles.isEmpty() || !m_bBakeToTargetModel.Value())
        return;
    const QDir cFolder(m_sExtractLayerPath.Value());
    bool bAllRemoved = true;
    for (const QString &sFile : cFolder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Unsorted))
        for (const QString &sEntry : std::as_const(m_aTransferredFiles))
        {
            // `baseName` drops the folder and everything from the first dot on: "x/skin.a.png"
            // gives "skin".
            const QString sStart = QFileInfo(sEntry).baseName();
            if (sFile.startsWith(sStart) && sFile.endsWith(QLatin1String(".png")))
            {
                // The removal stands left of `&&`, so it still runs for the remaining files after
                // one has failed.
                bAllRemoved = QFile::remove(cFolder.absoluteFilePath(sFile)) && bAllRemoved;
                // The file is gone by now; a second entry matching it would try again, fail and
                // wrongly keep the list.
                break;
            }
        }
    if (bAllRemoved)
        m_aTransferredFiles.clear();
}

} // namespace kalvex
