#include "app/TrayFilling.h"

#include "Kernel.h"
#include "WebBrowserPlugin.h"
#include "app/WindowPluginRegistry.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/LightingItem.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/RenderItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "scene/XRef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>

namespace kalvex::detail {
namespace {

const char *const s_pOffImage = "Icons/off.png";

GUI::TrayItem *NewImageItem(ImageTrayKind eKind, const QString &sName, const QString &sImage)
{
    if (eKind == ImageTrayKind::Stamp)
        return new GUI::StampItem(sName, sImage);
    return new GUI::StencilItem(sName, sImage);
}

QList<QFileInfo> ResolvedEntries(const QString &sFolder, const QString &sFilter, QDir::Filters eFilters)
{
    const XRef *pReferences = Kernel()->XRef();
    return pReferences ? pReferences->ResolveUrls(sFolder, sFilter, eFilters) : QList<QFileInfo>();
}

// Adds the item, which the tray refuses (and the item is deleted) when its name is taken.
void AddOrDrop(GUI::MTray &cTray, GUI::TrayItem *pItem)
{
    if (!cTray.AddItem(pItem))
        delete pItem;
}

GUI::TrayItem *NewBrushItem(const Brush &cEntry)
{
    return new GUI::BrushItem(cEntry.Name(), cEntry.IconFile(), cEntry.DisplayName(), cEntry.m_sHelp);
}

} // namespace

void FillImageTray(GUI::MTray &cTray, ImageTrayKind eKind)
{
    const QString sOff = GUI::StampItem::s_sOff;
    if (!cTray.Items().isEmpty())
    {
        if (!cTray.HasItemNamed(sOff))
            cTray.InsertItem(NewImageItem(eKind, sOff, QString::fromLatin1(s_pOffImage)), 0);
        return;
    }
    cTray.InsertItem(NewImageItem(eKind, sOff, QString::fromLatin1(s_pOffImage)), 0);
    const bool bStamps = eKind == ImageTrayKind::Stamp;
    QList<QFileInfo> aFiles =
        ResolvedEntries(bStamps ? QStringLiteral("Stamps") : QStringLiteral("Stencils"), QStringLiteral("*.*"), QDir::Files);
    if (IsKvxLifeAvailable())
        if (auto *pBrowser = dynamic_cast<WebBrowserPlugin *>(KvxLifePlugin()))
            pBrowser->AddFiles(bStamps ? WebBrowserPlugin::ftStamp : WebBrowserPlugin::ftStencil, aFiles, QString());
    for (const QFileInfo &cFile : aFiles)
        AddOrDrop(cTray, NewImageItem(eKind, cFile.filePath(), QStringLiteral("%1/thumbnails/%2").arg(cFile.path(), cFile.fileName())));
}

void FillFalloffTray(GUI::MTray &cTray, int iCurveCount)
{
    if (cTray.Items().size() >= iCurveCount)
        return;
    for (int i = 0; i < iCurveCount; ++i)
        if (!cTray.HasItemNamed(QString::number(i)))
            AddOrDrop(cTray, new GUI::FalloffItem(QString::number(i), QString(), QString()));
}

void FillPresetTray(GUI::MTray &cTray, bool bLighting)
{
    if (!cTray.Items().isEmpty())
        return;
    const QString sFolder = bLighting ? QStringLiteral("Presets/lights") : QStringLiteral("Presets/materials/");
    for (const QFileInfo &cPreset : ResolvedEntries(sFolder, QStringLiteral("*"), QDir::Dirs | QDir::NoDotAndDotDot))
    {
        const QString sPath = cPreset.absoluteFilePath();
        const QString sPreview = QStringLiteral("%1/Preview.png").arg(sPath);
        const QString sImage = QFile::exists(sPreview) ? sPreview : QStringLiteral("Icons/tool_render.png");
        if (bLighting)
            AddOrDrop(cTray, new GUI::LightingItem(sPath, sImage));
        else
            AddOrDrop(cTray, new GUI::RenderItem(sPath, sImage, QString()));
    }
}

void FillSculptToolsTray(GUI::MTray &cTray)
{
    static const QStringList s_aCategories = {QStringLiteral("sculpting"), QStringLiteral("deform"),
                                              QStringLiteral("propPaint"), QStringLiteral("Sculpt Tools")};
    for (const Brush *pEntry : Brush::List())
        if (s_aCategories.contains(pEntry->m_sKind) && !cTray.HasItemNamed(pEntry->Name()))
            AddOrDrop(cTray, NewBrushItem(*pEntry));
}

void FillPaintToolsTray(GUI::MTray &cTray)
{
    if (!cTray.Items().isEmpty())
        return;
    for (const Brush *pEntry : Brush::List())
        if (pEntry->m_sKind == QLatin1String("texturing"))
            AddOrDrop(cTray, NewBrushItem(*pEntry));
}

void FillOpenedTray(GUI::MTray &cTray)
{
    if (!cTray.Items().isEmpty())
        return;
    const QString &sKind = cTray.Kind();
    if (sKind == GUI::StampItem::s_sType)
        FillImageTray(cTray, ImageTrayKind::Stamp);
    else if (sKind == GUI::StencilItem::s_sType)
        FillImageTray(cTray, ImageTrayKind::Stencil);
    else if (sKind == GUI::FalloffItem::s_sType)
        FillFalloffTray(cTray, int(SharedFalloffCurves().size()));
    else if (sKind == GUI::RenderItem::s_sType || sKind == GUI::LightingItem::s_sType)
        FillPresetTray(cTray, sKind == GUI::LightingItem::s_sType);
    else if (sKind == GUI::BrushItem::s_sType)
        FillSculptToolsTray(cTray);
}

QStringList CustomTrayNames(const QString &sSettingsFolder)
{
    static const QStringList s_aReserved = {
        QStringLiteral("Falloff"),  QStringLiteral("SculptTools"),     QStringLiteral("SelectMoveTools"),
        QStringLiteral("PaintTools"), QStringLiteral("Stamp"),         QStringLiteral("Stencil"),
        QStringLiteral("MaterialPresets"), QStringLiteral("Camera Bookmarks"), QStringLiteral("LightingPresets")};
    QStringList aNames;
    const QDir cFolder(QStringLiteral("%1/Trays/").arg(sSettingsFolder));
    for (const QFileInfo &cFile : cFolder.entryInfoList(QDir::Files, QDir::Unsorted))
    {
        const QString sBase = cFile.fileName().section(QLatin1Char('.'), 0, 0);
        // A tool category's tray saves its file like any tray; it is made again for its tools.
        const bool bCategory = std::any_of(Brush::List().cbegin(), Brush::List().cend(), [&](const Brush *pEntry) {
            return pEntry->m_iOperationType == Brush::s_iClassBrushType && pEntry->m_sKind == sBase;
        });
        if (!s_aReserved.contains(sBase) && !bCategory)
            aNames << sBase;
    }
    return aNames;
}

void AddCategoryTrays(QWidget *pParent, const TrayTabs &cTabs)
{
    for (const Brush *pEntry : Brush::List())
    {
        if (pEntry->m_iOperationType != Brush::s_iClassBrushType || pEntry->m_sKind == QLatin1String("Sculpt Tools"))
            continue;
        QWidget *pTab = cTabs.m_fFind(pEntry->m_sKind);
        auto *pTray = dynamic_cast<GUI::MTray *>(pTab);
        if (pTab && !pTray)
            continue; // a tab of that name that is no tray takes no tools
        if (!pTray)
        {
            pTray = new GUI::MTray(pParent, pEntry->m_sKind, GUI::BrushItem::s_sType);
            cTabs.m_fAdd(pTray, pEntry->m_sKind, pEntry->m_sDisplayCategory);
        }
        if (!pTray->HasItemNamed(pEntry->Name()))
            AddOrDrop(*pTray, NewBrushItem(*pEntry));
    }
}

} // namespace kalvex::detail
