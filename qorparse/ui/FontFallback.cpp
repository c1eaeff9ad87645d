/*
 * Turns an ordered wish list of font families into a QFont of one fixed size. The first wish that
 * the font database lists with Cyrillic support wins; when none is installed, the platform's own
 * general or fixed-pitch font stands in. The two public getters differ only in the list, the
 * system font and the style hint they hand to pick.
 */
#include "qorparse/ui/FontFallback.h"

#include <QFontDatabase>

namespace {

constexpr int kPointSize = 8;

QFont pick(const QStringList& wanted, QFontDatabase::SystemFont systemFont, QFont::StyleHint hint)
{
    // An empty family means that none of the wishes is installed, and the system font is used.
    const QString family = FontFallback::Choose(wanted, QFontDatabase::families(QFontDatabase::Cyrillic));
    QFont f = family.isEmpty() ? QFontDatabase::systemFont(systemFont) : QFont(family);
    f.setStyleHint(hint);
    f.setPointSize(kPointSize);
    return f;
}

} // namespace

QString FontFallback::Choose(const QStringList& wanted, const QStringList& available)
{
    // The order of wanted decides, so it is the outer loop: wanted {Verdana, Arial} against
    // available {arial, verdana} gives "verdana", spelled as the system has it.
    for (const QString& w : wanted)
        for (const QString& a : available)
            if (a.compare(w, Qt::CaseInsensitive) == 0)
                return a;
    return QString();
}

QFont FontFallback::WindowFont()
{
    // Verdana first, then families of the same wide, open design, then the
    // common sans-serif families of Linux desktops.
    return pick({ QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Bitstream Vera Sans"),
                    QStringLiteral("Tahoma"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("FreeSans") },
        QFontDatabase::GeneralFont, QFont::SansSerif);
}

QFont FontFallback::PaneFont()
{
    return pick({ QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                    QStringLiteral("FreeMono"), QStringLiteral("Nimbus Mono PS"), QStringLiteral("DejaVu Sans Mono"),
                    QStringLiteral("Noto Sans Mono"), QStringLiteral("Ubuntu Mono") },
        QFontDatabase::FixedFont, QFont::Monospace);
}
