#include "AttributeComboboxMap.h"
#include "AttributeLocale.h"
#include "preferences/LanguageLists.h"

#include "gui/GuiApplication.h"

#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// Serves one distinct list per kind and remembers what was asked.
struct LanguageSource
{
    LanguageSource()
    {
        detail::SetLanguageListSource([this](int iKind, bool bAutomatic) {
            m_iKind = iKind;
            m_bAutomatic = bAutomatic;
            QMap<QString, QString> aList;
            aList.insert(QStringLiteral("English (United States)"), QStringLiteral("en_US"));
            aList.insert(QStringLiteral("List %1").arg(iKind), QStringLiteral("xx_%1").arg(iKind));
            return aList;
        });
    }
    ~LanguageSource() { detail::SetLanguageListSource(nullptr); }

    int m_iKind = -1;
    bool m_bAutomatic = true;
};

} // namespace

TEST(AttributeLocale, StartsAsConstructedAndCopiesLikeText)
{
    Node cOwner;
    AttributeLocale cEmpty(&cOwner, "locale");
    AttributeLocale cDetect(&cOwner, "langui", "<detect>");
    EXPECT_EQ(cEmpty.Value(), "");
    EXPECT_EQ(cDetect.Value(), "<detect>");
    EXPECT_EQ(cDetect.Type(), Attribute::atString);
    cEmpty = QStringLiteral("ja_JP");
    EXPECT_EQ(cEmpty.Value(), "ja_JP");
    cEmpty = cDetect;
    EXPECT_EQ(cEmpty.Value(), "<detect>");
    EXPECT_EQ(cEmpty.ID(), "locale") << "assignment copies the value only";
}

TEST(AttributeLocale, EditorOffersTheListOfItsIdentifierWithoutAutomaticEntry)
{
    test::GuiApplication();
    LanguageSource cSource;
    Node cOwner;
    struct Case
    {
        const char *m_pID;
        int m_iKind;
    } const aCases[] = {{"langui", 0}, {"langhelp", 1}, {"locale", 2}, {"anything", 2}};
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pID);
        AttributeLocale cLanguage(&cOwner, cCase.m_pID, "<detect>");
        std::unique_ptr<AttributeWidget> pWidget(cLanguage.CreateEditorWidget(nullptr, 80));
        auto *pEditor = dynamic_cast<AttributeComboboxMap *>(pWidget.get());
        ASSERT_NE(pEditor, nullptr);
        EXPECT_EQ(cSource.m_iKind, cCase.m_iKind);
        EXPECT_FALSE(cSource.m_bAutomatic);
        QComboBox *pCombo = pEditor->ComboBox();
        ASSERT_EQ(pCombo->count(), 2);
        EXPECT_EQ(pCombo->itemText(1), QStringLiteral("List %1").arg(cCase.m_iKind));
        EXPECT_EQ(pCombo->currentIndex(), -1) << "\"<detect>\" is no entry";
    }
}

TEST(AttributeComboboxMap, ShowsTheValuesEntryAndWritesTheChosenValue)
{
    test::GuiApplication();
    Node cOwner;
    AttributeInstance<QString> cValue(&cOwner, "language", QStringLiteral("de_DE"));
    AttributeInstance<QString> cTarget(&cOwner, "target");
    cTarget.Connect(cValue);
    const QMap<QString, QString> aEntries{{QStringLiteral("English (United States)"), QStringLiteral("en_US")},
                                          {QStringLiteral("German (Germany)"), QStringLiteral("de_DE")}};
    AttributeComboboxMap cEditor(nullptr, 80, &cValue, aEntries);
    QComboBox *pCombo = cEditor.ComboBox();
    ASSERT_EQ(pCombo->count(), 2);
    EXPECT_EQ(pCombo->currentText(), "German (Germany)");

    emit pCombo->activated(0);
    EXPECT_EQ(cValue.Value(), "en_US");
    EXPECT_EQ(cTarget.Value(), "en_US") << "the choice reaches connected attributes";

    cValue.SetValue(QStringLiteral("de_DE"), 0);
    EXPECT_EQ(pCombo->currentIndex(), 1) << "follows the attribute";
    cValue.SetValue(QStringLiteral("fr_FR"), 0);
    EXPECT_EQ(pCombo->currentIndex(), -1);
}

TEST(AttributeComboboxMap, AutomaticEntriesComeFirstAndTheSameChoiceWritesNothing)
{
    test::GuiApplication();
    Node cOwner;
    AttributeInstance<QString> cValue(&cOwner, "language", QStringLiteral("en_US"));
    AttributeInstance<QString> cTarget(&cOwner, "target");
    cTarget.Connect(cValue);
    const QMap<QString, QString> aEntries{{QStringLiteral("Automatic"), QStringLiteral("<detect>")},
                                          {QStringLiteral("English"), QStringLiteral("en_US")},
                                          {QStringLiteral("german"), QStringLiteral("de_DE")},
                                          {QStringLiteral("System"), QStringLiteral("<system>")}};
    AttributeComboboxMap cEditor(nullptr, 80, &cValue, aEntries);
    QComboBox *pCombo = cEditor.ComboBox();
    // In key order, each "<" entry put on top followed by a separator: System, |, Automatic, |.
    ASSERT_EQ(pCombo->count(), 6);
    const QStringList aTexts{"System", "", "Automatic", "", "English", "german"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pCombo->itemText(i), aTexts[i]) << i;
    EXPECT_EQ(pCombo->itemData(0).toString(), "<system>");
    EXPECT_EQ(pCombo->currentIndex(), 4);
    EXPECT_EQ(cEditor.maximumHeight(), pCombo->sizeHint().height());

    cTarget.SetValue(QStringLiteral("kept"), Attribute::tfSilent);
    emit pCombo->activated(4);
    EXPECT_EQ(cTarget.Value(), "kept") << "the entry already shown writes nothing";
    cValue.SetValue(QStringLiteral("EN_US"), 0);
    EXPECT_EQ(pCombo->currentIndex(), -1) << "values match case-sensitively";
    cEditor.Update();
    EXPECT_EQ(cValue.Value(), "EN_US");

    AttributeInstance<QString> cLoose(nullptr, "loose", QStringLiteral("en_US"));
    AttributeComboboxMap cLooseEditor(nullptr, 80, &cLoose, aEntries);
    emit cLooseEditor.ComboBox()->activated(5);
    EXPECT_EQ(cLoose.Value(), "en_US") << "a row without a live owner writes nothing";
}
