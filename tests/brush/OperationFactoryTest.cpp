/*
 * Checks that the factory turns a numeric type code into a fresh, unapplied record of the matching
 * class, and answers null for a code it does not know. The caller owns the record. Further checks
 * cover the starting values of records whose constructors take arguments, and the applied flag of
 * the base class.
 */
#include "brush/Operations/OperationFactory.h"

#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/DeleteFaceOperation.h"
#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/HideObjectOperation.h"
#include "brush/Operations/LockObjectOperation.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "brush/Operations/SelectAllOperation.h"
#include "brush/Operations/TransformationOperation.h"
#include "brush/Operations/VertexOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

TEST(OperationFactory, MakesAnEmptyRecordPerTypeCode)
{
    struct Case
    {
        int m_iCode;
        const std::type_info *m_pType; ///< null: no record
    };
    // Every known code makes its record; unknown codes answer null.
    const Case aCases[] = {
        {9, &typeid(Operations::HideObjectOperation)},   {10, &typeid(Operations::HideFaceOperation)},
        {11, &typeid(Operations::DeleteFaceOperation)},  {13, &typeid(Operations::SculptLayerOperation)},
        {14, &typeid(Operations::VertexOperation)},      {15, &typeid(Operations::LockObjectOperation)},
        {19, &typeid(Operations::CurveOperation)},       {20, &typeid(Operations::TransformationOperation)},
        {28, &typeid(Operations::PaintLayerOperation)},  {29, &typeid(Operations::SelectAllOperation)},
        {0, nullptr}, {-1, nullptr}, {30, nullptr},
    };
    for (const Case &c : aCases)
    {
        std::unique_ptr<Operations::Operation> pRecord(Operations::CreateOperation(c.m_iCode));
        if (!c.m_pType)
        {
            EXPECT_EQ(pRecord, nullptr) << c.m_iCode;
            // Nothing more can be checked here, as the lines below follow the pointer.
            continue;
        }
        ASSERT_NE(pRecord, nullptr) << c.m_iCode;
        // Compares the exact dynamic type; a cast would also accept a class derived from the
        // expected one.
        EXPECT_EQ(typeid(*pRecord), *c.m_pType);
        // The record reports the code it was made from, so a stored code leads back to the same
        // class.
        EXPECT_EQ(pRecord->TypeCode(), c.m_iCode);
        EXPECT_FALSE(pRecord->Applied());
    }
    // The vertex record has no mesh; the curve record no curve and the stroke kind.
    std::unique_ptr<Operations::Operation> pVertex(Operations::CreateOperation(14));
    // A cast to a reference throws if the record has another type, so a wrong class fails the test
    // here and is not read as a vertex record.
    EXPECT_EQ(dynamic_cast<Operations::VertexOperation &>(*pVertex).TargetCount(), 0u);
    std::unique_ptr<Operations::Operation> pCurve(Operations::CreateOperation(19));
    auto &cCurve = dynamic_cast<Operations::CurveOperation &>(*pCurve);
    EXPECT_EQ(cCurve.m_pCurve, nullptr);
    EXPECT_EQ(cCurve.m_iKind, Operations::CurveOperation::StrokeAlongCurve);
    // The layer records in their factory forms: sculpt (no geometry, kind 1, no layer,
    // transparency 1) and paint (the insert form with every argument empty).
    std::unique_ptr<Operations::Operation> pSculpt(Operations::CreateOperation(13));
    auto &cSculpt = dynamic_cast<Operations::SculptLayerOperation &>(*pSculpt);
    EXPECT_EQ(cSculpt.m_pGeometry, nullptr);
    EXPECT_EQ(cSculpt.m_iKind, Operations::LayerOperation::kindDelete);
    EXPECT_EQ(cSculpt.m_fTransparency, 1.0f);
    std::unique_ptr<Operations::Operation> pPaint(Operations::CreateOperation(28));
    auto &cPaint = dynamic_cast<Operations::PaintLayerOperation &>(*pPaint);
    EXPECT_EQ(cPaint.m_iKind, Operations::LayerOperation::kindInsert);
    EXPECT_EQ(cPaint.m_pMaterial, nullptr);
}

// Executing uses up the applied flag: a new record is unapplied and fails, SetApplied(true) lets
// one execution succeed, and the next fails again. The base class has no work of its own, so the
// flag alone decides the result.
TEST(InternalOperation, TheBaseRecordSucceedsOnlyOnceWhenMarkedApplied)
{
    Operations::Operation cRecord;
    EXPECT_EQ(cRecord.TypeCode(), 0);
    EXPECT_TRUE(cRecord.Name().isEmpty());
    EXPECT_FALSE(cRecord.ExecuteAndInvert());
    cRecord.SetApplied(true);
    EXPECT_TRUE(cRecord.ExecuteAndInvert());
    EXPECT_FALSE(cRecord.ExecuteAndInvert());
}
