#pragma once

// Snippets are read with the bases; the composer knows them by this name.
#include "qorparse/bases/ScriptSnippet.h"
