/*
 * Keeps the active hotkey preset and the hotkeys in a text file. Save writes the preset line first
 * and one line per function after it, and Load reads them back in that order. Both take the
 * handlers of the live interface when there is one and otherwise the table of the interface
 * services, so the line format is the same in either case.
 */
#include "app/HotkeysFile.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/HotkeyPresetTable.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

namespace kalvex::detail {
namespace {

// Written by Save and compared by Load, which stops at a first line with any other key; a changed
// text here makes existing files unreadable.
const QString s_sPresetKey = QStringLiteral("preset table num");

QString HotkeysPath(const QString &sSettingsFolder)
{
    return sSettingsFolder + QStringLiteral("/hotkeys.txt");
}

} // namespace

void HotkeysFile::Load(const QString &sSettingsFolder)
{
    const ApplicationServices &cServices = ApplicationServices::Current();
    if (cServices.IsModeOn(RunMode::Benchmark) || cServices.IsModeOn(RunMode::SaveBenchmark))
        return;
    QFile cFile(HotkeysPath(sSettingsFolder));
    if (!cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream cText(&cFile);
    QString sKey, sValue;
    const QString sFirst = cText.readLine();
    // With an empty first line the active preset stays as it is and reading goes on with the next
    // line.
    if (!sFirst.isEmpty())
    {
        Preferences::ProcessLine(sFirst, sKey, sValue);
        if (sKey != s_sPresetKey)
        {
            // A damaged file must not stop the start: the default hotkeys stay.
            (new Error(QStringLiteral("Error: Load hotkeys for file"), Error::ecGeneral, "Kalvex::LoadHotkeys", __FILE__,
                       __LINE__))
                ->Report();
            return;
        }
        GUI::HotkeyPresetTable::Instance().SetActivePreset(sValue.toInt());
    }
    GUI::Interface *pInterface = GUI::Interface::Current();
    QList<HotkeyEntry> &aTable = InterfaceServices::Current().HotkeyTable();
    while (!cText.atEnd())
    {
        const QString sLine = cText.readLine();
        if (sLine.isEmpty())
            continue;
        Preferences::ProcessLine(sLine, sKey, sValue);
        if (pInterface)
        {
            // A name that occurs twice takes the key of its later line, since each match simply
            // overwrites the last.
            if (GUI::Handler *pHandler = pInterface->Events().HandlerByName(sKey))
                pHandler->key = sValue.toInt();
            // The services' table is left alone while an interface exists; it is filled only
            // without one.
            continue;
        }
        for (HotkeyEntry &cEntry : aTable)
            if (cEntry.m_sFunction == sKey)
            {
                cEntry.m_iKeyCode = sValue.toInt();
                break;
            }
    }
}

void HotkeysFile::Save(const QString &sSettingsFolder)
{
    QSaveFile cFile(HotkeysPath(sSettingsFolder));
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    // Preset 3 gives "preset table num:  3"; the second blank is harmless because the value is
    // trimmed on reading.
    QString sText = QStringLiteral("%1:  %2\n").arg(s_sPresetKey).arg(GUI::HotkeyPresetTable::Instance().ActivePreset());
    if (GUI::Interface *pInterface = GUI::Interface::Current())
        for (const GUI::Handler &cHandler : pInterface->Events().table)
            sText += QStringLiteral("%1: %2\n").arg(cHandler.name).arg(cHandler.key);
    else
        for (const HotkeyEntry &cEntry : InterfaceServices::Current().HotkeyTable())
            sText += QStringLiteral("%1: %2\n").arg(cEntry.m_sFunction).arg(cEntry.m_iKeyCode);
    cFile.write(sText.toUtf8());
    // The previous file is replaced only here, so an error in the write above also surfaces as a
    // failed commit, which is logged and not thrown.
    if (!cFile.commit())
        Kernel()->Log(QStringLiteral("Cannot write %1\n").arg(cFile.fileName()));
}

} // namespace kalvex::detail
