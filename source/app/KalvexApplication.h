#pragma once
// The application object: the one funnel of every event of the program, and the owner of the
// translators. Its `notify` reports mouse clicks to the usage module, turns Escape into a
// progress cancel request, lets only plain widgets' paints through while a progress update
// runs pending events, keeps Return and Enter with line edits, drops resizes that change
// nothing, reports every failure an event handler throws and runs the deferred node events
// after each outermost event. It chooses the interface language among the installed
// translations, installs the Qt and application translators or the pseudo-translator, and
// lists the selectable languages. Thread-safety: GUI thread only.

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

class QTranslator;

namespace kalvex {
class KalvexTranslator;
}

class KalvexApplication : public QApplication
{
    Q_OBJECT

public:
    KalvexApplication(int &argc, char **argv);
    ~KalvexApplication() override;

    bool event(QEvent *pEvent) override;
    bool notify(QObject *pReceiver, QEvent *pEvent) override;

    /// Length 0 or less installs the translators of the current language code and answers
    /// whether the application translation was found (a missing Qt translation is skipped);
    /// a length above 0 installs the pseudo-translator with these markers, which then stays
    /// for the rest of the run.
    virtual bool LoadTranslators(int iLength, const QChar &cPrefix, const QChar &cSuffix);
    bool LoadTranslators(int iLength);

    /// A locale name such as "ja_JP", or "<detect>" for the system locale.
    void SetLanguage(const QString &sCode);
    void ChooseLanguage(const QStringList &aPreferred);
    /// The codes of the application translations in "Translations", unsorted.
    QStringList AvailableTranslations() const;
    /// Display name → code. Kind 0: the installed translations and American English; kind 1:
    /// the languages of the help links; any other kind: every locale Qt knows.
    QMap<QString, QString> Languages(int iKind, bool bWithAutoDetect);
    /// The code of the installed translation, such as "en" or "ja_JP".
    const QString &LanguageCode() const { return m_sLanguageCode; }

    /// The first preferred code that is available, else the first available code that shares
    /// its first two letters; "en" when nothing matches.
    static QString BestLanguageMatch(const QStringList &aPreferred, const QStringList &aAvailable);
    /// The folder "Translations" below the application folder.
    static QString TranslationsFolder();
    /// The application object, null when the program runs without one.
    static KalvexApplication *Instance();

protected:
    void customEvent(QEvent *pEvent) override;

private:
    void RemoveTranslators();
    void ReinstallTranslators();

    QTranslator *m_pApplicationTranslator = nullptr;
    QTranslator *m_pQtTranslator = nullptr;
    kalvex::KalvexTranslator *m_pPseudoTranslator = nullptr;
    QString m_sLanguageCode;
};
