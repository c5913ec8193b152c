/*
 * Registers the test brushes with the class system, each with BrushOperation's class and the
 * CreateInstances factory that MakeBrush calls.
 */
#include "brush/BrushTestServices.h"

namespace kalvex::test {

// These are static objects, so BrushOperation::StaticClass() is called during static
// initialisation and must already work at that point.
ClassDesc PatchBrush::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                 QStringLiteral("PatchBrush"), QStringLiteral("Patch Brush"),
                                 &PatchBrush::CreateInstances, 0, 0);
ClassDesc HardBrush::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                QStringLiteral("HardBrush"), QStringLiteral("Hard Brush"), &HardBrush::CreateInstances,
                                0, 0);
ClassDesc PlainBrush::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                 QStringLiteral("PlainBrush"), QStringLiteral("Plain Brush"),
                                 &PlainBrush::CreateInstances, 0, 0);

} // namespace kalvex::test
