#pragma once

// The protected domains are read with the bases; the hosts pass and its tests
// know them by this name.
#include "qorparse/bases/HostsProtectedDomains.h"
