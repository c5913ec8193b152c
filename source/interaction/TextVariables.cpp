#include "TextVariables.h"

#include <QtCore/QRegularExpression>

namespace kalvex {
namespace {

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

QString EnvironmentText(const QString &sName)
{
    const QString sValue = qEnvironmentVariable(sName.toLocal8Bit().constData());
    return sValue.size() > 260 ? QString() : sValue;
}

void ReplaceAll(QString &sText, const QRegularExpression &cPattern, const std::function<QString(const QString &)> &fLookUp)
{
    QString sResult;
    qsizetype iLast = 0;
    for (QRegularExpressionMatchIterator cIt = cPattern.globalMatch(sText); cIt.hasNext();)
    {
        const QRegularExpressionMatch cMatch = cIt.next();
        sResult += QStringView(sText).mid(iLast, cMatch.capturedStart() - iLast);
        sResult += fLookUp ? fLookUp(cMatch.captured(1)) : QString();
        iLast = cMatch.capturedEnd();
    }
    sResult += QStringView(sText).mid(iLast);
    sText = sResult;
}

} // namespace

void ExpandTextVariables(QString &sText)
{
    static const QRegularExpression s_cPreference(QStringLiteral("\\$\\{PREF\\:([A-Za-z0-9_-]*)\\}"));
    static const QRegularExpression s_cEnvironment(QStringLiteral("\\$\\{([A-Za-z0-9_-]*)\\}"));
    static const QRegularExpression s_cShortcut(QStringLiteral("\\$\\{SHORTCUT\\:([A-Za-z0-9_ -]*)\\}"));
    ReplaceAll(sText, s_cPreference, PreferenceSource());
    ReplaceAll(sText, s_cEnvironment, EnvironmentText);
    ReplaceAll(sText, s_cShortcut, ShortcutSource());
}

void SetPreferenceTextSource(std::function<QString(const QString &)> fSource)
{
    PreferenceSource() = std::move(fSource);
}

void SetShortcutTextSource(std::function<QString(const QString &)> fSource)
{
    ShortcutSource() = std::move(fSource);
}

} // namespace kalvex
