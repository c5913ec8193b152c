#pragma once
// Stand-in for the stroke smoothing library's process-wide controller. The application
// initialises it once while it loads, with the language and two empty texts, and does not
// use the result. The stand-in remembers the calls so that the initialisation can be seen.

#include <QtCore/QString>

namespace orvt::Drawpane {

/// The library's one controller; `theOne` creates it on first use, so it may be called
/// from static initialisers.
class DrawpaneController
{
public:
    static DrawpaneController &theOne();

    /// Takes the language and two further settings texts; true when the language is set.
    bool Initialize(const QString &sLanguage, const QString &sSecond, const QString &sThird);

    /// How often `Initialize` ran, and the texts of its last call.
    int InitializeCount() const { return m_iInitializeCount; }
    const QString &Language() const { return m_sLanguage; }
    const QString &Second() const { return m_sSecond; }
    const QString &Third() const { return m_sThird; }

private:
    DrawpaneController() = default;
    DrawpaneController(const DrawpaneController &) = delete;
    DrawpaneController &operator=(const DrawpaneController &) = delete;

    int m_iInitializeCount = 0;
    QString m_sLanguage;
    QString m_sSecond;
    QString m_sThird;
};

} // namespace orvt::Drawpane
