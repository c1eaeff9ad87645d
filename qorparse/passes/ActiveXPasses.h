#pragma once

#include <QString>

class AnalysisSession;

// The checker shared by the Active Setup and protocol handler sections.
void SearchActivateSetupProtocolExt(AnalysisSession& s, const QString& section);

// The registry key of a downloaded control: the record's RegKey and CLSID
// joined by one backslash; empty when either part is missing.
QString dpfControlKey(const QString& regKey, const QString& clsid);
// The entry that removes a downloaded control's key; empty when the record
// does not name the whole key.
QString dpfKeyRemoval(const QString& regKey, const QString& clsid);
