/*
 * Checks how attribute values turn into text with AsString and back with SetFromString, type by
 * type. The types differ in what they do with unreadable text: some fall back to zero, some ignore
 * it, and some write into the stored value without telling targets or owner. Each test therefore
 * looks at both the value and the shared Journal(). Localized forms depend on Qt's default locale,
 * which a scope object switches for the rest of a test.
 */
#include "AttributeCheckableFloat.h"
#include "Node.h"

#include "RecordingNode.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

using namespace kalvex;
using kalvex::test::Heard;
using kalvex::test::Journal;
using kalvex::test::RecordingNode;

namespace {

// Runs a test body under a default locale and restores the C locale afterwards.
struct LocaleScope
{
    // The default locale belongs to the whole process, so one left behind would change the text
    // later tests expect. The destructor also restores it when a failed ASSERT leaves the body
    // early.
    explicit LocaleScope(QLocale::Language eLanguage) { QLocale::setDefault(QLocale(eLanguage)); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

struct TextFixture : testing::Test
{
    TextFixture() { Journal().clear(); }
    RecordingNode m_cOwner{"owner"};
};

} // namespace

TEST_F(TextFixture, IntegerForms)
{
    AttributeInstance<int> cValue(&m_cOwner, "i", -3);
    EXPECT_EQ(cValue.AsString(0), "-3");
    struct Case { const char *pText; unsigned iFlags; int iExpected; };
    // With flag value 2 the base follows the prefix: 0x1F is 1 * 16 + 15 = 31 and 017 is 1 * 8 + 7
    // = 15. Text that is no number reads as 0.
    const Case aCases[] = {{"42", 0, 42}, {"abc", 0, 0}, {"0x1F", 2, 31}, {"017", 2, 15}, {"12", 0, 12}};
    for (const Case &c : aCases)
    {
        cValue.SetFromString(c.pText, c.iFlags);
        EXPECT_EQ(cValue.Value(), c.iExpected) << c.pText;
    }
    LocaleScope cGerman(QLocale::German);
    cValue = 1234567;
    // German groups digits with points, and the same value without the flag stays ungrouped even
    // under this default locale.
    EXPECT_EQ(cValue.AsString(Attribute::tfLocalized), "1.234.567");
    EXPECT_EQ(cValue.AsString(0), "1234567");
    cValue.SetFromString("7.654.321", Attribute::tfLocalized);
    EXPECT_EQ(cValue.Value(), 7654321);
}

TEST_F(TextFixture, FloatForms)
{
    AttributeInstance<float> cValue(&m_cOwner, "f");
    struct Case { float fValue; const char *pPlain; };
    // Six decimals are fixed, so 1e-7 loses its value in text and would read back as 0.
    for (const Case &c : {Case{0.5f, "0.500000"}, Case{-2.0f, "-2.000000"}, Case{1e-7f, "0.000000"}})
    {
        cValue = c.fValue;
        EXPECT_EQ(cValue.AsString(0), c.pPlain);
    }
    cValue = 1.5f;
    Journal().clear();
    // Unreadable text overwrites 1.5 with 0 and notifies, in contrast to the flag type, which
    // ignores such text.
    cValue.SetFromString("abc", 0);
    EXPECT_EQ(cValue.Value(), 0.0f);
    EXPECT_EQ(Journal(), (std::vector<Heard>{{&m_cOwner, &cValue, etValueChanged}}));

    LocaleScope cGerman(QLocale::German);
    cValue = 1234.5f;
    EXPECT_EQ(cValue.AsString(Attribute::tfLocalized), "1.234,5");
    // The point is the group separator and the comma the decimal sign here, so this is 2500.25 and
    // not 2.5.
    cValue.SetFromString("2.500,25", Attribute::tfLocalized);
    EXPECT_FLOAT_EQ(cValue.Value(), 2500.25f);
}

TEST_F(TextFixture, FlagForms)
{
    AttributeInstance<bool> cFlag(&m_cOwner, "b");
    EXPECT_EQ(cFlag.AsString(0), "false");
    EXPECT_EQ(cFlag.AsString(Attribute::tfLocalized), "False");
    // Words that are not recognised leave the flag alone and raise nothing; the match depends on
    // case, as "TRUE" shows.
    for (const char *pIgnored : {"TRUE", "abc", ""})
    {
        Journal().clear();
        cFlag.SetFromString(pIgnored, 0);
        EXPECT_FALSE(cFlag.Value()) << pIgnored;
        EXPECT_TRUE(Journal().empty()) << pIgnored;
    }
    cFlag.SetFromString("true", Attribute::tfLocalized);
    EXPECT_TRUE(cFlag.Value());
    cFlag.SetFromString("False", Attribute::tfLocalized);
    EXPECT_FALSE(cFlag.Value());
}

TEST_F(TextFixture, TextTakesAnyTextThroughSetValue)
{
    AttributeInstance<QString> cText(&m_cOwner, "s", QStringLiteral("old"));
    Journal().clear();
    // Empty text is a valid string value, so it replaces the old one and raises exactly one event.
    cText.SetFromString("", 0);
    EXPECT_TRUE(cText.Value().isEmpty());
    EXPECT_EQ(Journal().size(), 1u);
    cText.SetFromString("new text", 0);
    EXPECT_EQ(cText.AsString(), "new text");
}

TEST_F(TextFixture, ColourAndVectorReadInPlace)
{
    AttributeInstance<Color> cColour(&m_cOwner, "c", Color(1, 0.5f, 0, 1));
    AttributeInstance<Vector> cVector(&m_cOwner, "v", Vector(0.1f, 2, -3));
    EXPECT_EQ(cColour.AsString(), "1 0.5 0 1");
    EXPECT_EQ(cVector.AsString(), "0.1 2 -3");

    AttributeInstance<Color> cTarget(&m_cOwner, "t");
    cTarget.Connect(cColour);
    Journal().clear();
    // Components missing from the text become 0, so alpha drops from 1 to 0. The write bypasses
    // SetValue, which is why the connected target keeps its old colour.
    cColour.SetFromString("1 0.5", 0);
    EXPECT_EQ(cColour.Value(), Color(1, 0.5f, 0, 0));
    EXPECT_EQ(cTarget.Value(), Color(1, 0.5f, 0, 1)) << "targets untouched";
    EXPECT_TRUE(Journal().empty());
    // The double space yields an empty field that counts as 0: the fields are 1, empty, 0.5, 0 and
    // 1, the first four fill the colour and the fifth is dropped.
    cColour.SetFromString("1  0.5 0 1", 0);
    EXPECT_EQ(cColour.Value(), Color(1, 0, 0.5f, 0));
    cVector.SetFromString("4 x 6", 0);
    EXPECT_EQ(cVector.Value(), Vector(4, 0, 6));
}

TEST_F(TextFixture, StampAndMirrorConfigurations)
{
    AttributeInstance<StampConfiguration> cStamp(&m_cOwner, "stampcfg");
    EXPECT_EQ(cStamp.AsString(), "0 1 0 0 0 0 0 0 0 0 0.35 0.4 0.4 0");
    StampConfiguration cValue = cStamp.Value();
    cValue.m_sFileName = "stamp.png";
    cStamp = cValue;
    Journal().clear();
    // Fourteen fields are read in the order AsString writes them. The file name is not among them,
    // so it has to survive the read.
    cStamp.SetFromString("1 true 1 0 1 1.5 0 0 1 0.25 0 0 0 1", 0);
    const StampConfiguration &cRead = cStamp.Value();
    EXPECT_TRUE(cRead.m_bEnabled);
    EXPECT_FALSE(cRead.m_bOrientToStroke) << "only \"1\" is true";
    EXPECT_TRUE(cRead.m_bThirdFlag);
    EXPECT_TRUE(cRead.m_bFlipY);
    EXPECT_FLOAT_EQ(cRead.m_fRotation, 1.5f);
    EXPECT_TRUE(cRead.m_bFlipRandomizeY);
    EXPECT_FLOAT_EQ(cRead.m_fScaleJitter, 0.25f);
    EXPECT_FLOAT_EQ(cRead.m_fStrengthJitter, 1.0f);
    EXPECT_EQ(cRead.m_sFileName, "stamp.png");
    EXPECT_TRUE(Journal().empty());

    AttributeInstance<MirrorConfiguration> cMirror(&m_cOwner, "mirrorcfg");
    EXPECT_EQ(cMirror.AsString(), "0");
    cMirror.SetFromString("5", 0);
    EXPECT_EQ(cMirror.AsString(), "5");
    cMirror.SetFromString("junk", 0);
    EXPECT_EQ(cMirror.AsString(), "0");
}

TEST_F(TextFixture, ByteFormOfACheckableFloat)
{
    AttributeInstance<CheckableFloat> cValue(&m_cOwner, "cf", CheckableFloat(true, 0.5f));
    // One byte for the flag, three of padding and four for the float, lowest byte first: 0.5f is
    // 0x3F000000, which ends in 63. Below, 1.0f is 0x3F800000 and ends in 128 63.
    EXPECT_EQ(cValue.AsString(), "1 0 0 0 0 0 0 63");
    cValue.SetFromString("0 0 0 0 0 0 128 63", 0);
    EXPECT_EQ(cValue.Value(), CheckableFloat(false, 1.0f));
    EXPECT_EQ(Journal().back(), (Heard{&m_cOwner, &cValue, etValueChanged}));
}

TEST_F(TextFixture, ReferencesAndArraysNeverReadBytes)
{
    Node cNode;
    AttributeInstance<Node *> cReference(&m_cOwner, "ref", &cNode);
    AttributeInstance<CheckableFloatArray> cArray(&m_cOwner, "array");
    const QString sReference = cReference.AsString();
    EXPECT_EQ(sReference.split(' ').size(), 8);
    Journal().clear();
    // Eight numbers match the width of the pointer's own text form, yet they must be ignored:
    // bytes from text would make the reference point to an arbitrary address.
    cReference.SetFromString("1 2 3 4 5 6 7 8", 0);
    cArray.SetFromString("1 2 3 4 5 6 7 8", 0);
    EXPECT_EQ(cReference.Value(), &cNode);
    EXPECT_EQ(cArray.Value().Value(1), 1.0f);
    EXPECT_TRUE(Journal().empty());
}
