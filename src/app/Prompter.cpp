#include "app/Prompter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace zuk {

namespace {

// A box shows the arrow even while the hourglass is up, and leaves the hourglass as it was.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() : active_(QGuiApplication::overrideCursor() != nullptr) {
        if (active_) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        }
    }
    ~ArrowWhileAsking() {
        if (active_ && QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool active_;
};

// Qt's box wraps its text at about 500 pixels, so a message of long lines (a summary, a
// prompt naming a file) stands in a tall, narrow box. Its text may take the width of its
// widest line, as far as the box still keeps within the width Qt allows it on the screen.
void WidenForLongLines(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !screen) {
        return;
    }
    const int available = screen->availableGeometry().width();
    const int qtLimit = available <= 1024 ? available : qMin(available - 480, 1000);
    // Beside the text: the icon, the spacing and the box's margins.
    constexpr int besideText = 120;
    constexpr int widestBox = 800;
    const int room = qMin(qtLimit, widestBox) - besideText;
    int widest = 0;
    for (QString line : box.text().split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
    }
    // A text that Qt leaves unwrapped keeps the box Qt makes.
    if (widest + besideText > qMin(available / 2, 500)) {
        label->setMinimumWidth(qBound(0, widest + 1, room));
    }
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, const QString& title,
                                            Buttons buttons, Icon icon, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    box->setText(text);
    switch (icon) {
    case Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    }
    WidenForLongLines(*box);
    return box;
}

Answer MessageBoxPrompter::Ask(const QString& text, const QString& title, Buttons buttons,
                               Icon icon) {
    ArrowWhileAsking arrow;
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(text, title, buttons, icon, QApplication::activeWindow());
    switch (box->exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

std::optional<QString> MessageBoxPrompter::Input(const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
    ArrowWhileAsking arrow;
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

void MessageBoxPrompter::Beep() {
    QApplication::beep();
}

} // namespace zuk
