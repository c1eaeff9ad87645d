#include "qorparse/ui/TForm4.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/ui/FontFallback.h"
#include "qorparse/ui/WindowPlacement.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

const std::array<TForm4::Link, 5>& TForm4::Links()
{
    static const std::array<Link, 5> links = { {
        { "Label7", AnalyserText::CleanMachineLink, "https://clean-machine.example/forum/" },
        { "Label9", AnalyserText::CureTogetherLink, "https://cure-together.example/" },
        { "Label13", AnalyserText::EmailLink, "mailto:qorparse-author@qor-tool.example?subject=qorparse" },
        { "Label15", AnalyserText::AuthorLink, "https://qor-tool.example/author/" },
        { "Label17", AnalyserText::ForumThreadLink, "https://clean-machine.example/forum/qorparse/" },
    } };
    return links;
}

TForm4::TForm4(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(analyserText(AnalyserText::AboutCaption));
    setFont(FontFallback::WindowFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    picture->setFixedSize(32, 32);

    auto* purpose = new QLabel(analyserText(AnalyserText::AboutPurpose));
    purpose->setObjectName(QStringLiteral("Label1"));
    purpose->setWordWrap(true);
    auto* version = new QLabel(analyserText(AnalyserText::AboutVersion));
    version->setObjectName(QStringLiteral("Label2"));

    auto line = [](std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets)
            row->addWidget(w);
        row->addStretch();
        return row;
    };
    auto text = [](AnalyserText t) { return new QLabel(analyserText(t)); };

    auto* contributors = new QPlainTextEdit(analyserText(AnalyserText::AboutContributors));
    contributors->setObjectName(QStringLiteral("Memo1"));
    contributors->setReadOnly(true);
    contributors->setFrameStyle(QFrame::NoFrame);
    contributors->setLineWrapMode(QPlainTextEdit::NoWrap);
    contributors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = contributors->palette();
    pal.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    contributors->setPalette(pal);

    auto* button = new QPushButton(analyserText(AnalyserText::AboutOkButton));
    button->setObjectName(QStringLiteral("Button1"));
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &TForm4::Button1Click);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(purpose);
    texts->addWidget(version);
    texts->addLayout(line(
        { text(AnalyserText::AboutSupportedBy), MakeLink(0), text(AnalyserText::AboutLinkSeparator), MakeLink(1) }));
    texts->addLayout(line({ text(AnalyserText::AboutContactAuthor), MakeLink(2) }));
    texts->addLayout(line({ text(AnalyserText::AboutAuthor), MakeLink(3) }));
    texts->addLayout(line({ text(AnalyserText::AboutForumThread), MakeLink(4) }));

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);
    column->addLayout(top);
    column->addWidget(contributors, 1);
    column->addWidget(button, 0, Qt::AlignHCenter);

    setFixedSize(541, 229);
}

void TForm4::showEvent(QShowEvent* event)
{
    // A dialog places itself over its parent; this one belongs in the middle of
    // the screen, wherever the main window stands.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        WindowPlacement::CentreOnScreen(this);
}

QLabel* TForm4::MakeLink(int index)
{
    const Link& link = Links()[size_t(index)];
    auto* label = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#000080;\">%1</a>")
                                 .arg(analyserText(link.caption).toHtmlEscaped()));
    label->setObjectName(QLatin1String(link.label));
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, this, [this, index] { Open(index); });
    return label;
}

void TForm4::Open(int index)
{
    QDesktopServices::openUrl(QUrl(QLatin1String(Links()[size_t(index)].address)));
}

void TForm4::Button1Click()
{
    accept();
}
void TForm4::Label7Click()
{
    Open(0);
}
void TForm4::Label9Click()
{
    Open(1);
}
void TForm4::Label13Click()
{
    Open(2);
}
void TForm4::Label15Click()
{
    Open(3);
}
void TForm4::Label17Click()
{
    Open(4);
}
