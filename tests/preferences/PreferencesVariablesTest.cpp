/*
 * Registers variables on a live preferences node and reads them back. The typed calls pass their
 * default on as text, and the variable made from it joins both the node's attribute list and its
 * list of registered variables. A table drives the checks of class, type code and text form;
 * further tests cover rounding, unusable type codes and repeated names. Handles such as
 * Preferences::Float register on the kernel's current node when constructed and then read through
 * m_pAttribute, so a node must exist before a handle is made.
 */
#include "PreferencesFolder.h"

#include "Error.h"
#include "Kernel.h"
#include "support/LogCapture.h"

#include <functional>
#include <memory>
#include <typeinfo>

using namespace kalvex;

namespace {

// One registration and what it must produce. The class is checked apart from the type code because
// the code is not unique: an enumeration reports atInteger just as a plain integer does.
struct RegistrationCase
{
    const char *m_pLabel;
    std::function<Attribute *(Preferences &)> m_fRegister;
    // A type_info cannot be copied, but a reference is enough, as the object lasts until the
    // program ends.
    const std::type_info &m_cClass;
    Attribute::AttributeType m_eReportedType;
    const char *m_pText; ///< the value's plain text form afterwards
};

// The texts must match digit for digit: the float range gives "0.50" for a default of 0.5 but
// "0.000000" for "half". The enumeration keeps index 2 although no items were given.
const RegistrationCase s_aRegistrations[] = {
    {"bool false", [](Preferences &p) { return p.RegisterBoolVariable("v", "c", "V", "C", false); },
     typeid(RegisteredAttributeImpl<AttributeInstance<bool>>), Attribute::atBool, "false"},
    {"bool true", [](Preferences &p) { return p.RegisterBoolVariable("v", "c", "V", "C", true); },
     typeid(RegisteredAttributeImpl<AttributeInstance<bool>>), Attribute::atBool, "true"},
    {"float 0.5", [](Preferences &p) { return p.RegisterFloatVariable("v", "c", "V", "C", 0.5f); },
     typeid(RegisteredAttributeImpl<AttributeFloatRange>), Attribute::atFloat, "0.50"},
    {"integer 7", [](Preferences &p) { return p.RegisterIntegerVariable("v", "c", "V", "C", 7); },
     typeid(RegisteredAttributeImpl<AttributeInstance<int>>), Attribute::atInteger, "7"},
    {"integer -3", [](Preferences &p) { return p.RegisterIntegerVariable("v", "c", "V", "C", -3); },
     typeid(RegisteredAttributeImpl<AttributeInstance<int>>), Attribute::atInteger, "-3"},
    {"enumeration 2", [](Preferences &p) { return p.RegisterEnumVariable("v", "c", "V", "C", 2); },
     typeid(RegisteredAttributeImpl<AttributeEnumeration>), Attribute::atInteger, "2"},
    {"text", [](Preferences &p) { return p.RegisterStringVariable("v", "c", "V", "C", "a b"); },
     typeid(RegisteredAttributeImpl<AttributeInstance<QString>>), Attribute::atString, "a b"},
    {"colour", [](Preferences &p) { return p.RegisterColorVariable("v", "c", "V", "C", Color(1.0f, 0.5f, 0.0f, 1.0f)); },
     typeid(RegisteredAttributeImpl<AttributeInstance<Color>>), Attribute::atColor, "1 0.5 0 1"},
    {"vector", [](Preferences &p) { return p.RegisterVectorVariable("v", "c", "V", "C", Vector(1.0f, 2.0f, 3.0f)); },
     typeid(RegisteredAttributeImpl<AttributeInstance<Vector>>), Attribute::atVector, "1 2 3"},
    // Texts that do not parse: numbers give 0, a boolean keeps its initial false.
    {"integer from text", [](Preferences &p) { return p.RegisterVariable("v", "c", "V", "C", Attribute::atInteger, "seven"); },
     typeid(RegisteredAttributeImpl<AttributeInstance<int>>), Attribute::atInteger, "0"},
    {"bool from text", [](Preferences &p) { return p.RegisterVariable("v", "c", "V", "C", Attribute::atBool, "yes"); },
     typeid(RegisteredAttributeImpl<AttributeInstance<bool>>), Attribute::atBool, "false"},
    {"float from text", [](Preferences &p) { return p.RegisterVariable("v", "c", "V", "C", Attribute::atFloat, "half"); },
     typeid(RegisteredAttributeImpl<AttributeFloatRange>), Attribute::atFloat, "0.000000"},
};

using PreferencesVariables = test::PreferencesFolder;

// Counts the value changes announced to the node once it is built.
struct EventCountingPreferences : Preferences
{
    // While the base class is being built, virtual calls go to Preferences itself, so changes made
    // by its constructor do not reach this override.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (eType == etValueChanged)
            ++m_iValueEvents;
        Preferences::OnNodeEvent(cAttribute, eType);
    }
    int m_iValueEvents = 0;
};

