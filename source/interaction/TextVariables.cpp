// Variables in texts: "${PREF:id}", "${NAME}" of the environment and "${SHORTCUT:function}",
// expanded by the controller's members; the free function of the public headers forwards
// to them, so that every caller expands the same way.
#include "TextVariables.h"

#include "interaction/GUIInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

namespace kalvex {
namespace {

// Living inside a function, the source is constructed on the first call, whichever static
// initialiser makes it. While it is empty, PreferenceValue yields null.
std::function<QString(const QString &)> &PreferenceSource()
{
    static std::function<QString(const QString &)> s_fSource;
    return s_fSource;
}

std::function<QString(const QString &)> &ShortcutSource()
{
    static std::function<QString(const QString &)> s_fSource;
    return s_fSource;
}

} // namespace

void ExpandTextVariables(QString &sText)
{
    GUI::Interface::ExpandVariables(sText);
}

void SetPreferenceTextSource(std::function<QString(const QString &)> fSource)
{
    PreferenceSource() = std::move(fSource);
}

// An empty function removes the source, and ShortcutText goes back to the current Interface's
// hotkeys.
void SetShortcutTextSource(std::function<QString(const QString &)> fSource)
{
    ShortcutSource() = std::move(fSource);
}

} // namespace kalvex

namespace GUI {
namespace {

const QLatin1String s_sNoMouse("-NoMouse");

} // namespace

// The order of the passes matters: a preference value containing "${NAME}" is expanded by the
// environment pass after it, whereas an environment value containing "${PREF:id}" stays as it is.
// The star in each pattern also admits an empty name.
void Interface::ExpandVariables(QString &sText)
{
    static const QRegularExpression s_cPreference(QStringLiteral("\\$\\{PREF\\:([A-Za-z0-9_-]*)\\}"));
    static const QRegularExpression s_cEnvironment(QStringLiteral("\\$\\{([A-Za-z0-9_-]*)\\}"));
    static const QRegularExpression s_cShortcut(QStringLiteral("\\$\\{SHORTCUT\\:([A-Za-z0-9_ -]*)\\}"));
    ReplaceVariables(sText, s_cPreference, &PreferenceValue);
    ReplaceVariables(sText, s_cEnvironment, &EnvironmentValue);
    ReplaceVariables(sText, s_cShortcut, &ShortcutText);
}

// A null result from fResolver puts the hotkey request into the text; an empty but non-null one
// just removes the variable.
void Interface::ReplaceVariables(QString &sText, const QRegularExpression &cPattern, QString (*fResolver)(const QString &))
{
    qsizetype iFrom = 0;
    for (QRegularExpressionMatch cMatch = cPattern.match(sText, iFrom); cMatch.hasMatch(); cMatch = cPattern.match(sText, iFrom))
    {
        const QString sName = cMatch.captured(1);
        QString sValue = fResolver(sName);
        if (sValue.isNull())
        {
            const QString sShown = sName.endsWith(s_sNoMouse) ? sName.chopped(s_sNoMouse.size()) : sName;
            sValue = QCoreApplication::translate("GUI::Interface", "{Please set hotkey for \"%1\"}").arg(sShown);
        }
        // With "a ${X} b" and the value "12", the match starts at 2 and is 4 long; the text
        // becomes "a 12 b" and the search resumes at 4. Resuming at 2 would loop forever on a
        // value that contains its own variable.
        sText.replace(cMatch.capturedStart(), cMatch.capturedLength(), sValue);
        // The inserted text is not searched again.
        iFrom = cMatch.capturedStart() + sValue.size();
    }
}

QString Interface::PreferenceValue(const QString &sName)
{
    const std::function<QString(const QString &)> &fSource = kalvex::PreferenceSource();
    return fSource ? fSource(sName) : QString();
}

// A variable that is set but empty counts as unset: both return null.
QString Interface::EnvironmentValue(const QString &sName)
{
    const QString sValue = qEnvironmentVariable(sName.toLocal8Bit().constData());
    return sValue.isEmpty() ? QString() : sValue;
}

// "Undo-NoMouse" looks up "Undo" and passes false as HotkeyText's last argument. An installed
// source takes precedence: if it returns nothing, the Interface is not asked.
QString Interface::ShortcutText(const QString &sName)
{
    const bool bNoMouse = sName.endsWith(s_sNoMouse);
    const QString sFunction = bNoMouse ? sName.chopped(s_sNoMouse.size()) : sName;
    QString sText;
    if (const std::function<QString(const QString &)> &fSource = kalvex::ShortcutSource())
        sText = fSource(sFunction);
    else if (Interface *pInterface = Current())
        sText = pInterface->Events().HotkeyText(sFunction, true, !bNoMouse);
    // A function without a hotkey asks for one like an unknown function.
    return sText.isEmpty() ? QString() : sText;
}

} // namespace GUI
