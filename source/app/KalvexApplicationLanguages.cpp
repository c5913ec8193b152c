// The application object's translators, language choice and language lists.
#include "app/AppResources.h"
#include "app/KalvexApplication.h"
#include "app/KalvexSplash.h"
#include "app/KalvexTranslator.h"
#include "preferences/LanguageLists.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtGui/QFont>

#include <algorithm>
#include <utility>

namespace {

const QString s_sAutoDetectCode = QStringLiteral("<detect>");

// The codes of the given kind of language list.
QStringList LanguageListCodes(int iKind, const KalvexApplication &cApplication)
{
    if (iKind == 0)
        return cApplication.AvailableTranslations() << QStringLiteral("en_US");
    if (iKind == 1)
        return kalvex::detail::HelpLanguages();
    QStringList aCodes;
    for (const QLocale &cLocale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
    {
        if (cLocale.language() <= QLocale::C)
            continue;
        aCodes << (cLocale.territory() == QLocale::AnyTerritory ? QLocale::languageToCode(cLocale.language())
                                                                 : cLocale.name());
    }
    return aCodes;
}

QString LanguageDisplayName(const QString &sCode)
{
    const QLocale cLocale(sCode);
    const QString sLanguage = KalvexApplication::tr(QLocale::languageToString(cLocale.language()).toUtf8().constData());
    if (!sCode.contains(QLatin1Char('_')))
        return sLanguage;
    const QString sTerritory = KalvexApplication::tr(QLocale::territoryToString(cLocale.territory()).toUtf8().constData());
    return QStringLiteral("%1 (%2)").arg(sLanguage, sTerritory);
}

} // namespace

KalvexApplication *KalvexApplication::Instance()
{
    return qobject_cast<KalvexApplication *>(QCoreApplication::instance());
}

QString KalvexApplication::TranslationsFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Translations");
}

bool KalvexApplication::LoadTranslators(int iLength)
{
    return LoadTranslators(iLength, kalvex::KalvexTranslator::s_cDefaultPrefix, kalvex::KalvexTranslator::s_cDefaultSuffix);
}

bool KalvexApplication::LoadTranslators(int iLength, const QChar &cPrefix, const QChar &cSuffix)
{
    for (QTranslator **pTranslator : {&m_pApplicationTranslator, &m_pQtTranslator})
        if (*pTranslator)
        {
            removeTranslator(*pTranslator);
            delete std::exchange(*pTranslator, nullptr);
        }
    if (iLength > 0)
    {
        if (m_pPseudoTranslator)
        {
            removeTranslator(m_pPseudoTranslator);
            delete m_pPseudoTranslator;
        }
        m_pPseudoTranslator = new kalvex::KalvexTranslator(
            this, std::min(iLength, kalvex::KalvexTranslator::s_iLengthLimit), true, cPrefix, cSuffix);
        installTranslator(m_pPseudoTranslator);
        kalvex::detail::RetranslateSplash();
        return true;
    }
    const QString sFolder = TranslationsFolder();
    auto *pQt = new QTranslator(this);
    if (pQt->load(QStringLiteral("qt.") + m_sLanguageCode, sFolder))
    {
        m_pQtTranslator = pQt;
        installTranslator(pQt);
    }
    else
        delete pQt;
    auto *pApplication = new QTranslator(this);
    if (!pApplication->load(QStringLiteral("kalvex.") + m_sLanguageCode, sFolder))
    {
        delete pApplication;
        kalvex::detail::RetranslateSplash();
        return false;
    }
    m_pApplicationTranslator = pApplication;
    installTranslator(pApplication);
    kalvex::detail::RetranslateSplash();
    return true;
}

void KalvexApplication::SetLanguage(const QString &sCode)
{
    static const QFont s_cDefaultFont = QApplication::font();
    if (sCode == QLatin1String("ja_JP"))
    {
        QFont cFont = s_cDefaultFont;
        cFont.setPointSizeF(cFont.pointSizeF() + 1.0);
        QApplication::setFont(cFont);
    }
    ChooseLanguage(QStringList(sCode == s_sAutoDetectCode ? QLocale().name() : sCode));
}

void KalvexApplication::ChooseLanguage(const QStringList &aPreferred)
{
    const QString sCode = BestLanguageMatch(aPreferred, AvailableTranslations());
    if (sCode == m_sLanguageCode)
        return;
    m_sLanguageCode = sCode;
    LoadTranslators(0);
}

QString KalvexApplication::BestLanguageMatch(const QStringList &aPreferred, const QStringList &aAvailable)
{
    for (const QString &sPreferred : aPreferred)
    {
        if (aAvailable.contains(sPreferred))
            return sPreferred;
        for (const QString &sAvailable : aAvailable)
            if (sAvailable.left(2) == sPreferred.left(2))
                return sAvailable;
    }
    return QStringLiteral("en");
}

QStringList KalvexApplication::AvailableTranslations() const
{
    const QString sPrefix = QStringLiteral("kalvex.");
    const QString sSuffix = QStringLiteral(".qm");
    QStringList aCodes;
    for (const QString &sFile : QDir(TranslationsFolder()).entryList(QDir::Files, QDir::Unsorted))
        if (sFile.startsWith(sPrefix) && sFile.endsWith(sSuffix))
            aCodes << sFile.mid(sPrefix.size(), sFile.size() - sPrefix.size() - sSuffix.size());
    return aCodes;
}

QMap<QString, QString> KalvexApplication::Languages(int iKind, bool bWithAutoDetect)
{
    const QStringList aCodes = LanguageListCodes(iKind, *this);
    QMap<QString, QString> aLanguages;
    {
        // Language and country names come from the list file alone while the names are built.
        QTranslator cNames;
        const bool bNames = cNames.load(QStringLiteral("langlist.qm"), TranslationsFolder());
        RemoveTranslators();
        if (bNames)
            installTranslator(&cNames);
        for (const QString &sCode : aCodes)
            aLanguages.insert(LanguageDisplayName(sCode), sCode);
        if (bNames)
            removeTranslator(&cNames);
        ReinstallTranslators();
    }
    if (bWithAutoDetect)
        aLanguages.insert(tr("Auto detected"), s_sAutoDetectCode);
    return aLanguages;
}

void KalvexApplication::RemoveTranslators()
{
    for (QTranslator *pTranslator : {m_pApplicationTranslator, m_pQtTranslator, static_cast<QTranslator *>(m_pPseudoTranslator)})
        if (pTranslator)
            removeTranslator(pTranslator);
}

// In the order they were installed: the last one installed is asked first.
void KalvexApplication::ReinstallTranslators()
{
    for (QTranslator *pTranslator : {static_cast<QTranslator *>(m_pPseudoTranslator), m_pQtTranslator, m_pApplicationTranslator})
        if (pTranslator)
            installTranslator(pTranslator);
}