// Counts a node's attributes.
unsigned AttributesOf(const Node &cNode)
{
    // The node's self-reference is counted too, which does not matter because callers compare a
    // count before with one after.
    unsigned iCount = 0;
    for (const Attribute *pAttribute = cNode.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
        ++iCount;
    return iCount;
}

} // namespace

TEST_F(PreferencesVariables, RegisteringMakesAListedVariableWithTextsAndSilentDefault)
{
    for (const RegistrationCase &cCase : s_aRegistrations)
    {
        SCOPED_TRACE(cCase.m_pLabel);
        // A new node for each row, because the rows share the name "v" and the checks below expect
        // one registered variable.
        EventCountingPreferences cPreferences;
        const unsigned iBefore = AttributesOf(cPreferences);

        Attribute *pVariable = cCase.m_fRegister(cPreferences);
        ASSERT_NE(pVariable, nullptr);
        EXPECT_EQ(typeid(*pVariable), cCase.m_cClass);
        EXPECT_EQ(pVariable->Type(), cCase.m_eReportedType);
        EXPECT_EQ(pVariable->AsString(0), cCase.m_pText);
        EXPECT_EQ(pVariable->ID(), "v");
        EXPECT_EQ(pVariable->Name(), "V");
        EXPECT_EQ(pVariable->Category(), "C");
        EXPECT_FALSE(pVariable->Separator());
        // The same object must also be its registration record. The arguments "v", "c", "V" and
        // "C" differ just in case between stored and displayed texts, so mixing up the two pairs
        // is noticed.
        const auto *pRecord = dynamic_cast<const RegisteredAttribute *>(pVariable);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(pRecord->VariableName(), "v");
        EXPECT_EQ(pRecord->VariableCategory(), "c");

        EXPECT_EQ(cPreferences.FirstAttribute(), pVariable) << "new attributes come first";
        EXPECT_EQ(AttributesOf(cPreferences), iBefore + 1);
        ASSERT_EQ(cPreferences.RegisteredVariables().ItemCount(), 1u);
        EXPECT_EQ(cPreferences.RegisteredVariables()[0], pVariable);
        EXPECT_EQ(cPreferences.AttributeByID("v"), pVariable);
        EXPECT_EQ(cPreferences.m_iValueEvents, 0) << "the default is set silently";
    }
}

TEST_F(PreferencesVariables, TypedDefaultsPassThroughTheirTextForm)
{
    Preferences cPreferences;
    // Seven significant digits pass as six.
    EXPECT_EQ(cPreferences.RegisterFloatVariable("f", "c", "F", "C", 1.234567f)->Value(), 1.23457f);
    // 1234567 becomes the text 1.23457e+06 and returns as 1234570, 3 more than was passed. The
    // loss is fixed, so an exact comparison works.
    EXPECT_EQ(cPreferences.RegisterFloatVariable("g", "c", "G", "C", 1234567.0f)->Value(), 1.23457e6f);
    const Color cColor = cPreferences.RegisterColorVariable("k", "c", "K", "C", Color(1.0f, 0.5f, 0.0f, 1.0f))->Value();
    EXPECT_EQ(cColor.r, 1.0f);
    EXPECT_EQ(cColor.g, 0.5f);
    EXPECT_EQ(cColor.b, 0.0f);
    EXPECT_EQ(cColor.a, 1.0f);
    const Vector vVector = cPreferences.RegisterVectorVariable("x", "c", "X", "C", Vector(1.0f, 2.0f, 3.0f))->Value();
    EXPECT_EQ(vVector.x, 1.0f);
    EXPECT_EQ(vVector.y, 2.0f);
    EXPECT_EQ(vVector.z, 3.0f);
    // A range registered without limits gets 0 to 1; the Float handle below can set its own.
    AttributeFloatRange *pRange = cPreferences.RegisterFloatVariable("r", "c", "R", "C", 0.5f);
    EXPECT_EQ(pRange->Min(), 0.0f);
    EXPECT_EQ(pRange->Max(), 1.0f);
}

TEST_F(PreferencesVariables, TypeCodesWithoutClassCreateNothing)
{
    Preferences cPreferences;
    const unsigned iBefore = AttributesOf(cPreferences);
    // One node serves all codes, since a refused registration must leave neither an attribute nor
    // a record behind. Callers get null and have to test for it.
    for (int iCode : {0, 5, 9, -1, 42})
    {
        SCOPED_TRACE(iCode);
        EXPECT_EQ(cPreferences.RegisterVariable("v", "c", "V", "C", Attribute::AttributeType(iCode), "1"), nullptr);
        EXPECT_EQ(cPreferences.RegisteredVariables().ItemCount(), 0u);
        EXPECT_EQ(AttributesOf(cPreferences), iBefore);
        EXPECT_EQ(cPreferences.AttributeByID("v"), nullptr);
    }
}

