// The topic page: ShowTopic for each of the 25 topics with the real statements and fonts, the
// one-line / two-line rule at its threshold, rows that need more than two lines, the rows a
// shorter topic leaves hidden, and what a click on a picture or on a text does.
#include "ExpectedTexts.h"
#include "Program.h"
#include "QtTestMain.h"

#include "assets/Pictures.h"
#include "forms/qt/Build.h"
#include "ui/Rules.h"

#include <QGroupBox>
#include <QMenu>
#include <QPainter>

namespace {

// The picture a box shows for a state: the bitmap with its background left out.
QImage Shown(const char* name) {
    QImage image = QImage(assets::BitmapPath(name)).convertToFormat(QImage::Format_ARGB32);
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == background)
                image.setPixel(x, y, 0);
    return image;
}

QImage Picture(const QWidget* box) {
    return box->property("picture").value<QPixmap>().toImage().convertToFormat(
        QImage::Format_ARGB32);
}

// A text exactly `width` pixels wide in a proportional font: wide and narrow letters mixed.
QString OfWidth(const QFontMetrics& fm, int width) {
    for (int wide = 0; wide < 80; ++wide)
        for (int narrow = 0; narrow < 240; ++narrow) {
            const QString s = QString(wide, QLatin1Char('m')) + QString(narrow, QLatin1Char('i'));
            const int w = fm.horizontalAdvance(s);
            if (w == width)
                return s;
            if (w > width)
                break;
        }
    return {};
}

// Words of five letters and a space, as many characters as asked for.
QString Words(int characters) {
    QString s;
    while (s.size() < characters)
        s += (s.size() % 6 == 5) ? QLatin1Char(' ') : QLatin1Char('x');
    return s;
}

} // namespace

class TopicPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { program = std::make_unique<Program>(); }
    void cleanupTestCase() { program.reset(); }

    void showTopic_data() {
        QTest::addColumn<int>("topic");
        for (int topic = 1; topic <= Resource::TopicCount; ++topic)
            QTest::addRow("topic %d", topic) << topic;
    }

    void showTopic() {
        QFETCH(int, topic);
        // Ticks left on every row, shown or not: ShowTopic clears those it shows, only those.
        for (int row = 1; row <= exam::RowCount; ++row)
            program->Box(row)->setProperty("Tag", 1);

        program->form.ShowTopic(topic);

        const int n = Resource::FilledSlots(topic);
        QVERIFY2(n >= 11 && n <= 20, "the questionnaire's statements are not in");
        const QFontMetrics fm(forms::qt::RowFont());
        const QImage empty = Shown("UNCHECKBOX");
        int top = 20;
        for (int row = 1; row <= n; ++row) {
            const QLabel* label = program->Row(row);
            const QWidget* box = program->Box(row);
            const QString text = Q(Resource::Statement(topic, row));
            QVERIFY(!label->isHidden());
            QVERIFY(program->form.RowShown(row));
            QCOMPARE(label->text(), text);
            // Broken at spaces into lines of at most 973 pixels, nothing lost.
            const QStringList lines =
                forms::qt::RowLines(forms::qt::RowFont(), Resource::Statement(topic, row));
            QCOMPARE(lines.join(QLatin1Char(' ')).simplified(), text.simplified());
            for (const QString& line : lines)
                QVERIFY2(fm.horizontalAdvance(line) <= 973, qPrintable(line));
            const bool oneLine = fm.horizontalAdvance(text) <= 973;
            QCOMPARE(lines.size() == 1, oneLine);
            QCOMPARE(label->wordWrap(), !oneLine);
            QCOMPARE(label->geometry().topLeft(), QPoint(36, top));
            QCOMPARE(label->width(), 973);
            QCOMPARE(label->height(), oneLine ? 22 : 22 + 23 * static_cast<int>(lines.size() - 1));
            QCOMPARE(box->geometry(), QRect(6, top, 26, 22));
            QVERIFY(!box->isHidden());
            QCOMPARE(box->property("Tag").toInt(), 0);
            QVERIFY(!program->form.BoxTicked(row));
            QCOMPARE(Picture(box), empty);
            // The row draws exactly its lines as plain text would, on the page colour.
            QImage drawn(label->size(), QImage::Format_RGB32);
            drawn.fill(label->palette().color(QPalette::Window));
            {
                QPainter p(&drawn);
                p.setFont(label->font());
                p.setPen(label->palette().color(QPalette::WindowText));
                const QFontMetrics lm(label->font());
                for (int line = 0; line < lines.size(); ++line)
                    p.drawText(0, lm.ascent() + line * lm.lineSpacing(), lines[line]);
            }
            QVERIFY2(const_cast<QLabel*>(label)->grab().toImage().convertToFormat(
                         QImage::Format_RGB32) == drawn,
                     qPrintable(text));
            top = label->y() + label->height() + 3;
        }
        const QLabel* last = program->Row(n);
        QVERIFY2(last->y() + last->height() <= 656,
                 qPrintable(QStringLiteral("last row ends at %1").arg(last->y() + last->height())));
        for (int row = n + 1; row <= exam::RowCount; ++row) {
            QVERIFY(program->Row(row)->isHidden());
            QVERIFY(program->Box(row)->isHidden());
            QVERIFY(!program->form.RowShown(row));
            QCOMPARE(program->Box(row)->property("Tag").toInt(), 1);
        }
        QCOMPARE(program->Find<QGroupBox>("gbStatments")->title(), Q(Resource::TopicTitle(topic)));
    }

    // Rows a shorter topic hides keep everything, their ticks included, until shown again.
    void hiddenRowsKeepTheirState() {
        QCOMPARE(Resource::FilledSlots(5), 20);
        QCOMPARE(Resource::FilledSlots(16), 11);
        program->form.ShowTopic(5);
        program->Tick(19);
        program->Tick(20);
        const QRect place19 = program->Row(19)->geometry();
        program->form.ShowTopic(16);
        QVERIFY(!program->form.RowShown(19));
        QVERIFY(program->form.BoxTicked(19));
        QVERIFY(program->form.BoxTicked(20));
        QCOMPARE(Picture(program->Box(19)), Shown("CHECKBOX"));
        QCOMPARE(program->Row(19)->text(), Q(Resource::Statement(5, 19)));
        QCOMPARE(program->Row(19)->geometry(), place19);
        program->form.ShowTopic(5);
        QVERIFY(!program->form.BoxTicked(19));
        QCOMPARE(Picture(program->Box(19)), Shown("UNCHECKBOX"));
    }

    void wrapThreshold_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<int>("height");
        QTest::newRow("972 px") << 972 << false << 22;
        QTest::newRow("973 px, the label's width") << 973 << false << 22;
        QTest::newRow("974 px") << 974 << true << 45;
        QTest::newRow("1200 px") << 1200 << true << 45;
    }

    // Measured as given: whatever font measures the text, 973 pixels is the last one-line width.
    void wrapThreshold() {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        QFETCH(int, height);
        const QFont font = forms::qt::ToQFont({"Arial", 21});
        const QFontMetrics fm(font);
        const QString text = OfWidth(fm, width);
        QVERIFY2(!text.isEmpty(), "no text of that width in the test font");
        QCOMPARE(fm.horizontalAdvance(text), width);
        const auto lines = forms::qt::RowLines(font, text.toStdString());
        QCOMPARE(lines.size() > 1, wraps);
        QCOMPARE(lines.size() == 1 ? 22 : 45, height);
    }

    // In the row font, whose letters all advance 13 whole pixels as the Windows renderer draws
    // them, 74 characters fit and 75 do not.
    void rowFontThreshold() {
        const QFontMetrics fm(forms::qt::RowFont());
        QCOMPARE(fm.horizontalAdvance(Words(74)), 74 * 13);
        QVERIFY(fm.horizontalAdvance(Words(75)) > 973);
        const std::string fits = Words(74).toStdString();
        const std::string wraps = Words(75).toStdString();
        std::array<std::string_view, exam::RowCount> rows{};
        rows[0] = fits;
        rows[1] = wraps;
        program->form.ShowStatements(rows);
        QCOMPARE(program->Row(1)->geometry(), QRect(36, 20, 973, 22));
        QVERIFY(!program->Row(1)->wordWrap());
        QCOMPARE(program->Row(2)->geometry(), QRect(36, 45, 973, 45));
        QVERIFY(program->Row(2)->wordWrap());
        QVERIFY(program->Row(3)->isHidden());
    }

    // A statement longer than two lines gets the lines it needs; the rows below follow.
    void longStatementsAreNotCutOff() {
        const std::string three = Words(200).toStdString();
        const std::string four = Words(260).toStdString();
        std::array<std::string_view, exam::RowCount> rows{};
        rows[0] = "1. short";
        rows[1] = three;
        rows[2] = four;
        rows[3] = "0. short";
        program->form.ShowStatements(rows);
        QCOMPARE(program->Row(1)->geometry(), QRect(36, 20, 973, 22));
        QCOMPARE(program->Row(2)->geometry(), QRect(36, 45, 973, 22 + 2 * 23));
        QCOMPARE(program->Row(3)->geometry(), QRect(36, 116, 973, 22 + 3 * 23));
        QCOMPARE(program->Row(4)->geometry(), QRect(36, 210, 973, 22));
        QCOMPARE(program->Box(3)->geometry(), QRect(6, 116, 26, 22));
        for (int row : {2, 3}) {
            QLabel* label = program->Row(row);
            QVERIFY(label->wordWrap());
            // Every line, the last one included, stands in the row down to its baseline.
            const QFontMetrics fm(label->font());
            const auto lines = forms::qt::RowLines(label->font(), row == 2 ? three : four);
            QCOMPARE(lines.size(), row == 2 ? 3 : 4);
            QVERIFY((lines.size() - 1) * fm.lineSpacing() + fm.ascent() <= label->height());
        }
    }

    void clickingABox() {
        program->form.ShowTopic(1);
        program->form.SetShortInstruction("x");
        program->Tick(1);
        QCOMPARE(program->Tag(1), 1);
        QCOMPARE(Picture(program->Box(1)), Shown("CHECKBOX"));
        QCOMPARE(program->Status(), Q(expected::HintAfterClick));
        program->form.SetShortInstruction("x");
        program->Tick(1);
        QCOMPARE(program->Tag(1), 0);
        QCOMPARE(Picture(program->Box(1)), Shown("UNCHECKBOX"));
        QCOMPARE(program->Status(), Q(expected::HintAfterClick));
        // Nothing counts here: four and more can be ticked.
        for (int row = 1; row <= 5; ++row)
            program->Tick(row);
        for (int row = 1; row <= 5; ++row)
            QVERIFY(program->form.BoxTicked(row));
        // The right button and a press dragged off the box do not tick.
        QTest::mouseClick(program->Box(6), Qt::RightButton);
        QCOMPARE(program->Tag(6), 0);
        if (QMenu* menu = program->form.systemMenu().openWindowMenu())
            menu->close();
        QTest::mousePress(program->Box(7), Qt::LeftButton);
        QTest::mouseRelease(program->Box(7), Qt::LeftButton, {}, QPoint(40, 11));
        QCOMPARE(program->Tag(7), 0);
    }

    void clickingATextDoesNothing() {
        program->form.ShowTopic(1);
        program->form.SetShortInstruction("x");
        QTest::mouseClick(program->Row(1), Qt::LeftButton);
        QCOMPARE(program->Tag(1), 0);
        QCOMPARE(program->Status(), QStringLiteral("x"));
        const int before = program->Find("Image1")->property("Tag").toInt();
        QTest::mouseClick(program->Find("Label1"), Qt::LeftButton);
        QCOMPARE(program->Find("Image1")->property("Tag").toInt(), before);
        QCOMPARE(program->Status(), QStringLiteral("x"));
    }

    void sampleBoxes() {
        QWidget* image2 = program->Find("Image2");
        QCOMPARE(image2->property("Tag").toInt(), 0);
        QTest::mouseClick(image2, Qt::LeftButton);
        QCOMPARE(image2->property("Tag").toInt(), 1);
        QCOMPARE(Picture(image2), Shown("CHECKBOX"));
        QCOMPARE(program->Status(), Q(expected::HintAfterClick));
        QTest::mouseClick(image2, Qt::LeftButton);
        QCOMPARE(image2->property("Tag").toInt(), 0);
    }

    void virtualKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("virtualKey");
        QTest::newRow("Return") << int(Qt::Key_Return) << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 27;
        QTest::newRow("F1") << int(Qt::Key_F1) << 112;
        QTest::newRow("F2") << int(Qt::Key_F2) << 113;
        QTest::newRow("Space") << int(Qt::Key_Space) << 32;
        QTest::newRow("A") << int(Qt::Key_A) << 65;
        QTest::newRow("7") << int(Qt::Key_7) << 55;
        QTest::newRow("Cyrillic letter") << 0x0410 << 0;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << 16;
    }

    void virtualKeys() {
        QFETCH(int, key);
        QFETCH(int, virtualKey);
        QCOMPARE(ui::VirtualKey(key), virtualKey);
    }

private:
    std::unique_ptr<Program> program;
};

VIDERUR_QT_TEST_MAIN(TopicPageTest)
#include "tst_topicpage.moc"
