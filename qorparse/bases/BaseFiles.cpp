/*
 * Fills an AnalysisSession from the text files in the Base folder under its AppDir. One function
 * reads advice texts and a version through an ini reader, the other loads plain line lists and
 * shows some of their sizes in status panels. AppDir is joined to "Base/" directly, so it must
 * already end in a slash.
 */
#include "qorparse/bases/BaseFiles.h"

#include "common/IniFile.h"
#include "qorparse/session/AnalysisSession.h"

#include <QFileInfo>

void loadRecommendationsIni(AnalysisSession& s)
{
    const IniFile ini(s.AppDir + QStringLiteral("Base/Recommendations.txt"));
    s.FileInfectionText = ini.readString(QStringLiteral("FileInfection"), QStringLiteral("Text"),
                                    QStringLiteral("<<< Заражение файловым вирусом!"));
    s.KidoInfectionText = ini.readString(QStringLiteral("KidoInfection"), QStringLiteral("Text"),
                                    QStringLiteral("<<< Заражение Kido или TDSS!"));
    s.LinkInfectionText = ini.readString(QStringLiteral("LINKInfections"), QStringLiteral("Text"),
                                    QStringLiteral("<<< Заражение LNK!"));
    s.CurrentQorVersion = ini.readString(QStringLiteral("QORVERSION"), QStringLiteral("CurrentQORVer"),
                                    QStringLiteral("4.43"));
}

namespace {

// Returns true only when the list was really loaded, which lets the caller leave a status panel
// untouched for an absent or unreadable file. Lower-casing changes the list in memory, not the
// file.
bool loadBase(AnalysisSession& s, const char* file, StringList& list, bool lowerCase)
{
    const QString path = s.AppDir + QStringLiteral("Base/") + QLatin1String(file);
    if (!QFileInfo(path).isFile())
        return false;
    if (!list.loadFromFile(path))
        return false;
    if (lowerCase)
        list.toLower();
    return true;
}

} // namespace

void loadBaseFiles(AnalysisSession& s)
{
    loadBase(s, "LegalDNS.txt", s.LegalDnsBase, false);
    if (loadBase(s, "Malware.txt", s.MalwareBase, false))
        s.SetStatusPanel(6, QStringLiteral("Malware: ") + QString::number(s.MalwareBase.count()));
    loadBase(s, "SystemFile.txt", s.SystemFileBase, false);
    // The 3 lines taken off are the two section headings and the blank line between them, as
    // BaseManager writes them: a file of 13 lines shows 10 services.
    if (loadBase(s, "BlackService.txt", s.BlackServiceBase, false))
        s.SetStatusPanel(8, QStringLiteral("Service: ") + QString::number(s.BlackServiceBase.count() - 3));
    if (loadBase(s, "HashBase.txt", s.HashBase, true))
        s.SetStatusPanel(7, QStringLiteral("Hash: ") + QString::number(s.HashBase.count()));
    loadBase(s, "LegalService.txt", s.LegalServiceBase, true);
    loadBase(s, "IgnoreFiles.txt", s.IgnoreFilesBase, true);
    loadBase(s, "CmdLineBase.txt", s.CmdLineBase, true);
}
