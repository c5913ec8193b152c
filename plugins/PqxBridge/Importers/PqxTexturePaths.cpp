// Where the file of an imported texture is: the name as written, or the same name beside the
// imported file or in the project's folder.
#include "PqxImportData.h"

#include "ProjectFolder.h"

#include "core/documents/KPqxScene.h"
#include "system/KPqxXRefManager.h"

#include <QtCore/QFileInfo>

namespace kalvex {

QString PqxImportData::ResolveTexturePath(const QString &sName) const
{
    if (sName.isEmpty())
        return QString();
    QString sCandidate = QFileInfo(sName).absoluteFilePath();
    if (!QFileInfo::exists(sCandidate))
    {
        pqxsdk_2012_0::KPqxXRefManager cResolver;
        cResolver.AddDocumentFolder(m_pPqxScene);
        if (const QString sProject = ProjectFolder(); !sProject.isEmpty())
            cResolver.AddNamedFolder("RelativeToKvxFile", sProject.toUtf8().constData());
        pqxsdk_2012_0::KString sResolved;
        if (!cResolver.ResolvePath(sName.toUtf8().constData(), sResolved))
            return QString();
        sCandidate = QFileInfo(QString::fromUtf8(sResolved.BufferConst())).absoluteFilePath();
    }
    const QFileInfo cCandidate(sCandidate);
    return cCandidate.isFile() && cCandidate.isAbsolute() ? sCandidate : QString();
}

} // namespace kalvex
