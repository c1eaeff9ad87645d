#include "qorparse/ui/TForm5.h"

#include "qorparse/common/AnalyserTexts.h"
#include "qorparse/ui/FontFallback.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const AnalyserText kCaptions[7] = {
    AnalyserText::MalwareBaseLine,
    AnalyserText::HashBaseLine,
    AnalyserText::BlackServiceBaseLine,
    AnalyserText::LegalServiceBaseLine,
    AnalyserText::SystemFileBaseLine,
    AnalyserText::IgnoreFilesBaseLine,
    AnalyserText::RecommendationsBaseLine,
};

const QColor kGreen(0, 0x80, 0);

} // namespace

TForm5::TForm5(const QString& appDir, QWidget* parent)
    : QDialog(parent)
    , m_appDir(appDir)
    , m_updater(appDir)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(analyserText(AnalyserText::UpdateWindowCaption));
    setFont(FontFallback::WindowFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    QFont bold = font();
    bold.setBold(true);
    QFont mark = bold;
    mark.setPointSize(12);
    for (int i = 0; i < 7; ++i) {
        auto* text = new QLabel(analyserText(kCaptions[i]));
        text->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        text->setFont(bold);
        auto* check = new QLabel(analyserText(AnalyserText::BaseUpdatedMark));
        check->setObjectName(QStringLiteral("Label%1").arg(i + 8));
        check->setFont(mark);
        Labels[size_t(i)] = text;
        Labels[size_t(i + 7)] = check;
        grid->addWidget(check, i, 0);
        grid->addWidget(text, i, 1);
    }
    grid->setColumnStretch(1, 1);

    Button1 = new QPushButton(analyserText(AnalyserText::UpdateBasesButton));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(analyserText(AnalyserText::ExitCommand));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    // Busy while a download runs; its text names the file being fetched.
    Progress = new QProgressBar;
    Progress->setObjectName(QStringLiteral("UpdateProgress"));
    Progress->setRange(0, 0);
    Progress->setTextVisible(true);
    Progress->setAlignment(Qt::AlignCenter);
    Progress->setFixedHeight(16);
    Progress->setVisible(false);
    auto* side = new QVBoxLayout;
    side->addWidget(Button1);
    side->addWidget(Button2);
    side->addWidget(Progress);
    side->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(grid, 1);
    layout->addLayout(side);
    setMinimumSize(460, 120);
    resize(460, 120);

    m_updater.onFileStarted
        = [this](int, const QString& name) { Progress->setFormat(analyserText(AnalyserText::Downloading, name)); };
    m_updater.onFileUpdated = [this](int index, const QString&) {
        SetLabelColor(index - 1, kGreen);
        SetLabelColor(index + 6, kGreen);
    };
    m_updater.onFinished = [this](UpdateOutcome outcome, const QString& message) { Finished(outcome, message); };
    ResetLabels();
}

void TForm5::SetLabelColor(int index, const QColor& color)
{
    QPalette pal = Labels[size_t(index)]->palette();
    pal.setColor(QPalette::WindowText, color);
    Labels[size_t(index)]->setPalette(pal);
}

void TForm5::ResetLabels()
{
    for (int i = 0; i < 14; ++i)
        SetLabelColor(i, Qt::black);
}

void TForm5::Button1Click()
{
    if (m_updater.isRunning())
        return;
    // The address is read at each start, so an edited Base/Update.ini counts.
    QString error;
    if (!m_updater.setSource(BaseUpdater::configuredSource(m_appDir), &error)) {
        QMessageBox::critical(this, analyserText(AnalyserText::ErrorCaption), error);
        return;
    }
    Button1->setEnabled(false);
    Progress->setFormat(analyserText(AnalyserText::Downloading, QStringLiteral("Update.txt")));
    Progress->setVisible(true);
    m_updater.start();
}

void TForm5::Finished(UpdateOutcome outcome, const QString& message)
{
    Button1->setEnabled(true);
    Progress->setVisible(false);
    if (outcome == UpdateOutcome::Cancelled)
        return;
    // Shown once the network callback has returned, not inside it.
    QTimer::singleShot(0, this, [this, outcome, message] {
        if (outcome == UpdateOutcome::Failed)
            QMessageBox::critical(this, analyserText(AnalyserText::ErrorCaption), message);
        else
            QMessageBox::information(this, analyserText(AnalyserText::MessageCaption), message);
    });
}

void TForm5::Button2Click()
{
    close();
}

void TForm5::closeEvent(QCloseEvent* event)
{
    m_updater.cancel();
    QDialog::closeEvent(event);
}

void TForm5::reject()
{
    m_updater.cancel();
    QDialog::reject();
}
