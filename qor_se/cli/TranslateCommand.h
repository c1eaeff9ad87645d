#pragma once

#include "qor_se/cli/ScriptCommand.h"

// qor-script translate [--base DIR] [--lang CODE] TEXT: TEXT with every
// "$QORnnnn" key expanded from the language file.
class TranslateCommand : public ScriptCommand {
public:
    explicit TranslateCommand(const QString& programDir)
        : m_programDir(programDir)
    {
    }
    QString name() const override { return QStringLiteral("translate"); }
    QString summary() const override { return QStringLiteral("expand the $QOR keys of a text"); }
    void setUp(QCommandLineParser& parser) const override;
    int run(const QCommandLineParser& parser, CommandStreams& streams) override;

private:
    QString m_programDir;
};
