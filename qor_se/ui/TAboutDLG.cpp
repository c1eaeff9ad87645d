/*
 * Builds a fixed-size modal-style box in its constructor: a head with icon and titles, a tab page
 * with a grid of contact links, and an OK button. Widgets are filled with text keys and given
 * object names, then TranslateForm goes over the finished form, and only after that is the size
 * fixed. The contact rows come from a constant table, so adding a contact means adding a table
 * entry. A clicked link is handed to the desktop, while OK accepts the dialog.
 */
#include "qor_se/ui/TAboutDLG.h"

#include "qor_se/i18n/TextKeys.h"
#include "qor_se/ui/FormTranslation.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One row of the contact grid: object name and text key of the caption, then object name, visible
// text and target of the link. The strings are read with fromLatin1, so they must stay within
// Latin-1.
struct Contact {
    const char* captionName;
    const char* captionKey;
    const char* linkName;
    const char* linkText;
    const char* address;
};

// Our own addresses: the project's site, forum, mail and documentation.
const Contact kContacts[] = {
    { "Label3", TextKey::Developer, "Label9", "QOR toolkit volunteers", "https://qor-tool.example/team/" },
    { "Label4", TextKey::WebSite, "Label10", "qor-tool.example", "https://qor-tool.example/" },
    { "Label5", TextKey::SupportForum, "Label11", "forum.qor-tool.example", "https://forum.qor-tool.example/" },
    { "Label6", TextKey::Email, "Label12", "support@qor-tool.example", "mailto:support@qor-tool.example" },
    { "Label7", TextKey::Documentation, "Label13", "qor-tool.example/secur/qor_doc",
        "https://qor-tool.example/secur/qor_doc/" },
};

// A pixelSize of 0 keeps the inherited font, as the purpose line does; a positive value changes
// only the size. The parent owns the label.
QLabel* centredLabel(const QString& name, const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    if (pixelSize > 0) {
        QFont f = label->font();
        f.setPixelSize(pixelSize);
        label->setFont(f);
    }
    return label;
}

} // namespace

// The result still holds text keys around the literal number and date, so it must pass through
// translation before a user reads it.
QString TAboutDLG::VersionLine()
{
    return QLatin1String(TextKey::Version) + QStringLiteral(" 4.42 ") + QLatin1String(TextKey::Of)
        + QStringLiteral(" 15.12.2013");
}

TAboutDLG::TAboutDLG(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDLG"));
    setWindowTitle(QLatin1String(TextKey::About));
    auto* layout = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    head->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->addWidget(centredLabel(QStringLiteral("Label1"), QLatin1String(TextKey::ProgramTitle), 19, this));
    QLabel* purpose = centredLabel(QStringLiteral("Label8"), QLatin1String(TextKey::ProgramPurpose), 0, this);
    purpose->setWordWrap(true);
    titles->addWidget(purpose);
    titles->addWidget(centredLabel(QStringLiteral("Label2"), VersionLine(), 16, this));
    titles->addWidget(centredLabel(QStringLiteral("Label18"), QLatin1String(TextKey::FreeOfCharge), 16, this));
    head->addLayout(titles, 1);
    // Matches the 48 pixels asked for the icon on the left, so that the centred titles sit near
    // the middle of the dialog.
    head->addSpacing(48);
    layout->addLayout(head);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* grid = new QGridLayout(page);
    int row = 0;
    auto* text = new QLabel(QLatin1String(TextKey::AboutText), page);
    text->setObjectName(QStringLiteral("Label14"));
    text->setWordWrap(true);
    grid->addWidget(text, row++, 0, 1, 2);
    // An empty row of 8 pixels separates the text from the contacts. The text takes row 0 and this
    // gap row 1, so the first contact lands in row 2.
    grid->setRowMinimumHeight(row++, 8);
    for (const Contact& c : kContacts) {
        auto* caption = new QLabel(QString::fromLatin1(c.captionKey) + QLatin1Char(':'), page);
        caption->setObjectName(QString::fromLatin1(c.captionName));
        auto* link = new QLabel(page);
        link->setObjectName(QString::fromLatin1(c.linkName));
        // Blue, underlined, hand cursor; a click opens the address with the desktop.
        link->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration:underline\">%2</a>")
                          .arg(QString::fromLatin1(c.address), QString::fromLatin1(c.linkText)));
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setCursor(Qt::PointingHandCursor);
        // Passing this as the context ends the connection together with the dialog.
        connect(link, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
        grid->addWidget(caption, row, 0);
        grid->addWidget(link, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    // After the loop row is one past the last contact, 7 with the five entries of the table; this
    // empty row takes the spare height and keeps the contacts together at the top.
    grid->setRowStretch(row, 1);
    pages->addTab(page, QLatin1String(TextKey::Contacts));
    layout->addWidget(pages, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Must follow the creation of every widget, and must precede setFixedSize, because sizeHint
    // has to measure the translated texts and not the keys.
    TranslateForm(this);
    // A fixed dialog border: the designed size, or more when a language's texts need it.
    setFixedSize(QSize(656, 542).expandedTo(sizeHint()));
}
