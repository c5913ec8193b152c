/*
 * Gives tray items their base behaviour and makes items from a kind text. Most methods just store
 * or return a value; the path with outside effects is a label change, where SetLabel stores the
 * text and OnLabelChanged passes it on to the brush configuration and the tool found under
 * m_sName. The base constructor sets the label directly and so renames nothing.
 */
#include "gui/widgets/TrayItem.h"

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "brush/Brush.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/LightingItem.h"
#include "gui/widgets/RenderItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/DialogServices.h"

#include <QtCore/QTemporaryFile>

namespace GUI {

TrayItem::TrayItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile, const QString &sLabel,
                   const QString &sToolTip, bool bSceneItem)
    : m_sName(sName), m_sLabel(sLabel.isEmpty() ? sName : sLabel), m_sImagePath(sImagePath), m_sToolTip(sToolTip),
      m_pTemporaryFile(pImageFile), m_bSceneItem(bSceneItem)
{
}

// Defined here because deleting the temporary file needs the complete QTemporaryFile type, which
// the header only declares.
TrayItem::~TrayItem() = default;

void TrayItem::OnAdded()
{
}

void TrayItem::OnRemoved()
{
}

// Works from m_sLabel, so the new text must be stored before the call. Of several configurations
// with the item's name only the first is renamed.
void TrayItem::OnLabelChanged()
{
    m_bLabelEdited = true;
    for (unsigned i = 0; i < kalvex::BrushOperation::ConfigurationCount(); ++i)
        if (kalvex::BrushConfiguration *pConfiguration = kalvex::BrushOperation::Configuration(i);
            pConfiguration && pConfiguration->Name() == m_sName)
        {
            pConfiguration->SetDisplayName(m_sLabel);
            break;
        }
    ::Brush *pTool = ::Brush::ByName(m_sName);
    if (pTool)
        pTool->SetDisplayName(m_sLabel);
    // The properties show the tool's name: show it again.
    const Interface *pInterface = Interface::Current();
    if (pInterface && pInterface->ActiveBrushOperation())
        kalvex::detail::DialogServices::Current().ShowType(QStringLiteral("Brush"), pTool);
}

void TrayItem::Activate()
{
}

bool TrayItem::IsSceneItem() const
{
    return m_bSceneItem;
}

void TrayItem::SetSceneItem(bool bSceneItem)
{
    m_bSceneItem = bSceneItem;
}

QString TrayItem::Kind() const
{
    return m_sKind;
}

void TrayItem::SetKind(const QString &sKind)
{
    m_sKind = sKind;
}

QString TrayItem::Name() const
{
    return m_sName;
}

void TrayItem::SetName(const QString &sName)
{
    m_sName = sName;
}

QString TrayItem::ImagePath() const
{
    return m_sImagePath;
}

QTemporaryFile *TrayItem::TemporaryFile() const
{
    return m_pTemporaryFile.get();
}

// Changes ownership only: m_sImagePath keeps its text. The pointer must not be the one already
// held, since reset would delete that file and go on holding it.
void TrayItem::SetTemporaryFile(QTemporaryFile *pFile)
{
    m_pTemporaryFile.reset(pFile);
}

QString TrayItem::Label() const
{
    return m_sLabel;
}

// There is no comparison with the old text, so setting the same label again still marks it as
// edited and repeats the renaming.
void TrayItem::SetLabel(const QString &sLabel)
{
    m_sLabel = sLabel;
    OnLabelChanged();
}

bool TrayItem::IsLabelEdited() const
{
    return m_bLabelEdited;
}

QString TrayItem::ToolTip() const
{
    // Expands a copy: the template stays intact and the next call picks up values that have
    // changed since.
    QString sToolTip = m_sToolTip;
    Interface::ExpandVariables(sToolTip);
    return sToolTip;
}

QString TrayItem::Extra() const
{
    return QString();
}

QWidget *TrayItem::CreateIconWidget()
{
    return nullptr;
}

void TrayItem::SetExtra(const QString &)
{
}

TrayItem *CreateTrayItem(const QString &sKind, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                         const QString &sLabel)
{
    // Has to come before the unique_ptr below, which would delete the picture that the bookmark
    // keeps.
    if (sKind == BookmarkItem::s_sType)
        return new BookmarkItem(sName, sImagePath, pImageFile, QString(), BookmarkItem::Making::Capture);
    // The other kinds name their picture by path and own no file.
    std::unique_ptr<QTemporaryFile> pFile(pImageFile);
    if (sKind == StampItem::s_sType)
        return new StampItem(sName, sImagePath);
    if (sKind == StencilItem::s_sType)
        return new StencilItem(sName, sImagePath);
    if (sKind == BrushItem::s_sType)
    {
        QString sIcon = sImagePath;
        // Without an interface or a current brush the icon path simply stays empty.
        if (const Interface *pInterface = Interface::Current(); sIcon.isEmpty() && pInterface && pInterface->CurrentBrush())
            sIcon = pInterface->CurrentBrush()->IconFile();
        return new BrushItem(sName, sIcon, sLabel, QString());
    }
    if (sKind == FalloffItem::s_sType)
        return new FalloffItem(sName, QString(), sLabel);
    // Material and lighting presets share this fallback picture.
    const QString sPreviewImage = sImagePath.isEmpty() ? QStringLiteral("Icons/tool_render.png") : sImagePath;
    if (sKind == RenderItem::s_sType)
        return new RenderItem(sName, sPreviewImage, sLabel);
    if (sKind == LightingItem::s_sType)
        return new LightingItem(sName, sPreviewImage);
    return nullptr;
}

} // namespace GUI
