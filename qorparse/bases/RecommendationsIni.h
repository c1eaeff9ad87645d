#pragma once

#include <QString>

// Base/Recommendations.txt: the advice texts of the infections and the
// current utility version, with their defaults where the file is absent or
// silent.
struct RecommendationsIni {
    QString FileInfectionText;
    QString KidoInfectionText;
    QString LinkInfectionText;
    QString CurrentQorVersion;

    // appDir ends in '/'.
    static RecommendationsIni read(const QString& appDir);
};
