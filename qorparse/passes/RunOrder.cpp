/*
 * Holds the fixed table pairing each pass's name with its function, built on the first call and
 * shared by reference afterwards.
 */
#include "qorparse/passes/RunOrder.h"

#include "qorparse/passes/Passes.h"

const std::array<PassEntry, 20>& passesInRunOrder()
{
    // SearchProcces must precede SearchDLL, which looks for the ExplorerPid it sets among a
    // module's PIDs. With fewer than 20 entries this still compiles, leaving null run pointers at
    // the end.
    static const std::array<PassEntry, 20> order = { {
        { "SearchProcces", SearchProcces },
        { "SearchDLL", SearchDLL },
        { "SearchService", SearchService },
        { "SearchDrivers", SearchDrivers },
        { "SearchAutorun", SearchAutorun },
        { "SearchBHO", SearchBHO },
        { "SearchExplorerExt", SearchExplorerExt },
        { "SearchPrintExt", SearchPrintExt },
        { "SearchTaskSheduler", SearchTaskSheduler },
        { "SearchSPI", SearchSPI },
        { "SearchPORTS", SearchPORTS },
        { "SearchDPF", SearchDPF },
        { "SearchCPL", SearchCPL },
        { "SearchActivateSetup", SearchActivateSetup },
        { "SearchHosts", SearchHosts },
        { "SearchProtocolExt", SearchProtocolExt },
        { "SearchSuspFiles", SearchSuspFiles },
        { "SearchWIZARDTSW", SearchWIZARDTSW },
        { "PrepareLogHTM", PrepareLogHTM },
        { "SearchNetDiag", SearchNetDiag },
    } };
    return order;
}
