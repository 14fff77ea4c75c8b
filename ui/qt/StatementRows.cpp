// The topic page's 20 statement rows: made once with the page, filled and stacked for each
// topic by the row layout's rule, and read back by the examination.
#include "forms/StatementRows.h"
#include "Pages.h"
#include "RowLabel.h"
#include "content/Resource.h"
#include "forms/MainForm.h"
#include "forms/qt/Widgets.h"
#include "ui/Rules.h"

#include <QPainter>
#include <QTimer>

namespace ui {

void RowLabel::setStatement(const QString& text, std::shared_ptr<const RowText> row) {
    row_ = std::move(row);
    setText(text);
    setWordWrap(row_->lines.size() > 1);
}

void RowLabel::paintEvent(QPaintEvent* /*event*/) {
    if (!row_)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    if (row_->shaped) {
        for (const QGlyphRun& run : row_->glyphs)
            p.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    p.setFont(font());
    const QFontMetrics metrics(font());
    int baseline = metrics.ascent();
    for (const QString& line : row_->lines) {
        p.drawText(0, baseline, line);
        baseline += metrics.lineSpacing();
    }
}

void TopicPage::BuildRows(const std::function<void(CheckBoxImage&)>& onBoxClick) {
    const forms::RowTemplate& row = forms::StatementRow();
    const QFont rowFont = forms::qt::RowFont();
    rowTexts_ = std::make_unique<RowTexts>(rowFont);
    for (int k = 0; k < exam::RowCount; ++k) {
        const QString number = QString::number(k + 1);
        auto* label = new RowLabel(gbStatments);
        label->setObjectName(forms::qt::Q(row.labelName) + number);
        auto* box = new CheckBoxImage(gbStatments);
        box->setObjectName(forms::qt::Q(row.boxName) + number);

        label->setGeometry(row.labelLeft, 0, row.labelWidth, row.oneLine);
        label->setAutoFillBackground(true);
        label->setFont(rowFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(false);
        label->show();

        box->setGeometry(row.boxLeft, 0, row.boxWidth, row.boxHeight);
        // On the plain page colour, which the box fills in itself: a new picture repaints the
        // box alone, not the group box under it first.
        box->setAutoFillBackground(true);
        box->setTag(0);
        box->setClickHandler(onBoxClick);
        box->show();

        StatementLabels[static_cast<std::size_t>(k)] = label;
        StatementBoxes[static_cast<std::size_t>(k)] = box;
    }
    // A button is a window of its own and stays above the rows, which are drawn on the box.
    bbContinue->raise();
}

void TopicPage::ShowStatements(const std::array<std::string_view, exam::RowCount>& statements) {
    const forms::RowTemplate& row = forms::StatementRow();
    std::array<std::shared_ptr<const RowText>, exam::RowCount> texts;
    std::array<int, forms::RowCount> lineCounts{};
    for (std::size_t k = 0; k < statements.size(); ++k) {
        if (statements[k].empty())
            continue;
        texts[k] = rowTexts_->Of(statements[k]);
        lineCounts[k] = static_cast<int>(texts[k]->lines.size());
    }
    const auto places = forms::StackRows(lineCounts);
    for (std::size_t k = 0; k < statements.size(); ++k) {
        RowLabel* label = StatementLabels[k];
        CheckBoxImage* box = StatementBoxes[k];
        if (!places[k].shown) {
            label->hide();
            box->hide();
            continue;
        }
        box->setPicture(forms::qt::LoadTransparentBitmap(forms::UncheckedPicture));
        // Placed before it is shown: a row shown where it stood hidden would have that place
        // repainted as well.
        label->setStatement(forms::qt::Q(statements[k]), texts[k]);
        label->setGeometry(row.labelLeft, places[k].top, row.labelWidth, places[k].height);
        label->show();
        box->move(row.boxLeft, places[k].top);
        box->show();
        box->setTag(0);
    }
}

// While the instructions are read, the statements and the title of every topic are laid out
// ahead, one topic between two events, so that no step of a pass waits for them to be shaped.
void TopicPage::PrepareRowTexts() {
    if (rowTexts_ == nullptr || preparedTopics_ >= Resource::TopicCount)
        return;
    QTimer::singleShot(0, gbStatments, [this] {
        ++preparedTopics_;
        gbStatments->prepareCaption(forms::qt::Q(Resource::TopicTitle(preparedTopics_)));
        for (int k = 1; k <= exam::RowCount; ++k)
            if (const std::string_view s = Resource::Statement(preparedTopics_, k); !s.empty())
                (void)rowTexts_->Of(s);
        PrepareRowTexts();
    });
}

bool TopicPage::RowShown(int row) const {
    const RowLabel* label = StatementLabels[static_cast<std::size_t>(row - 1)];
    return label == nullptr || !label->isHidden();
}

bool TopicPage::BoxTicked(int row) const {
    const CheckBoxImage* box = StatementBoxes[static_cast<std::size_t>(row - 1)];
    return box != nullptr && box->tag() == 1;
}

} // namespace ui
