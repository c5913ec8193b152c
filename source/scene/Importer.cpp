/*
 * Gives the importers' common base its virtual destructor.
 */
#include "scene/Importer.h"

Importer::~Importer() = default;
