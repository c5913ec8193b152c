/*
 * Builds the combo box for editing a language preference, choosing its list by the attribute's ID.
 * The translation helpers share one fixed context, so their texts are looked up under that name.
 */
#include "AttributeLocale.h"

#include "AttributeComboboxMap.h"
#include "preferences/LanguageLists.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

AttributeLocale::~AttributeLocale() = default;

QString AttributeLocale::tr(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("kalvex::AttributeLocale", pText, pComment);
}

QString AttributeLocale::tr(const char *pText, const char *pComment, int iCount)
{
    // The count selects the plural form and replaces %n in the text.
    return QCoreApplication::translate("kalvex::AttributeLocale", pText, pComment, iCount);
}

// Qt 6 reads every source text as UTF-8, so both forms are the same.
QString AttributeLocale::trUtf8(const char *pText, const char *pComment)
{
    return tr(pText, pComment);
}

QString AttributeLocale::trUtf8(const char *pText, const char *pComment, int iCount)
{
    return tr(pText, pComment, iCount);
}

AttributeWidget *AttributeLocale::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    // The comparison is case-sensitive, and an ID other than the two below keeps the general
    // locale list.
    int iKind = detail::llLocales;
    if (ID() == QLatin1String("langui"))
        iKind = detail::llInterface;
    else if (ID() == QLatin1String("langhelp"))
        iKind = detail::llHelp;
    return new AttributeComboboxMap(pParent, iWidth, this, detail::LanguageList(iKind, false));
}

} // namespace kalvex
