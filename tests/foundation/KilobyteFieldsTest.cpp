/*
 * Writes a small file of "name: number kB" lines and checks which entries of an output array the
 * reader fills, converted from kilobytes to bytes.
 */
#include "foundation/KilobyteFields.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex::detail;

TEST(KilobyteFields, ReadsNamedFieldsInBytesAndLeavesMissingOrMalformedOnesAlone)
{
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("meminfo"));
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write("MemTotal:       16384 kB\nMemFree:  1 kB\nMemAvailable:   junk kB\nno colon here\nSwapTotal: 2 kB\n");
    cFile.close();

    const char *const aKeys[] = {"MemTotal", "MemAvailable", "SwapTotal", "Absent", "Mem"};
    // The 7 marks an entry as untouched, so a caller can preset defaults that survive an absent or
    // malformed field.
    uint64_t aBytes[5] = {7, 7, 7, 7, 7};
    ASSERT_TRUE(ReadKilobyteFields(sFile, aKeys, aBytes, 5));
    EXPECT_EQ(aBytes[0], uint64_t(16384) << 10);
    EXPECT_EQ(aBytes[1], 7u);  // not a number
    EXPECT_EQ(aBytes[2], uint64_t(2048));
    EXPECT_EQ(aBytes[3], 7u);  // not in the file
    EXPECT_EQ(aBytes[4], 7u);  // a prefix of a key is another key

    // A file that cannot be opened is reported by the result, and the earlier values stay.
    EXPECT_FALSE(ReadKilobyteFields(cFolder.filePath(QStringLiteral("missing")), aKeys, aBytes, 5));
    EXPECT_EQ(aBytes[0], uint64_t(16384) << 10);
}
