#pragma once
// The application's language lists, asked for by language editors before (or without) the
// application object. The application core installs its own source once it exists; until
// then the built-in source answers the one language every build has.
// Thread-safety: GUI thread only.

#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>

namespace kalvex::detail {

/// Kinds of language list.
enum LanguageListKind
{
    llInterface = 0, ///< user-interface languages
    llHelp = 1,      ///< help languages
    llLocales = 2    ///< locales
};

/// A map from display text to language code; with bAutomatic the list also holds the
/// automatic entry "Auto detected" for "<detect>".
using LanguageListSource = std::function<QMap<QString, QString>(int iKind, bool bAutomatic)>;

/// The lists every build has: the interface in American English, no other languages.
QMap<QString, QString> BuiltInLanguageList(int iKind, bool bAutomatic);
/// Installs the source; null restores the built-in one.
void SetLanguageListSource(LanguageListSource fSource);
QMap<QString, QString> LanguageList(int iKind, bool bAutomatic);

} // namespace kalvex::detail