TEST_F(PreferencesVariables, SameNameTwiceMakesTwoVariablesAndLookupFindsTheSecond)
{
    Preferences cPreferences;
    Attribute *pFirst = cPreferences.RegisterIntegerVariable("twice", "c", "T", "C", 1);
    Attribute *pSecond = cPreferences.RegisterIntegerVariable("twice", "c", "T", "C", 2);
    // Registration does not look for an existing name. New attributes go to the front of the list
    // and the look-up gives the newest, so the first variable stays registered but is no longer
    // the one found by name.
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(cPreferences.RegisteredVariables().ItemCount(), 2u);
    EXPECT_EQ(cPreferences.AttributeByID("twice"), pSecond);
}

TEST_F(PreferencesVariables, OneTimeBoxKeyRegistersAsHiddenInteger)
{
    // The look-up pattern of one-time boxes: register only when absent or of another class.
    Preferences cPreferences;
    const QString sKey = QStringLiteral("OneTimeDialog_%1").arg(1234);
    // The cast makes a key of another class count as absent, and registering then puts a new
    // integer in front of it.
    auto Lookup = [&] { return dynamic_cast<AttributeInstance<int> *>(cPreferences.AttributeByID(sKey)); };
    ASSERT_EQ(Lookup(), nullptr);
    Attribute *pKey = cPreferences.RegisterVariable(sKey, "OneTimeDialogs", sKey, "OneTimeDialogs", Attribute::atInteger, "0");
    pKey->SetVisible(false);
    // Hiding a variable does not keep the look-up from finding it.
    ASSERT_EQ(Lookup(), pKey);
    EXPECT_EQ(Lookup()->Value(), 0);
    EXPECT_EQ(cPreferences.RegisteredVariables().ItemCount(), 1u);
}

TEST_F(PreferencesVariables, HandlesConvertTheLiveValueAndShareTheirVariable)
{
    Preferences cPreferences;
    // No node is passed: the handle finds the kernel's one, here cPreferences. The three numbers
    // are value, minimum and maximum.
    Preferences::Float cFloat("scale", "plug", "Scale", "Plug", 2.0f, 0.0f, 10.0f);
    EXPECT_EQ(float(cFloat), 2.0f);
    EXPECT_EQ(cFloat.m_pAttribute->Min(), 0.0f);
    EXPECT_EQ(cFloat.m_pAttribute->Max(), 10.0f);

    // Copying and assigning share the variable and register nothing. After the assignment
    // cAssigned reads "scale", while its own "other" stays registered.
    Preferences::Float cCopy = cFloat;
    Preferences::Float cAssigned("other", "plug", "Other", "Plug", 1.0f, 0.0f, 1.0f);
    cAssigned = cFloat;
    cFloat.m_pAttribute->SetValue(7.5f, 0);
    EXPECT_EQ(float(cCopy), 7.5f);
    EXPECT_EQ(float(cAssigned), 7.5f);

    Preferences::String cString("path", "plug", "Path", "Plug", "a/b");
    EXPECT_EQ(cString.m_pAttribute->Type(), Attribute::atString);
    EXPECT_EQ(typeid(*cString.m_pAttribute), typeid(RegisteredAttributeImpl<AttributeInstance<QString>>));
    EXPECT_EQ(QString(cString), "a/b");

    Preferences::Integer cInteger("count", "plug", "Count", "Plug", 3u);
    Preferences::Bool cBool("on", "plug", "On", "Plug", true);
    Preferences::Enum cEnum("mode", "plug", "Mode", "Plug", 1);
    // Preferences::Vector is the handle, plain Vector the value it takes and converts to; Color
    // works the same way.
    Preferences::Vector cVector("dir", "plug", "Dir", "Plug", Vector(0.0f, 1.0f, 0.0f));
    Preferences::Color cColor("tint", "plug", "Tint", "Plug", Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(unsigned(cInteger), 3u);
    EXPECT_TRUE(bool(cBool));
    EXPECT_EQ(int(cEnum), 1);
    EXPECT_EQ(Vector(cVector).y, 1.0f);
    EXPECT_EQ(Color(cColor).b, 0.75f);
    // A setting loaded or edited later is what the conversions see.
    cInteger.m_pAttribute->SetFromString("9", Attribute::tfSilent);
    cBool.m_pAttribute->SetFromString("false", Attribute::tfSilent);
    cColor.m_pAttribute->SetFromString("0 0 0 0", Attribute::tfSilent);
    EXPECT_EQ(unsigned(cInteger), 9u);
    EXPECT_FALSE(bool(cBool));
    EXPECT_EQ(Color(cColor).r, 0.0f);
    // scale, other, path, count, on, mode, dir and tint make 8; the copy adds none.
    EXPECT_EQ(cPreferences.RegisteredVariables().ItemCount(), 8u);
}

TEST_F(PreferencesVariables, HandleWithoutPreferencesLogsItsNameAndThrows)
{
    ASSERT_EQ(Kernel()->Preferences(), nullptr);
    test::LogCapture cLog;
    try
    {
        Preferences::Bool cEarly("earlybird", "plug", "Early", "Plug", true);
        ADD_FAILURE() << "no error raised";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        // The error is thrown as a pointer, so leaving the handler would not by itself destroy it.
        pError->Discard();
    }
    // The log must name the variable, as the error code alone does not tell which handle came too
    // early.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("earlybird"))) << cLog.Text().toStdString();
}
