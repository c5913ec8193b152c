#pragma once
// The entries of the Create menu's "Materials" list: the default material first, then a
// separator, then the other material classes that can be created from the menu.
// Thread-safety: any thread (pure).

#include <QtCore/QList>
#include <QtCore/QString>

namespace kalvex::detail {

struct MaterialClassName
{
    QString m_sName;        ///< the registered class name
    QString m_sDisplayName; ///< the text of its entry
};

/// An entry (text and data "Material<n>", n the class's number among the material classes
/// in registry order) or, with an empty text, a separator.
struct MaterialMenuEntry
{
    QString m_sText;
    QString m_sData;
};

/// The material classes in registry order and the default class's name: the default class,
/// a separator, then every other class except "IBLMaterial", "Mattecoat" and
/// "CanvasMaterial", which still take their numbers.
QList<MaterialMenuEntry> MaterialMenuEntries(const QList<MaterialClassName> &aClasses, const QString &sDefault);

} // namespace kalvex::detail
