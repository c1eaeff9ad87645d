#pragma once

#include "qor_se/cli/ScriptCommand.h"

// qor-script unpack lang|catalogue FILE: the readable source of a language
// file or the catalogue. A file the editor would refuse (damaged, a wrong
// signature, too new, no records, a record that does not read) exits 2; what
// was read before the fault is still printed.
class UnpackCommand : public ScriptCommand {
public:
    QString name() const override { return QStringLiteral("unpack"); }
    QString summary() const override { return QStringLiteral("print the source of a language file or the catalogue"); }
    void setUp(QCommandLineParser& parser) const override;
    int run(const QCommandLineParser& parser, CommandStreams& streams) override;
};
