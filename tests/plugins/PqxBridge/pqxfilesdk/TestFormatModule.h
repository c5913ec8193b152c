#pragma once
// What the test module of file formats records of the calls of its create entry, read by the
// tests through its exported "PqxTestFormatRecord" (each built module has its own record).

struct PqxTestFormatLog
{
    int mCreates = 0;
    int mSubIndex = -1;
    int mId = -1;
};

using PqxTestFormatLogFunction = PqxTestFormatLog *(*)();
