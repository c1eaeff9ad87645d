#include "qorparse/bases/RecommendationsIni.h"

#include "common/IniFile.h"

RecommendationsIni RecommendationsIni::read(const QString& appDir)
{
    const IniFile ini(appDir + QStringLiteral("Base/Recommendations.txt"));
    RecommendationsIni r;
    r.FileInfectionText = ini.readString(
        QStringLiteral("FileInfection"), QStringLiteral("Text"), QStringLiteral("<<< Заражение файловым вирусом!"));
    r.KidoInfectionText = ini.readString(
        QStringLiteral("KidoInfection"), QStringLiteral("Text"), QStringLiteral("<<< Заражение Kido или TDSS!"));
    r.LinkInfectionText = ini.readString(
        QStringLiteral("LINKInfections"), QStringLiteral("Text"), QStringLiteral("<<< Заражение LNK!"));
    r.CurrentQorVersion
        = ini.readString(QStringLiteral("QORVERSION"), QStringLiteral("CurrentQORVer"), QStringLiteral("4.43"));
    return r;
}
