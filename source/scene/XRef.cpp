/*
 * Keeps a list of absolute base folders and finds where a relative name exists below them.
 * AddAbsoluteUrl fills the list, the one-argument ResolveUrls searches it, and both ResolveUrl and
 * the filtered ResolveUrls build on that search, so its order decides theirs. Existence is tested
 * at each call; no result is remembered.
 */
#include "scene/XRef.h"

namespace kalvex {

XRef::XRef()
{
    LoadTemplate(QString(), false);
}

XRef::XRef(const XRef &cOther) : Node(), m_aBaseFolders(cOther.m_aBaseFolders)
{
    Node::SetName(cOther.Name());
}

XRef &XRef::operator=(const XRef &cOther)
{
    if (this != &cOther)
    {
        Node::SetName(cOther.Name());
        m_aBaseFolders = cOther.m_aBaseFolders;
    }
    return *this;
}

XRef::~XRef() = default;

void XRef::AddAbsoluteUrl(const QString &sPath)
{
    const QFileInfo cFolder(sPath);
    if (cFolder.isAbsolute())
        m_aBaseFolders.append(cFolder);
}

QStringList XRef::ResolveUrls(const QString &sName) const
{
    if (QFileInfo(sName).isAbsolute())
        return {sName};
    QStringList aCandidates;
    // The index is signed, so without folders it starts at -1 and the loop is skipped. A folder
    // added twice gives its candidate twice.
    for (qsizetype i = m_aBaseFolders.size() - 1; i >= 0; --i)
    {
        const QString sCandidate = m_aBaseFolders[i].absoluteFilePath() + QLatin1Char('/') + sName;
        if (QFileInfo::exists(sCandidate))
            aCandidates.append(sCandidate);
    }
    return aCandidates;
}

QString XRef::ResolveUrl(const QString &sName) const
{
    const QStringList aCandidates = ResolveUrls(sName);
    return aCandidates.isEmpty() ? sName : aCandidates.first();
}

QList<QFileInfo> XRef::ResolveUrls(const QString &sName, const QString &sNameFilter, QDir::Filters eFilters) const
{
    QList<QFileInfo> aEntries;
    for (const QString &sFolder : ResolveUrls(sName))
        aEntries += QDir(sFolder).entryInfoList(QStringList{sNameFilter}, eFilters, QDir::Unsorted);
    return aEntries;
}

} // namespace kalvex
