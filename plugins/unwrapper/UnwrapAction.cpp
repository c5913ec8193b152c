#include "UnwrapAction.h"

#include "Kernel.h"
#include "UnwrapOperation.h"

namespace kalvex {

namespace {

/// The key code of T plus the Alt bit.
constexpr int s_iAltT = 0x10000 + 0x54;

} // namespace

UnwrapAction::UnwrapAction()
{
    SetName(QStringLiteral("Flatten to UV Space"));
}

UnwrapAction::~UnwrapAction() = default;

int UnwrapAction::DefaultHotkey() const
{
    return s_iAltT;
}

void UnwrapAction::OnActivate(bool)
{
    if (UnwrapOperation::Status(Kernel()->Scene()))
        UnwrapOperation::UnflattenScene();
    else
        UnwrapOperation::UnwrapScene();
}

} // namespace kalvex
