#pragma once
// Marking-menu templates as the library reads them from its data folder: one XML file per
// template,
//
//     <markingmenu name="Geometry">
//       <item name="Geometry:Delete Object" label="Delete Object" position="south"/>
//       <item name="Geometry:Assign New Materials" label="Assign New Material" position="north" submenu="marking"/>
//       <item name="Geometry:Properties" label="Properties" parent="OverflowMenu"/>
//     </markingmenu>
//
// An item's name is the value a chosen item answers; "parent" names the item whose submenu
// holds it ("OverflowMenu": the menu's own overflow list), "position" is a compass position
// ("north", "northEast", ... "northWest"), "overflow" or empty (a plain submenu's list),
// "submenu" is "marking" or "plain" for an item that opens one, and "checkable", "checked"
// and "visible" are "true" or "false".
// Thread-safety: plain functions of their arguments.

#include <QtCore/QList>
#include <QtCore/QString>

namespace orvt::Radialcmd {

struct TemplateItem
{
    QString m_sName;
    QString m_sLabel;
    QString m_sParent;
    QString m_sPosition;
    QString m_sSubmenu; ///< empty, "marking" or "plain"
    bool m_bCheckable = false;
    bool m_bChecked = false;
    bool m_bVisible = true;
};

struct MenuTemplate
{
    QString m_sName;
    QList<TemplateItem> m_aItems;
};

/// Reads a template from its XML text. False, with what and where in outError, for text
/// that is not a template: no name, an item without a name, an unknown element, attribute
/// or value, or a position taken twice under one parent.
bool ParseTemplate(const QByteArray &aText, MenuTemplate &outTemplate, QString &outError);
/// Reads the template file; false with the reason (the file's name included) in outError.
bool ReadTemplateFile(const QString &sFileName, MenuTemplate &outTemplate, QString &outError);

} // namespace orvt::Radialcmd
