#pragma once

#include "qor_se/catalogue/TQORCmdDescr.h"
#include "qor_se/i18n/TQORTranslate.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Small in-memory data files for the engine tests.
namespace Fixtures {

// A language file holding exactly these records, in this order (duplicates allowed).
QByteArray LanguageImage(const QList<TQORTranslate>& entries, double minVersion = 4.0);
// A catalogue file holding one group (id 1) and these commands.
QByteArray CatalogueImage(const QList<TQORCmdDescr>& commands, double minVersion = 4.0);
TQORCmdDescr Command(const QString& declaration, const QString& description = QString(),
    const QString& comment = QString(), quint16 group = 1);

} // namespace Fixtures
