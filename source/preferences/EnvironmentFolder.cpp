#include "EnvironmentFolder.h"

#include "Preferences.h"
#include "objectmodel/ApplicationServices.h"

#include <QtCore/QDir>

#include <cstdlib>

namespace kalvex {

bool EnvironmentFolder(QString &sResult, const char *pVariable, const QString &sSubFolder)
{
    if (!qEnvironmentVariableIsSet(pVariable))
        return false;
    QString sValue = qEnvironmentVariable(pVariable);
    if (QDir::isRelativePath(sValue))
    {
        // A relative folder would move with the working folder of each start; the program
        // cannot go on with it.
        detail::ApplicationServices::Current().MessageBox(
            Kernel::mtWarning, Preferences::tr("Warning"),
            Preferences::tr("The environment variable %1 should specify an absolute path. Please correct it or delete it.")
                .arg(QString::fromLatin1(pVariable)));
        std::exit(-1);
    }
    sValue.replace(QLatin1Char('\\'), QLatin1Char('/'));

    // The last component, a trailing "/" not counting as an empty one.
    QString sTrimmed = sValue;
    while (sTrimmed.endsWith(QLatin1Char('/')) && sTrimmed.size() > 1)
        sTrimmed.chop(1);
    const QString sLast = sTrimmed.mid(sTrimmed.lastIndexOf(QLatin1Char('/')) + 1);
    if (sLast.compare(sSubFolder, Qt::CaseInsensitive) == 0)
        sResult = sValue;
    else
        sResult = (sValue.endsWith(QLatin1Char('/')) ? sValue : sValue + QLatin1Char('/')) + sSubFolder;
    return true;
}

} // namespace kalvex
