#pragma once
// The file references of the application: relative resource names resolved against a list of
// base folders, such as the application folder and the user's data folder.

#include "Node.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace kalvex {

/// Resolves relative file and folder names against absolute base folders; a folder added
/// later takes precedence, so "Stamps" is looked for in the data folder before the
/// application folder. The kernel keeps one (`Kernel::XRef`). Copies share the folder list
/// until one of them changes it.
/// Thread-safety: GUI thread only.
class XRef : public virtual Node
{
    KALVEX_DECLARE_CLASS(XRef)

public:
    XRef();
    XRef(const XRef &cOther);
    XRef &operator=(const XRef &cOther);
    ~XRef() override;

    /// Appends the folder when the path is absolute; a relative path is ignored.
    void AddAbsoluteUrl(const QString &sPath);
    /// An absolute name alone (existing or not); otherwise "<folder>/<name>" for every base
    /// folder under which the name exists, the latest added folder first. May be empty.
    QStringList ResolveUrls(const QString &sName) const;
    /// The first of `ResolveUrls`, or the name unchanged when there is none.
    QString ResolveUrl(const QString &sName) const;
    /// The entries of every folder `ResolveUrls` finds for the name, in that order, listed
    /// with the one name filter and the flags, unsorted.
    QList<QFileInfo> ResolveUrls(const QString &sName, const QString &sNameFilter, QDir::Filters eFilters) const;

private:
    QVector<QFileInfo> m_aBaseFolders;
};

} // namespace kalvex
