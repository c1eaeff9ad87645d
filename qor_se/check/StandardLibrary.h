#pragma once

#include <QString>

namespace qorcheck {

// qor_se/data/stdlib.pas, a resource of the library, so the check needs no file at run time.
QString standardLibrarySource();

// The names every check declares besides the catalogue, in the same language.
QString qorFixedDeclarations();

} // namespace qorcheck
