// The floors of any Qt Widgets program on this desktop, against which the program is measured:
//   - start, memory and idle behaviour: one maximised window with a plain background and one
//     label, nothing else;
//   - a page change, with VIDERUR_FLOOR_STEP set, each release of Enter changing what the window
//     shows the plainest way Qt offers:
//       label  the text of one label at the top of the window (the fixed cost of any repaint
//              measured from outside);
//       rows   the texts of 20 word-wrapped labels, the statements of the next topic, each
//              label placed by hand at the height Qt gives its text (no layout), 3 pixels apart.
#include "content/Resource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <array>

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class StepWindow final : public QWidget {
public:
    explicit StepWindow(bool rows) {
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPixelSize(21);
        if (!rows) {
            label_ = new QLabel(this);
            label_->setFont(font);
            label_->setGeometry(36, 52, 973, 22);
            label_->setAutoFillBackground(true);
        } else {
            for (QLabel*& row : rows_) {
                row = new QLabel(this);
                row->setFont(font);
                row->setWordWrap(true);
                row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                row->setAutoFillBackground(true);
            }
        }
        Show();
    }

protected:
    void keyReleaseEvent(QKeyEvent* event) override {
        if (event->isAutoRepeat() ||
            (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
            return;
        topic_ = topic_ % Resource::TopicCount + 1;
        Show();
    }

private:
    void Show() {
        if (label_ != nullptr) {
            label_->setText(Q(Resource::TopicTitle(topic_)));
            return;
        }
        int top = 52;
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            QLabel* row = rows_[k];
            const std::string_view text = Resource::Statement(topic_, static_cast<int>(k) + 1);
            if (text.empty()) {
                row->hide();
                continue;
            }
            row->setText(Q(text));
            const int height = row->heightForWidth(973);
            row->setGeometry(36, top, 973, height);
            row->show();
            top += height + 3;
        }
    }

    int topic_ = 1;
    QLabel* label_ = nullptr;
    std::array<QLabel*, 20> rows_{};
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QByteArray step = qgetenv("VIDERUR_FLOOR_STEP");
    QWidget plain;
    StepWindow* stepping = step.isEmpty() ? nullptr : new StepWindow(step == "rows");
    QWidget& window = stepping != nullptr ? *stepping : plain;
    window.setWindowTitle(QStringLiteral("floor"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(221, 219, 210));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    if (stepping == nullptr) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("floor")));
    }
    window.showMaximized();
    const int status = QApplication::exec();
    delete stepping;
    return status;
}
