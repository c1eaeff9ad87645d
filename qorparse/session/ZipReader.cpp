#include "qorparse/session/ZipReader.h"

#include "common/AtomicFile.h"
#include "common/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {

// A report archive member is a few megabytes; this bounds what a crafted
// archive can make us write.
constexpr zip_uint64_t kMaxMemberSize = 0xFFFFFFFFull - 1;

QString memberName(zip_t* za, zip_uint64_t index)
{
    const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return QString();
    const char* strict = zip_get_name(za, index, ZIP_FL_ENC_STRICT);
    const QByteArray rawBytes(raw);
    // Strict decoding leaves a UTF-8-flagged name untouched and converts any
    // other name from the legacy code page, so equal texts mean UTF-8 (or
    // plain ASCII, the same either way).
    if (strict && rawBytes == QByteArray(strict))
        return QString::fromUtf8(rawBytes);
    return decodeCodePage(rawBytes, CodePage::Cp866);
}

QString extractMember(zip_t* za, zip_uint64_t index, const QString& target)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0)
        return QStringLiteral("unreadable entry");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return QStringLiteral("encrypted entry");
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxMemberSize)
        return QStringLiteral("entry too large");
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf)
        return QString::fromUtf8(zip_error_strerror(zip_get_error(za)));
    QDir().mkpath(QFileInfo(target).absolutePath());
    AtomicFile out(target);
    if (!out.open()) {
        zip_fclose(zf);
        return out.errorString();
    }
    char buf[65536];
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            const QString err = QString::fromUtf8(zip_error_strerror(zip_file_get_error(zf)));
            zip_fclose(zf);
            out.cancel();
            return err;
        }
        if (n == 0)
            break;
        total += zip_uint64_t(n);
        if (total > kMaxMemberSize || !out.write(buf, n)) {
            zip_fclose(zf);
            out.cancel();
            return QStringLiteral("entry too large or not writable");
        }
    }
    // Closing reports a CRC mismatch found at the end of the data.
    if (zip_fclose(zf) != 0) {
        out.cancel();
        return QStringLiteral("CRC error");
    }
    if (!out.commit())
        return out.errorString();
    return QString();
}

} // namespace

QString safeMemberPath(const QString& storedName)
{
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString& p : parts)
        if (p == QLatin1String("..") || p == QLatin1String("."))
            return QString();
    QString out = parts.join(QLatin1Char('/'));
    if (name.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

ZipResult extractZip(const QString& zipPath, const QString& destDir,
                     const std::function<void(const QString&)>& onExtracted)
{
    ZipResult result;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        // Some writers leave small inconsistencies; try once more leniently.
        za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    }
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        result.openError = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return result;
    }
    result.opened = true;
    QString dest = destDir;
    if (!dest.endsWith(QLatin1Char('/')))
        dest += QLatin1Char('/');
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString stored = memberName(za, zip_uint64_t(i));
        const QString safe = safeMemberPath(stored);
        if (safe.isEmpty()) {
            result.refused.append(stored + QStringLiteral(": path leaves the extraction folder"));
            continue;
        }
        if (safe.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(dest + safe);
            continue;
        }
        const QString target = dest + safe;
        const QString problem = extractMember(za, zip_uint64_t(i), target);
        if (!problem.isEmpty()) {
            result.refused.append(stored + QStringLiteral(": ") + problem);
            continue;
        }
        onExtracted(target);
    }
    zip_discard(za);
    return result;
}
