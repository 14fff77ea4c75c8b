// Pictures of each screen of an examination at 1024 x 768, saved into the build tree for a
// person to look at: the sign-in, the subject details, both instruction pages, topics 1 and 5,
// a refused topic and the thank-you page. The checks here are only that each picture is whole.
#include "ExpectedTexts.h"
#include "Program.h"
#include "QtTestMain.h"

#include <QDir>

class ScreenshotTest : public QObject {
    Q_OBJECT

    static void Save(Program& p, const QString& name) {
        QApplication::processEvents();
        const QImage image = p.form.grab().toImage();
        QCOMPARE(image.size(), QSize(1024, 768));
        QVERIFY(QDir().mkpath(QStringLiteral(UI_SCREENSHOT_DIR)));
        QVERIFY(image.save(QStringLiteral(UI_SCREENSHOT_DIR "/%1.png").arg(name)));
    }

private slots:
    void screens() {
        // A configured sign-in, so that the sign-in screen shows its own captions.
        Program p(std::make_unique<PairCredentials>("operator", "secret"));
        QCOMPARE(p.form.size(), QSize(1024, 768));
        Save(p, QStringLiteral("00-start"));
        p.form.examination().AboutOk();
        p.Find<QLineEdit>("EditUser")->setText(QStringLiteral("operator"));
        p.Find<QLineEdit>("EditPassword")->setText(QStringLiteral("secret"));
        Save(p, QStringLiteral("01-sign-in"));
        Program::Key(Qt::Key_Return);
        p.Find<QLineEdit>("EditUser")->setText(QStringLiteral("A-17"));
        p.Find<QLineEdit>("EditPassword")->setText(QStringLiteral("Петров П.П."));
        Save(p, QStringLiteral("02-subject-details"));
        Program::Key(Qt::Key_Return);
        Save(p, QStringLiteral("03-instruction-1"));
        Program::Key(Qt::Key_F1);
        p.Tick(2);
        Save(p, QStringLiteral("04-topic-1"));
        for (int step = 1; step <= 4; ++step) {
            p.Tick(1);
            Program::Key(Qt::Key_Return);
        }
        Save(p, QStringLiteral("05-topic-5"));
        for (int row = 1; row <= 4; ++row)
            p.Tick(row);
        Program::Key(Qt::Key_Return);
        QCOMPARE(p.Status(), Q(expected::RefusalTooMany));
        Save(p, QStringLiteral("06-refused-topic"));
        p.Tick(4);
        p.Tick(3);
        Program::Key(Qt::Key_Return);
        for (int step = 6; step <= 25; ++step) {
            if (step == 22) // its sixth statement takes three lines
                Save(p, QStringLiteral("06b-topic-22"));
            p.Tick(1);
            Program::Key(Qt::Key_Return);
        }
        Save(p, QStringLiteral("07-instruction-2"));
        Program::Key(Qt::Key_F1);
        Save(p, QStringLiteral("08-pass-2-topic-1"));
        for (int step = 26; step <= 50; ++step) {
            p.Tick(1);
            Program::Key(Qt::Key_Return);
        }
        QCOMPARE(p.stage(), exam::Stage::Finished);
        Save(p, QStringLiteral("09-thank-you"));
    }
};

VIDERUR_QT_TEST_MAIN(ScreenshotTest)
#include "tst_screenshots.moc"
