/*
 * Fills the advice texts and the utility version from an ini file, each key falling back to the
 * built-in value passed as the default of its read.
 */
#include "qorparse/bases/RecommendationsIni.h"

#include "common/IniFile.h"
#include "qorparse/common/AnalyserTexts.h"

RecommendationsIni RecommendationsIni::read(const QString& appDir)
{
    const IniFile ini(appDir + QStringLiteral("Base/Recommendations.txt"));
    RecommendationsIni r;
    r.FileInfectionText = ini.readString(
        QStringLiteral("FileInfection"), QStringLiteral("Text"), analyserText(AnalyserText::FileInfectionAdvice));
    r.KidoInfectionText = ini.readString(
        QStringLiteral("KidoInfection"), QStringLiteral("Text"), analyserText(AnalyserText::KidoInfectionAdvice));
    r.LinkInfectionText = ini.readString(
        QStringLiteral("LINKInfections"), QStringLiteral("Text"), analyserText(AnalyserText::LinkInfectionAdvice));
    // The default here is a literal; the three advice texts take theirs from analyserText.
    r.CurrentQorVersion
        = ini.readString(QStringLiteral("QORVERSION"), QStringLiteral("CurrentQORVer"), QStringLiteral("4.43"));
    return r;
}
