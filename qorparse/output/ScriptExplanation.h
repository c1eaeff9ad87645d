#pragma once

#include "qorparse/session/PanesModel.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

// The script pane with the reasons of each line, for a consultant who wants
// to know why a line is there before sending it.

// One entry per script line: {"line": n (from 1), "reasons": [{"pass",
// "section", "record", "fields": {...}, "rule", "source"}]}.
QJsonArray scriptExplanationJson(const PanesModel& panes);

// The script with each line followed by its reasons as indented "//"
// comments, so the explained script is still a script the editor accepts.
QStringList explainedScript(const PanesModel& panes);

// One reason as the comment shows it, without the "//".
QString reasonText(const Reason& r);
