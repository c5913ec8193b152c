/*
 * Checks the text row of an attribute in both directions: an edit in the line edit reaches the
 * attribute and its connected targets, and a change of the attribute reaches the row. The cases
 * differ in what the attribute is (a number, a reference without text, a read-only path, one
 * without an owner) and thus in which child is shown and whether an edit is written.
 */
#include "AttributeWidget.h"
#include "AttributeEditbox.h"

#include "GuiApplication.h"

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;


// The connected target shows that an edit is passed on and not merely stored.
TEST(AttributeEditbox, ShowsAndWritesTheLocalisedText)
{
    kalvex::test::GuiApplication();
    Node cOwner;
    AttributeInstance<float> cValue(&cOwner, "value", 0.5f);
    AttributeInstance<float> cTarget(&cOwner, "target");
    cTarget.Connect(cValue);
    std::unique_ptr<AttributeWidget> pWidget(cValue.CreateEditorWidget(nullptr, 80));
    auto *pBox = dynamic_cast<AttributeEditbox *>(pWidget.get());
    ASSERT_NE(pBox, nullptr);
    ASSERT_NE(pBox->LineEdit(), nullptr);
    EXPECT_EQ(pBox->LineEdit()->text(), "0.5");
    pBox->LineEdit()->setText("2.25");
    // Setting the text from code does not finish an edit, so the signal that makes the row write
    // is emitted by hand.
    emit pBox->LineEdit()->editingFinished();
    EXPECT_FLOAT_EQ(cValue.Value(), 2.25f);
    EXPECT_FLOAT_EQ(cTarget.Value(), 2.25f);
    cValue = 4.0f;
    EXPECT_EQ(pBox->LineEdit()->text(), "4") << "follows the attribute through its watch";
}

// The qualified call skips any override for references and builds the plain text row, which has no
// text to show for a node pointer and hides its field.
TEST(AttributeEditbox, ValuelessAttributesGetNoTextField)
{
    kalvex::test::GuiApplication();
    Node cOwner;
    AttributeInstance<Node *> cReference(&cOwner, "ref");
    std::unique_ptr<AttributeWidget> pWidget(cReference.Attribute::CreateEditorWidget(nullptr, 80));
    auto *pBox = dynamic_cast<AttributeEditbox *>(pWidget.get());
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->LineEdit()->isHidden());
}

TEST(AttributeEditbox, FormsSizesAndGuards)
{
    kalvex::test::GuiApplication();
    Node cOwner;
    AttributeInstance<QString> cPath(&cOwner, "!path", QStringLiteral("/data/stamps"));
    std::unique_ptr<AttributeWidget> pReadOnly(cPath.CreateEditorWidget(nullptr, 80));
    auto *pBox = dynamic_cast<AttributeEditbox *>(pReadOnly.get());
    ASSERT_NE(pBox, nullptr);
    // The leading "!" makes the row read-only and is dropped from the label, so "!path" is shown
    // as "path".
    EXPECT_TRUE(pBox->ReadOnly());
    EXPECT_EQ(pBox->NameLabel().text(), "path");
    EXPECT_EQ(pBox->ReadOnlyLabel()->text(), "/data/stamps");
    EXPECT_FALSE(pBox->ReadOnlyLabel()->isHidden());
    EXPECT_TRUE(pBox->LineEdit()->isHidden());
    EXPECT_EQ(pBox->minimumHeight(), 18);
    EXPECT_EQ(pBox->maximumHeight(), 18);
    cPath.SetValue(QStringLiteral("/data/other"), 0);
    EXPECT_EQ(pBox->ReadOnlyLabel()->text(), "/data/other");

    AttributeInstance<QString> cName(&cOwner, "name", QStringLiteral("a"));
    std::unique_ptr<AttributeWidget> pEditable(cName.CreateEditorWidget(nullptr, 80));
    auto *pEdit = dynamic_cast<AttributeEditbox *>(pEditable.get());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_FALSE(pEdit->LineEdit()->isHidden());
    EXPECT_TRUE(pEdit->ReadOnlyLabel()->isHidden());
    EXPECT_EQ(pEdit->LineEdit()->minimumHeight(), 20);
    EXPECT_EQ(pEdit->LineEdit()->maximumHeight(), 20);

    // The same text again writes nothing; neither does a row without a live owner.
    AttributeInstance<QString> cTarget(&cOwner, "target");
    cTarget.Connect(cName);
    // Silently makes the target differ from its source "a". Any push from the row would overwrite
    // "unchanged" and so be seen.
    cTarget.SetValue(QStringLiteral("unchanged"), Attribute::tfSilent);
    emit pEdit->LineEdit()->editingFinished();
    EXPECT_EQ(cTarget.Value(), "unchanged") << "no UpdateTargets for the same text";
    pEdit->Update();
    EXPECT_EQ(cTarget.Value(), "unchanged") << "showing writes nothing";
    AttributeInstance<QString> cLoose(nullptr, "loose", QStringLiteral("x"));
    AttributeEditbox cLooseBox(nullptr, 0, &cLoose);
    cLooseBox.LineEdit()->setText("y");
    emit cLooseBox.LineEdit()->editingFinished();
    EXPECT_EQ(cLoose.Value(), "x");
}
