#pragma once

#include <QString>

// One text profile (*.prf) or script template (*.txt): the first line is the
// title shown in the choice list, the lines after it are the body.
struct TemplateInfo {
    QString path; // folder + file name
    QString title; // first line, trimmed
    QString body; // the remaining lines, each ending in CR LF
};
