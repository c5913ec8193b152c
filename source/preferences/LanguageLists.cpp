/*
 * Answers requests for language lists through one replaceable source and falls back to a built-in
 * list while none is installed.
 */
#include "preferences/LanguageLists.h"

#include <QtCore/QCoreApplication>

namespace kalvex::detail {

// Every build has its interface in American English; other lists start empty.
QMap<QString, QString> BuiltInLanguageList(int iKind, bool bAutomatic)
{
    QMap<QString, QString> aList;
    if (iKind == llInterface)
        aList.insert(QStringLiteral("English (United States)"), QStringLiteral("en_US"));
    if (bAutomatic)
        aList.insert(QCoreApplication::translate("KalvexApplication", "Auto detected"), QStringLiteral("<detect>"));
    return aList;
}

namespace {

LanguageListSource &Source()
{
    // Built on first use, so other static objects may ask for a list while they are constructed.
    // It starts empty, which LanguageList tests for.
    static LanguageListSource s_fSource;
    return s_fSource;
}

} // namespace

void SetLanguageListSource(LanguageListSource fSource)
{
    Source() = std::move(fSource);
}

QMap<QString, QString> LanguageList(int iKind, bool bAutomatic)
{
    return Source() ? Source()(iKind, bAutomatic) : BuiltInLanguageList(iKind, bAutomatic);
}

} // namespace kalvex::detail
