#pragma once
// The product-paths file of the usage client: an XML document whose root `ProductPaths`
// holds one `Product` element per product, with the product's `path` (UTF-8) and, once it
// is scheduled, the time its opt-in notification is next due (`nextDisplayDate`, seconds
// since 1970 as decimal text). Several programs share the file, each under its own path.
// Thread-safety: any thread; the file is read and written under the named lock given.

#include <QtCore/QString>
#include <QtXml/QDomDocument>
#include <QtXml/QDomElement>

namespace kalvex::detail {

/// Reads sFile into outDocument under the named lock; false (and an empty document) when the
/// lock can't be taken, the file can't be opened or parsed, or it holds text that can't be
/// written back (half of a surrogate pair in a UTF-16 file).
bool UlgLoadProductPaths(const QString &sFile, const QString &sLockName, QDomDocument &outDocument);
/// Writes cDocument to sFile (UTF-8, without an XML declaration) under the named lock, through a temporary sibling that replaces
/// the file only once it is complete on the disk; false when the lock can't be taken or the
/// file can't be written or the document holds text UTF-8 can't carry (the file is then untouched).
bool UlgSaveProductPaths(const QString &sFile, const QString &sLockName, const QDomDocument &cDocument);
/// The first element, from the root's first `Product` child on in document order, whose
/// `path` equals sProductPath code unit by code unit; a null element when none does.
QDomElement UlgFindProduct(const QDomDocument &cDocument, const QString &sProductPath);

/// False when sText holds a character that an XML document can't carry (a control character
/// other than tab, line feed and return, a lone surrogate, U+FFFE or U+FFFF): such a path
/// would make the whole file unreadable.
bool UlgIsStorableText(const QString &sText);

} // namespace kalvex::detail
