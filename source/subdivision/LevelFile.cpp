/*
 * Gives the optional operations of a mesh level file empty bodies, so a derived format overrides
 * what it supports and an unoverridden read leaves its out parameters untouched.
 */
#include "subdivision/LevelFile.h"

namespace kalvex {

LevelFile::~LevelFile() = default;

void LevelFile::WriteGroup(const QString &, int32_t, int32_t, int32_t, int32_t, int32_t)
{
}

void LevelFile::WriteVertex(const Vector &)
{
}

void LevelFile::WriteTC(const TC &)
{
}

void LevelFile::WriteFace(const Store<int> &, const Store<int> *)
{
}

void LevelFile::ReadVertex(Vector &)
{
}

void LevelFile::ReadTC(TC &)
{
}

void LevelFile::ReadFace(Store<int> &, Store<int> *)
{
}

} // namespace kalvex
