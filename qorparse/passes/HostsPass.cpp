// The hosts file pass. Malware likes to block or redirect a handful of
// well-known sites (social networks, search and mail portals, anti-virus
// vendors, help forums) through the hosts file; when any recorded line of it
// mentions one of them, the script gets QOR's standard hosts repair. The pass
// does not say which line matched: the consultant sees the hosts file in the
// report anyway.
#include "qorparse/passes/HostsProtectedDomains.h"
#include "qorparse/passes/Passes.h"
#include "qorparse/match/TextTests.h"
#include "qorparse/session/AnalysisSession.h"

#include "common/StringList.h"

#include <QFileInfo>

namespace {

const QString kHostsRepair = QStringLiteral(" ExecuteRepair(13)");

} // namespace

QStringList defaultHostsProtectedDomains()
{
    // A name with its top-level domain matches that site only; a name
    // followed by a dot matches it under any top-level domain.
    return {
        // social networks and their content servers
        QStringLiteral("vkontakte.ru"),
        QStringLiteral("vk.com"),
        QStringLiteral("userapi.com"),
        QStringLiteral("odnoklassniki."),
        QStringLiteral("facebook."),
        QStringLiteral("twitter."),
        // search engines, web portals and web mail
        QStringLiteral("google."),
        QStringLiteral("yandex."),
        QStringLiteral("rambler."),
        QStringLiteral("yahoo."),
        QStringLiteral("mail.ru"),
        QStringLiteral("bing.com"),
        QStringLiteral("hotmail.com"),
        QStringLiteral("gmail.com"),
        // anti-virus and anti-rootkit vendors
        QStringLiteral("drweb."),
        QStringLiteral("eset.com"),
        QStringLiteral("avast."),
        QStringLiteral("symantec."),
        QStringLiteral("gmer."),
        // visitor statistics
        QStringLiteral("liveinternet.ru"),
        // music downloads
        QStringLiteral("zaycev."),
        // malware-removal help forum
        QStringLiteral("bleepingcomputer.com"),
    };
}

QStringList loadHostsProtectedDomains(const QString& appDir)
{
    const QString path = appDir + QStringLiteral("Base/HostsProtected.txt");
    if (!QFileInfo(path).isFile())
        return defaultHostsProtectedDomains();
    StringList file;
    if (!file.loadFromFile(path))
        return defaultHostsProtectedDomains();
    // The consultant's file is taken as it stands, an emptied one included;
    // blanks around a fragment are invisible in an editor, so they are cut.
    QStringList fragments;
    for (const QString& raw : file) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        fragments.append(line);
    }
    return fragments;
}

void SearchHosts(AnalysisSession& s)
{
    s.CurrentSection = QStringLiteral("HOSTS");
    s.CurrentSectionNode = s.RootNode.isNull() ? XmlNode() : s.RootNode.findChild(s.CurrentSection);
    const XmlNode& section = s.CurrentSectionNode;
    if (section.isNull())
        return;
    const int lines = section.childCount();
    // A hosts file of one line is not judged.
    if (lines < 2)
        return;

    const QStringList fragments = loadHostsProtectedDomains(s.AppDir);
    for (int i = 0; i < lines && !s.RepairCommands.contains(kHostsRepair); ++i) {
        const XmlNode record = section.child(i);
        const QString line = record.text("Line");
        if (line.isEmpty())
            continue;
        for (const QString& fragment : fragments) {
            if (textContains(line, fragment)) {
                s.RepairCommands.add(kHostsRepair);
                break;
            }
        }
    }
    s.progressStep();
}
