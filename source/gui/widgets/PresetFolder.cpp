/*
 * Turns a preset kind and name into a folder on disk, and gives preset code small helpers for tool
 * tips, redraws and streams. The path functions report failure as an empty string, so a missing
 * data path found in PresetsFolder stops MakePresetFolder and CapturePresetFolder before they
 * touch the disk. The stream helpers turn a thrown kalvex::Error into a log line and false, so
 * their callers need no handler for it.
 */
#include "gui/widgets/PresetFolder.h"

#include "ApplicationResources.h"
#include "Camera.h"
#include "Error.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Preferences.h"
#include "Scene.h"
#include "Stream.h"
#include "foundation/Interactivity.h"
#include "render/XCamera.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QMessageBox>

#include <algorithm>

namespace GUI::detail {

QString PresetsFolder(const QString &sKindFolder)
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const QString sData = pPreferences ? pPreferences->datapath.Value() : QString();
    return sData.isEmpty() ? QString() : QStringLiteral("%1/Presets/%2").arg(sData, sKindFolder);
}

bool IsPresetFolderName(const QString &sName)
{
    const bool bControl =
        std::any_of(sName.cbegin(), sName.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // The ".." test looks anywhere in the name, so "Oak..2" is refused while "Oak.2" passes.
    return !sName.isEmpty() && !sName.contains(QLatin1Char('/')) && !sName.contains(QLatin1Char('\\')) &&
           !sName.contains(QLatin1String("..")) && sName != QLatin1String(".") && !bControl;
}

QString MakePresetFolder(const QString &sKindFolder, const QString &sName)
{
    if (!IsPresetFolderName(sName))
        return QString();
    const QString sParent = PresetsFolder(sKindFolder);
    if (sParent.isEmpty())
        return QString();
    // mkpath also succeeds for a folder that exists already, so capturing over an old preset
    // passes here and the files in it stay until they are written again.
    if (!QDir().mkpath(sParent) || !QDir(sParent).mkpath(sName))
    {
        kalvex::utils::LogFile::Log(QStringLiteral("Cannot make the folder %1/%2.\n").arg(sParent, sName));
        return QString();
    }
    return QStringLiteral("%1/%2").arg(sParent, sName);
}

bool MayWritePresetFolder(const QString &sFolder, const QString &sQuestion)
{
    if (!QFileInfo(sFolder).isDir())
        return true;
    const int iAnswer = kalvex::detail::ShowMessageBox(kalvex::detail::MessageBoxType::Question, kalvex::ApplicationTitle(),
                                                      sQuestion, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return iAnswer == QMessageBox::Yes;
}

QString CapturePresetFolder(const QString &sKindFolder, const QString &sName, const QString &sQuestion)
{
    const QString sParent = PresetsFolder(sKindFolder);
    // The order matters: the question comes last, so the user is not asked about a name that would
    // be refused anyway.
    if (sParent.isEmpty() || !IsPresetFolderName(sName) || !MayWritePresetFolder(sParent + QLatin1Char('/') + sName, sQuestion))
        return QString();
    return MakePresetFolder(sKindFolder, sName);
}

QString PictureCard(const QString &sImagePath, const QString &sName)
{
    // Both values go in with one arg call, so a "%2" inside the image path stays as it is; chained
    // calls would replace it with the name.
    return QStringLiteral("<body><img src=\"%1\" width=\"256\" height=\"256\"><br><font size=\"+2\">%2</font></body>")
        .arg(sImagePath, sName);
}

QString LastPathPart(const QString &sPath)
{
    // "materials/Oak" gives "Oak", a text without "/" comes back whole, and a path ending in "/"
    // gives an empty string.
    return sPath.section(QLatin1Char('/'), -1);
}

void RedrawActiveCamera()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // The cast gives null for a missing scene, a missing camera and a camera of another class
    // alike; nothing is redrawn then.
    if (auto *pCamera = dynamic_cast<kalvex::XCamera *>(pScene ? pScene->ActiveCamera() : nullptr))
        pCamera->RequestRedraw();
}

bool OpenStream(kalvex::Stream &cStream, const QString &sFile, bool bStoring)
{
    try
    {
        cStream.Open(sFile, bStoring);
        return cStream.IsValid();
    }
    catch (kalvex::Error *pError)
    {
        // The error arrives as a pointer, which the language does not free when the handler ends.
        // Discard comes last, after the message has been read.
        kalvex::utils::LogFile::Log(pError->Message() + QLatin1Char('\n'));
        pError->Discard();
        return false;
    }
}

bool ReadText(kalvex::Stream &cStream, QString &outText)
{
    try
    {
        // Use the text only after a true result.
        cStream >> outText;
        return true;
    }
    catch (kalvex::Error *pError)
    {
        kalvex::utils::LogFile::Log(pError->Message() + QLatin1Char('\n'));
        pError->Discard();
        return false;
    }
}

} // namespace GUI::detail
