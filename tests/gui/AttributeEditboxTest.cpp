#include "AttributeWidget.h"
#include "gui/dialogs/AttributeEditbox.h"

#include "GuiApplication.h"

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;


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
    emit pBox->LineEdit()->editingFinished();
    EXPECT_FLOAT_EQ(cValue.Value(), 2.25f);
    EXPECT_FLOAT_EQ(cTarget.Value(), 2.25f);
    cValue = 4.0f;
    EXPECT_EQ(pBox->LineEdit()->text(), "4") << "follows the attribute through its watch";
}

TEST(AttributeEditbox, ValuelessAttributesGetNoTextField)
{
    kalvex::test::GuiApplication();
    Node cOwner;
    AttributeInstance<Node *> cReference(&cOwner, "ref");
    std::unique_ptr<AttributeWidget> pWidget(cReference.Attribute::CreateEditorWidget(nullptr, 80));
    auto *pBox = dynamic_cast<AttributeEditbox *>(pWidget.get());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->LineEdit(), nullptr);
}
