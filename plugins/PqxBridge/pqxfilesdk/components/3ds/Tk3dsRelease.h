#pragma once
/// \file Tk3dsRelease.h
/// The format release of a database, kept in M3D_VERSION, MESH_VERSION and the KFHDR revision.
/// Release numbers 0 to 3 store (1, 1), (2, 2), (3, 5), (4, 6); any other stored value and any
/// missing chunk read as release 3.

namespace pqxsdk_2012_0 {

struct Tk3dsDatabase;

int Tk3dsGetM3dVersion(Tk3dsDatabase *pDatabase);
void Tk3dsSetM3dVersion(Tk3dsDatabase *pDatabase, int pRelease);
int Tk3dsGetMeshVersion(Tk3dsDatabase *pDatabase);
void Tk3dsSetMeshVersion(Tk3dsDatabase *pDatabase, int pRelease);
int Tk3dsGetKfRevision(Tk3dsDatabase *pDatabase);
void Tk3dsSetKfRevision(Tk3dsDatabase *pDatabase, int pRelease);
/// Mesh files by M3D_VERSION, project files by MESH_VERSION, material libraries 2, else 3.
int Tk3dsGetDatabaseRelease(Tk3dsDatabase *pDatabase);
void Tk3dsSetDatabaseRelease(Tk3dsDatabase *pDatabase, int pRelease);

} // namespace pqxsdk_2012_0
