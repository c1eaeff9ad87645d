#include "qorparse/bases/HostsProtectedDomains.h"

#include "common/StringList.h"

#include <QFileInfo>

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
