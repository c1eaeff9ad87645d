#pragma once

#include "qor_se/cli/ScriptCommand.h"

// qor-script pack lang|catalogue SOURCE OUTPUT [--min-version V]: builds a
// language file or the catalogue from its readable source. Exit 1 when the
// source is faulty; OUTPUT is then left as it was.
class PackCommand : public ScriptCommand {
public:
    QString name() const override { return QStringLiteral("pack"); }
    QString summary() const override { return QStringLiteral("build a language file or the catalogue"); }
    void setUp(QCommandLineParser& parser) const override;
    int run(const QCommandLineParser& parser, CommandStreams& streams) override;
};
