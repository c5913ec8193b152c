// The properties page of a curve: its degree box and its intensity-variation editor.
#include "CurveEditor.h"
#include "NURBSCurve.h"
#include "gui/dialogs/CPBox.h"
#include "gui/dialogs/CurveProperties.h"
#include "gui/dialogs/PropertiesDialog.h"

#include "../GuiApplication.h"
#include "PanelScene.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

struct CurvePage : test::PanelScene
{
    CurvePage()
    {
        m_cDialog.ShowType(QStringLiteral("Curve"), &m_cCurve);
        m_pPage = qobject_cast<GUI::CurveProperties *>(m_cDialog.Panel());
        m_pDegree = m_pPage ? m_pPage->findChild<QComboBox *>(QStringLiteral("degree")) : nullptr;
        m_pFalloff = m_pPage ? m_pPage->findChild<CurveEditor *>(QStringLiteral("falloff")) : nullptr;
        TakeRedraw();
    }

    NURBSCurve m_cCurve{3, true};
    GUI::PropertiesDialog m_cDialog;
    GUI::CurveProperties *m_pPage = nullptr;
    QComboBox *m_pDegree = nullptr;
    CurveEditor *m_pFalloff = nullptr;
};

} // namespace

TEST(CurveProperties, ShowsTheDegreeAndSetsTheOneChosen)
{
    test::GuiApplication();
    CurvePage p;
    ASSERT_NE(p.m_pPage, nullptr) << "the kind \"Curve\" gets the curve page";
    ASSERT_NE(p.m_pDegree, nullptr);
    ASSERT_NE(p.m_pFalloff, nullptr);
    EXPECT_EQ(p.m_pDegree->count(), 3);
    EXPECT_EQ(p.m_pDegree->itemText(0), "2");
    EXPECT_EQ(p.m_pDegree->itemText(2), "4");
    EXPECT_EQ(p.m_pDegree->currentText(), "3");
    EXPECT_EQ(p.m_cCurve.GetDegree(), 3) << "showing sets no degree";
    EXPECT_EQ(p.m_pFalloff->size(), QSize(130, 130));
    EXPECT_EQ(p.m_pFalloff->Curve(), p.m_cCurve.m_pPressureCurve);

    // The user steps the box from "3" to "4".
    p.m_pDegree->setFocus();
    QTest::keyClick(p.m_pDegree, Qt::Key_Down);
    EXPECT_EQ(p.m_pDegree->currentText(), "4");
    EXPECT_EQ(p.m_cCurve.GetDegree(), 4);
    EXPECT_TRUE(p.TakeRedraw());

    p.m_pPage->Update();
    EXPECT_EQ(p.m_cCurve.GetDegree(), 4) << "Update only redraws";
    EXPECT_TRUE(p.TakeRedraw());
}

TEST(CurveProperties, ARefreshCopiesTheCurveInAndActsOnNothing)
{
    test::GuiApplication();
    CurvePage p;
    ASSERT_NE(p.m_pPage, nullptr);
    // A refresh keeps an editor that edits the curve's own variation curve as it is.
    ASSERT_GE(p.m_pFalloff->Boxes().size(), 2u);
    p.m_pFalloff->SelectCP(p.m_pFalloff->Boxes()[1]);
    p.m_pPage->Refresh();
    EXPECT_EQ(p.m_pFalloff->SelectedBox(), p.m_pFalloff->Boxes()[1]) << "not initialised again";

    // Slots reached while the refresh selects an entry do nothing; an unknown degree selects
    // the first entry.
    QObject::connect(p.m_pDegree, &QComboBox::currentIndexChanged, p.m_pPage, &GUI::CurveProperties::UpdateDegree);
    QObject::connect(p.m_pDegree, &QComboBox::currentIndexChanged, p.m_pPage, &GUI::CurveProperties::Update);
    p.m_cCurve.SetDegree(5);
    p.m_pPage->Refresh();
    EXPECT_EQ(p.m_pDegree->currentIndex(), 0);
    EXPECT_EQ(p.m_cCurve.GetDegree(), 5);
    EXPECT_FALSE(p.TakeRedraw());

    // Another curve shown in the window is bound on the next refresh.
    NURBSCurve cOther(2, true);
    p.m_cDialog.ShowType(QStringLiteral("Curve"), &cOther);
    EXPECT_EQ(p.m_pDegree->currentText(), "2");
    EXPECT_EQ(p.m_pFalloff->Curve(), cOther.m_pPressureCurve);
    EXPECT_EQ(p.m_cCurve.GetDegree(), 5);
}
