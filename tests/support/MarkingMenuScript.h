#pragma once
// Marking menus in tests: a library controller whose pop-up answers a scripted choice instead
// of waiting for a user, a snapshot of a shown menu's items, and template folders that the
// manager reads with the working folder switched to them.

#include "Radialcmd/Controller.h"
#include "gui/widgets/MarkingMenuManager.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace kalvex::test {

/// One item of a shown menu as the library holds it.
struct ShownItem
{
    QString m_sValue;
    QString m_sLabel;
    QString m_sParent;   ///< the value of the item that opens its menu; "OverflowMenu" for the root's list
    int m_iPosition = -1; ///< its place in a radial menu; −1 in a linear list
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bCheckable = false;
    bool m_bChecked = false;
    bool m_bSeparator = false;
};

class ShownMenu
{
public:
    ShownMenu() = default;
    explicit ShownMenu(const Radialcmd::MarkingMenu &cRoot) { Radial(cRoot, QString()); }

    const QList<ShownItem> &Items() const { return m_aItems; }
    QStringList Values() const
    {
        QStringList aValues;
        for (const ShownItem &cItem : m_aItems)
            if (!cItem.m_bSeparator)
                aValues << cItem.m_sValue;
        return aValues;
    }
    const ShownItem *Find(const QString &sValue) const
    {
        for (const ShownItem &cItem : m_aItems)
            if (!cItem.m_bSeparator && cItem.m_sValue == sValue)
                return &cItem;
        return nullptr;
    }

private:
    void Add(const Radialcmd::Item &cItem, const QString &sParent, int iPosition)
    {
        m_aItems.append({cItem.value().toQString(), cItem.label().toQString(), sParent, iPosition, cItem.isVisible(),
                         cItem.isEnabled(), cItem.isCheckable(), cItem.isChecked(), cItem.isSeparator()});
        if (cItem.hasMarkingMenu())
            Radial(*cItem.markingMenu(), cItem.value().toQString());
        if (cItem.hasMenu())
            Linear(*cItem.menu(), cItem.value().toQString());
    }
    void Radial(const Radialcmd::MarkingMenu &cMenu, const QString &sParent)
    {
        for (int i = 0; i < Radialcmd::s_iPositionCount; ++i)
            if (const Radialcmd::Item *pItem = cMenu.item(Radialcmd::Position(i)))
                Add(*pItem, sParent, i);
        if (cMenu.hasOverflowMenu())
            Linear(*cMenu.overflowMenu(), sParent.isEmpty() ? QStringLiteral("OverflowMenu") : sParent);
    }
    void Linear(const Radialcmd::Menu &cMenu, const QString &sParent)
    {
        for (int i = 0; i < cMenu.itemCount(); ++i)
            Add(*cMenu.itemAt(i), sParent, -1);
    }

    QList<ShownItem> m_aItems;
};

/// Pop-ups answer what the installed chooser returns: the item of that value, or null for a
/// value no item has. Without a chooser the built-in pop-up runs.
class ScriptedController : public Radialcmd::Controller
{
public:
    using Chooser = std::function<QString(const Radialcmd::MarkingMenu &cMenu, int iX, int iY)>;

    static Chooser &Installed()
    {
        static Chooser s_fChooser;
        return s_fChooser;
    }
    /// Whether a scripted pop-up is running; tests may set it to stand for one left open.
    static bool &Active()
    {
        static bool s_bActive = false;
        return s_bActive;
    }
    static int &Dismissals()
    {
        static int s_iDismissals = 0;
        return s_iDismissals;
    }

    Radialcmd::Item *popup(Radialcmd::MarkingMenu *pMenu, int iX, int iY, int iMode, void *pUser) override
    {
        if (!Installed() || !pMenu)
            return Controller::popup(pMenu, iX, iY, iMode, pUser);
        Active() = true;
        const QString sChosen = Installed()(*pMenu, iX, iY);
        Active() = false;
        return sChosen.isEmpty() ? nullptr : FindValue(*pMenu, sChosen);
    }
    bool isActive() const override { return Active() || Controller::isActive(); }
    void dismiss() override
    {
        ++Dismissals();
        Active() = false;
        Controller::dismiss();
    }

private:
    static Radialcmd::Item *FindValue(const Radialcmd::MarkingMenu &cMenu, const QString &sValue)
    {
        for (int iTag = 1; iTag < 100000; ++iTag)
        {
            Radialcmd::Item *pItem = cMenu.findItemWithTag(iTag);
            if (!pItem)
                return nullptr;
            if (pItem->value().toQString() == sValue)
                return pItem;
        }
        return nullptr;
    }
};

/// The manager is made once per process, so the scripted controller is the library's
/// factory from the start of every test program that includes this header.
inline const bool s_bScriptedControllerInstalled =
    (Radialcmd::Controller::setFactory([] { return new ScriptedController(); }), true);

/// Installs a chooser for its lifetime.
class MenuScript
{
public:
    explicit MenuScript(ScriptedController::Chooser fChooser) { ScriptedController::Installed() = std::move(fChooser); }
    ~MenuScript() { ScriptedController::Installed() = nullptr; }
    MenuScript(const MenuScript &) = delete;
    MenuScript &operator=(const MenuScript &) = delete;
};

/// Has the manager read the "Radialcmd" folder below the folder, with the working folder
/// switched there while it reads.
inline void LoadMarkingMenusBelow(const QString &sFolder)
{
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(sFolder);
    GUI::MarkingMenuManager::Instance().LoadTemplates();
    QDir::setCurrent(sPrevious);
}

#ifdef KALVEX_PROGRAM_FOLDER
/// The templates shipped with the program, from the build tree.
inline void LoadShippedMarkingMenus()
{
    LoadMarkingMenusBelow(QStringLiteral(KALVEX_PROGRAM_FOLDER));
}
#endif

/// A temporary folder with a "Radialcmd" folder of template files.
class TemplateFolder
{
public:
    TemplateFolder() { QDir(m_cRoot.path()).mkdir(QStringLiteral("Radialcmd")); }
    QString Root() const { return m_cRoot.path(); }
    QString PathOf(const QString &sFile) const { return m_cRoot.filePath(QStringLiteral("Radialcmd/") + sFile); }
    void Write(const QString &sFile, const QByteArray &aText) const
    {
        QFile cFile(PathOf(sFile));
        if (cFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            cFile.write(aText);
    }
    /// A file holding one template of the name with the body.
    void WriteTemplate(const QString &sFile, const QString &sName, const QByteArray &aBody, bool bContext = false) const
    {
        Write(sFile, "<radialcmd><markingMenuTemplate name=\"" + sName.toUtf8() + "\"" +
                         (bContext ? " context=\"true\"" : "") + ">" + aBody + "</markingMenuTemplate></radialcmd>");
    }
    void Load() const { LoadMarkingMenusBelow(Root()); }

private:
    QTemporaryDir m_cRoot;
};

} // namespace kalvex::test
