#pragma once

#include "qorparse/common/AnalyserTexts.h"

#include <QDialog>

#include <array>

class QLabel;

// About the analyser: what it is for, its version, who supported it and how
// to reach the author.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    struct Link {
        const char* label; // objectName of the link label
        AnalyserText caption; // its text
        const char* address; // what it opens
    };
    static const std::array<Link, 5>& Links();

public slots:
    void Button1Click();
    void Label7Click();
    void Label9Click();
    void Label13Click();
    void Label15Click();
    void Label17Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* MakeLink(int index);
    void Open(int index);
};
