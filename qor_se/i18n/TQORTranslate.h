#pragma once

#include <QString>
#include <QtGlobal>

// One text of a language file: the nnnn of a $QORnnnn key and its text.
struct TQORTranslate {
    quint16 id = 0;
    QString text;
};
