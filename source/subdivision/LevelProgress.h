#pragma once
// One progress run of a level operation in the main window's status bar: started with a
// title and a step count, stepped by one per stage, and ended on every path out (also when an
// error leaves the operation).
// Thread-safety: GUI thread only.

#include "objectmodel/ApplicationServices.h"

namespace kalvex::detail {

class LevelProgress
{
public:
    LevelProgress(const QString &sTitle, int64_t iSteps) { ApplicationServices::Current().ProgressStart(sTitle, iSteps, 1); }
    ~LevelProgress() { ApplicationServices::Current().ProgressEnd(); }
    LevelProgress(const LevelProgress &) = delete;
    LevelProgress &operator=(const LevelProgress &) = delete;

    void Step() { ApplicationServices::Current().ProgressAdd(); }
};

} // namespace kalvex::detail
