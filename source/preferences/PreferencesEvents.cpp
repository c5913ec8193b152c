#include "Preferences.h"

#include "ScriptWriter.h"
#include "Kernel.h"
#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "objectmodel/SettingsServices.h"
#include "objectmodel/InterfaceServices.h"
#include "preferences/RestartNotices.h"
#include "objectmodel/SceneServices.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QOpenGLContext>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <iterator>

#include <unistd.h>

namespace kalvex::detail {

RestartNotices &CurrentRestartNotices()
{
    static RestartNotices s_cNotices;
    return s_cNotices;
}

} // namespace kalvex::detail

namespace kalvex {
namespace {

void RedrawView()
{
    detail::SceneServices &cScene = detail::SceneServices::Current();
    if (cScene.HasScene())
        cScene.RedrawActiveCamera(0);
}

// The fields of a script line between its '"' characters. A backslash before '"' or '\' takes
// that character as it is (recorded values escape both); any other backslash stays, so
// lines recorded without escapes read as they always did.
QStringList QuotedFields(const QString &sLine)
{
    QStringList aFields;
    QString sField;
    for (qsizetype i = 0; i < sLine.size(); ++i)
    {
        const QChar cCharacter = sLine.at(i);
        if (cCharacter == QLatin1Char('\\') && i + 1 < sLine.size() &&
            (sLine.at(i + 1) == QLatin1Char('"') || sLine.at(i + 1) == QLatin1Char('\\')))
        {
            sField += sLine.at(++i);
            continue;
        }
        if (cCharacter == QLatin1Char('"'))
        {
            aFields << sField;
            sField.clear();
            continue;
        }
        sField += cCharacter;
    }
    aFields << sField;
    return aFields;
}

// The folder exists and the user may write to it, or it could be created so.
// A folder the program may keep its files in: it exists or can be made, this user can
// write it, and it is this user's own (a folder of another user could be emptied or
// swapped under the program).
bool IsWritableFolder(const QString &sPath)
{
    if (sPath.isEmpty())
        return false;
    if (!QFileInfo(sPath).isDir() && !QDir().mkpath(sPath))
        return false;
    const QFileInfo cInfo(sPath);
    return cInfo.isDir() && cInfo.permission(QFile::WriteUser) && cInfo.ownerId() == ::geteuid();
}

} // namespace

void Preferences::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    const Attribute *pChanged = &cAttribute;
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    detail::SettingsServices &cSettings = detail::SettingsServices::Current();

    ScriptWriter::Preference(cAttribute.ID(), cAttribute.Name(), cAttribute.AsString(0));

    if (pChanged == &nextcommand)
    {
        PlayBack(nextcommand.Value());
        return;
    }

    const Attribute *const aRedrawColours[] = {&viewporttop, &viewportbottom, &viewportflat, &grid, &gridaxis,
                                               &locked,      &selection,      &mask,         &activelayer, &inactivelayer};
    for (const Attribute *pColour : aRedrawColours)
        if (pChanged == pColour)
            RedrawView();

    if (pChanged == &doubleclick)
        if (auto *pApplication = qobject_cast<QApplication *>(QCoreApplication::instance()))
            pApplication->setDoubleClickInterval(doubleclick.Value());

    if (pChanged == &wireonshaded)
        RedrawView();

    if (pChanged == &wirelevel)
    {
        // The announced correction runs this handler for -1, which records and redraws.
        if (wirelevel.Value() < -1)
        {
            wirelevel.SetValue(-1, 0);
            return;
        }
        RedrawView();
    }

    if (pChanged == &importautofocus)
    {
        focuswhenempty = importautofocus.Value() == 0;
        focuswhennotempty = importautofocus.Value() == 1;
    }

    if (pChanged == &cameradollysensitivity)
        cSettings.SetCameraSensitivity(detail::CameraSensitivity::Dolly, cameradollysensitivity.Value());
    else if (pChanged == &cameratracksensitivity)
        cSettings.SetCameraSensitivity(detail::CameraSensitivity::Track, cameratracksensitivity.Value());
    else if (pChanged == &camerarotatesensitivity)
        cSettings.SetCameraSensitivity(detail::CameraSensitivity::Rotate, camerarotatesensitivity.Value());

