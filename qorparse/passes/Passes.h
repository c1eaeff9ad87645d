#pragma once

class AnalysisSession;

// One function per report section; each reads its section of the report and
// drops its findings into the session's lists.
void SearchProcces(AnalysisSession& s);
void SearchDLL(AnalysisSession& s);
void SearchService(AnalysisSession& s);
void SearchDrivers(AnalysisSession& s);
void SearchAutorun(AnalysisSession& s);
void SearchBHO(AnalysisSession& s);
void SearchExplorerExt(AnalysisSession& s);
void SearchPrintExt(AnalysisSession& s);
void SearchTaskSheduler(AnalysisSession& s);
void SearchSPI(AnalysisSession& s);
void SearchPORTS(AnalysisSession& s);
void SearchDPF(AnalysisSession& s);
void SearchCPL(AnalysisSession& s);
void SearchActivateSetup(AnalysisSession& s);
void SearchHosts(AnalysisSession& s);
void SearchProtocolExt(AnalysisSession& s);
void SearchSuspFiles(AnalysisSession& s);
void SearchWIZARDTSW(AnalysisSession& s);
void PrepareLogHTM(AnalysisSession& s);
void SearchNetDiag(AnalysisSession& s);