    if (pChanged == &multisampling)
    {
        // The viewport's render buffers are made again for the new setting, when the driver
        // can blit between frame buffers.
        const QOpenGLContext *pContext = QOpenGLContext::currentContext();
        const QSize cSize = cSettings.ViewPortSize();
        if (pContext && pContext->getProcAddress("glBlitFramebufferEXT") && cSize.width() > 0 && cSize.height() > 0)
            cSettings.ResizeViewPort(cSize);
    }

    if (pChanged == &helptype)
    {
        // Working the address out tells the user when the help cannot be found.
        cServices.HelpUrl(QString());
        helplocation.SetConst(helptype.Value() == 0 || helptype.Value() == 1);
    }

    if (pChanged == &helplocation)
    {
        helplocation = helplocation.Value().trimmed();
        cServices.HelpUrl(QString());
    }

    if (pChanged == &textureratioenum)
    {
        switch (textureratioenum.Value())
        {
        case 0:
            textureratio = 0.0f;
            break;
        case 1:
            textureratio = 0.75f;
            break;
        case 2:
            textureratio = 1.0f;
            break;
        default:
            break;
        }
    }

    detail::RestartNotices &cNotices = detail::CurrentRestartNotices();
    if (!m_bLoadingPaths)
    {
        if (pChanged == &langhelp || pChanged == &locale)
            SavePaths();
        else if (pChanged == &langui)
        {
            if (!cNotices.m_bLanguageShown && langui.Value() != cNotices.m_sLanguageInUse)
            {
                cNotices.m_bLanguageShown = true;
                cServices.MessageBox(Kernel::mtInformation, tr("Change"), tr("You must re-start Kalvex to see the language change."));
            }
            SavePaths();
        }
    }

    if (cAttribute.ID() == QLatin1String("PqxPluginSearchPath") && cNotices.m_bPluginPathPending)
    {
        cNotices.m_bPluginPathPending = false;
        cServices.MessageBox(Kernel::mtInformation, tr("Change"),
                             tr("You must re-start Kalvex for the new plug-in search path to take effect."));
    }

    if (pChanged == &logpath)
        CheckFolderKey(logpath, m_sAcceptedLogPath);
    else if (pChanged == &temppath)
        CheckFolderKey(temppath, m_sAcceptedTempPath);
    else if (pChanged == &settingspath)
        CheckFolderKey(settingspath, m_sAcceptedSettingsPath);
}

void Preferences::CheckFolderKey(AttributeInstance<QString> &cKey, QString &sAccepted)
{
    QString sPath = cKey.Value();
    if (!IsWritableFolder(sPath))
    {
        // A folder that cannot be used is not kept for the next start either.
        detail::ApplicationServices::Current().MessageBox(Kernel::mtCritical, ApplicationTitle(),
                                                          tr("Invalid path specified. Please choose a path that is valid and writable."));
        cKey = sAccepted;
        detail::InterfaceServices::Current().SetMouseButtonHeld(false);
        return;
    }
    // Later loads of the settings file in this run keep the folders chosen now.
    pathschanged = true;
    if (sPath.endsWith(QLatin1Char('\\')) || sPath.endsWith(QLatin1Char('/')))
    {
        sPath.chop(1);
        cKey = sPath;
    }
    sAccepted = sPath;
    if (&cKey == &settingspath)
        SavePaths();
}

void Preferences::PlayBack(const QString &sLine)
{
    if (sLine.section(QLatin1Char(' '), 0, 0) != QLatin1String("preference"))
        return;
    const QStringList aFields = QuotedFields(sLine);
    const QString sID = aFields.value(1);
    const QString sName = aFields.value(3);
    Attribute *pAttribute = AttributeByName(sName);
    if (!pAttribute)
    {
        detail::ApplicationServices::Current().Log(QStringLiteral("Failed to set preference: ") + sName);
        return;
    }
    if (pAttribute->ID() != sID)
        return;
    // A folder a script names passes the checks a folder chosen in the dialog does.
    const Attribute *const aFolders[] = {&logpath, &temppath, &settingspath, &datapath};
    if (std::find(std::begin(aFolders), std::end(aFolders), pAttribute) != std::end(aFolders) &&
        !IsWritableFolder(aFields.value(5)))
    {
        detail::ApplicationServices::Current().Log(
            QStringLiteral("Failed to set preference: %1: %2 is not a writable folder of this user\n").arg(sName, aFields.value(5)));
        return;
    }
    // Silently: a played-back preference runs none of the change steps and is not recorded again.
    pAttribute->SetFromString(aFields.value(5), Attribute::tfSilent);
    pAttribute->UpdateTargets();
}

} // namespace kalvex
