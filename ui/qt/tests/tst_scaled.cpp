// The main window and the about window on a high-density screen: run on an X server with a
// 3840 x 2160 screen, at the scale QT_SCALE_FACTOR asks for (none: 1). Every page an examined
// person meets is grabbed in device pixels and kept as a picture (SCALED_SCREENSHOT_DIR), and on
// each one: the window and every control keep the layout's places in 96-dpi pixels; no text of a
// shown control leaves the room its control draws it in; no two shown controls overlap unless the
// layout puts them so; and the pictures are drawn pixel for pixel, with no colour the bitmap
// does not have.
#include "Program.h"
#include "QtTestMain.h"

#include "about/About.h"
#include "assets/Pictures.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"
#include "forms/qt/Widgets.h"

#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The scale the run was started at.
qreal Scale() {
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

QRect ToQRect(const forms::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The controls of the layout and the statement rows the window adds to them.
bool IsOurs(const forms::Window& layout, const QWidget* w) {
    return forms::Find(layout, w->objectName().toStdString()) != nullptr ||
           w->objectName().startsWith(u"Statement"_s);
}

// The ink of a line of text as it is drawn at the run's scale, from the pen's start on the
// baseline, in 96-dpi pixels: the device pixels it covers by an eighth or more.
QRectF InkOf(const QFont& font, const QString& line) {
    static QHash<QString, QRectF> known;
    const QString key = font.key() + u'\n' + line;
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const QFontMetricsF fm(font);
    const qreal pad = 2 * std::ceil(fm.height()); // the pen on a whole device pixel
    const qreal s = Scale();
    QImage image(static_cast<int>(std::ceil((fm.horizontalAdvance(line) + 2 * pad) * s)),
                 static_cast<int>(std::ceil(3 * pad * s)), QImage::Format_RGB32);
    image.setDevicePixelRatio(s);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(pad, 2 * pad), line);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 224)
                ink |= QRect(x, y, 1, 1);
    const QRectF logical(ink.x() / s - pad, ink.y() / s - 2 * pad, ink.width() / s,
                         ink.height() / s);
    known.insert(key, logical);
    return logical;
}

// What a page is checked against: the window, its layout, the faults found on it.
class Page {
public:
    Page(QWidget& root, const forms::Window& layout, QSize size)
        : root_(root), layout_(layout), size_(size) {}

    QStringList Check(const QImage& grab) {
        CheckGeometry(grab);
        for (QWidget* w : root_.findChildren<QWidget*>()) {
            if (w->window() != &root_ || !w->isVisibleTo(&root_) || !IsOurs(layout_, w) ||
                !OnFrontPage(*w))
                continue;
            CheckText(*w);
            CheckSiblings(*w);
            if (auto* box = qobject_cast<forms::qt::CheckBoxImage*>(w))
                CheckCheckBox(grab, *box);
            else if (auto* button = qobject_cast<forms::qt::BitBtn*>(w))
                CheckGlyph(grab, *button);
            else if (auto* label = qobject_cast<QLabel*>(w); label && !label->pixmap().isNull())
                CheckIcon(*label);
        }
        return faults_;
    }

private:
    // A window of stacked pages (controls that fill it) shows the one raised last; the others
    // and what is on them are not seen.
    bool OnFrontPage(const QWidget& w) const {
        const QWidget* page = &w;
        while (page->parentWidget() != &root_)
            page = page->parentWidget();
        const auto isPage = [this](const QObject* o) {
            const auto* widget = qobject_cast<const QWidget*>(o);
            const forms::Control* c =
                widget ? forms::Find(layout_, widget->objectName().toStdString()) : nullptr;
            return c != nullptr && c->align == forms::Align::Client && !widget->isHidden();
        };
        if (!isPage(page))
            return true;
        const QObjectList& children = root_.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (isPage(*it))
                return *it == page;
        return false;
    }

    // The widget of that design name in this window (the about window's names recur in the
    // main window it belongs to).
    QWidget* Named(std::string_view name) const {
        for (QWidget* w : root_.findChildren<QWidget*>(Q(name)))
            if (w->window() == &root_)
                return w;
        return nullptr;
    }

    void Fault(const QWidget& w, const QString& what) {
        faults_ << u"%1: %2"_s.arg(w.objectName(), what);
    }

    // The window at its size in 96-dpi pixels and the grab at the scale's; each control at the
    // layout's place for its parent's size.
    void CheckGeometry(const QImage& grab) {
        if (root_.size() != size_)
            Fault(root_, u"the window is %1 x %2"_s.arg(root_.width()).arg(root_.height()));
        if (!qFuzzyCompare(root_.devicePixelRatioF(), Scale()))
            Fault(root_, u"drawn at a pixel ratio of %1"_s.arg(root_.devicePixelRatioF()));
        const QSize device(qRound(size_.width() * Scale()), qRound(size_.height() * Scale()));
        if (grab.size() != device)
            Fault(root_, u"grabbed at %1 x %2"_s.arg(grab.width()).arg(grab.height()));
        for (const forms::Control& c : layout_.controls) {
            const QWidget* w = Named(c.name);
            if (w == nullptr)
                continue; // not made yet
            const QWidget* parent = w->parentWidget();
            const QRect placed = ToQRect(forms::Placed(c, parent->width(), parent->height()));
            if (!forms::StandsAsPlaced(c, {placed.x(), placed.y(), placed.width(), placed.height()},
                                       {w->x(), w->y(), w->width(), w->height()}))
                Fault(*w, u"at (%1, %2) %3 x %4, the layout's (%5, %6) %7 x %8"_s.arg(w->x())
                              .arg(w->y())
                              .arg(w->width())
                              .arg(w->height())
                              .arg(placed.x())
                              .arg(placed.y())
                              .arg(placed.width())
                              .arg(placed.height()));
        }
    }

    // A line that must fit `room`: its ink, drawn from `left` on `baseline`, may cross the
    // room's edges by a device pixel at most (an antialiased fringe, the pen's place rounded).
    void Fits(const QWidget& w, const QFont& font, const QString& line, const QRectF& room,
              qreal left, qreal baseline) {
        if (line.trimmed().isEmpty())
            return;
        const QRectF ink = InkOf(font, line).translated(left, baseline);
        const qreal slack = 1 / Scale();
        if (ink.left() < room.left() - slack || ink.right() > room.right() + slack)
            Fault(w, u"\"%1\" is inked from %2 to %3 across, its room %4 to %5"_s.arg(line)
                         .arg(ink.left())
                         .arg(ink.right())
                         .arg(room.left())
                         .arg(room.right()));
        if (ink.top() < room.top() - slack || ink.bottom() > room.bottom() + slack)
            Fault(w, u"\"%1\" is inked from %2 to %3 down, its room %4 to %5"_s.arg(line)
                         .arg(ink.top())
                         .arg(ink.bottom())
                         .arg(room.top())
                         .arg(room.bottom()));
    }

    // One line placed in `room` as a single-line caption is: left or centred, top or middle.
    void FitsLine(const QWidget& w, const QFont& font, const QString& line, const QRectF& room,
                  Qt::Alignment alignment, const QRectF& clip) {
        const QFontMetricsF fm(font);
        const qreal advance = fm.horizontalAdvance(line);
        const qreal left =
            alignment & Qt::AlignHCenter ? room.left() + (room.width() - advance) / 2 : room.left();
        const qreal top = alignment & Qt::AlignVCenter
                              ? room.top() + (room.height() - fm.ascent() - fm.descent()) / 2
                              : room.top();
        Fits(w, font, line, clip, left, top + fm.ascent());
    }

    void CheckText(QWidget& w) {
        const QFont font = w.font();
        const QFontMetricsF fm(font);
        const QRectF whole(w.rect());
        if (w.objectName().startsWith(u"StatementLabel"_s)) {
            // A statement row: the lines of the rows' rule, each from the left edge, the first
            // on the font's ascent and each further one a line spacing (whole pixels) lower.
            const auto* row = static_cast<QLabel*>(&w);
            const QStringList lines = forms::qt::RowLines(font, row->text().toStdString());
            if (w.height() != forms::RowHeight(static_cast<int>(lines.size())))
                Fault(w, u"%1 px high for %2 lines"_s.arg(w.height()).arg(lines.size()));
            const QFontMetrics rowMetrics(font);
            for (qsizetype i = 0; i < lines.size(); ++i)
                Fits(w, font, lines[i], whole, 0,
                     rowMetrics.ascent() + static_cast<int>(i) * rowMetrics.lineSpacing());
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
            // As the line edit draws: its contents rectangle, less 2 px across and 1 px down.
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = edit->rect();
            option.lineWidth =
                edit->hasFrame()
                    ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                    : 0;
            option.midLineWidth = 0;
            option.state |= QStyle::State_Sunken;
            if (edit->isReadOnly())
                option.state |= QStyle::State_ReadOnly;
            const QRect contents = edit->style()
                                       ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                       .marginsRemoved(edit->textMargins());
            const QRectF line = QRectF(contents).adjusted(2, 1, -2, -1);
            const qreal top = line.top() + std::floor((line.height() - fm.height() + 1) / 2);
            const qreal advance = fm.horizontalAdvance(edit->displayText());
            const qreal left = edit->alignment() & Qt::AlignHCenter
                                   ? line.left() + (line.width() - advance) / 2
                                   : line.left();
            Fits(w, font, edit->displayText(), QRectF(contents), left, top + fm.ascent());
            return;
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(&w)) {
            // No wrapping and no horizontal scroll bar: every line fits across; down it scrolls.
            const qreal margin = memo->document()->documentMargin();
            const qreal room = memo->viewport()->width() - 2 * margin;
            for (const QString& line : memo->toPlainText().split(u'\n')) {
                const qreal advance =
                    QFontMetricsF(memo->document()->defaultFont()).horizontalAdvance(line);
                if (advance > room + 0.01)
                    Fault(w,
                          u"\"%1\" is %2 px wide, its room %3"_s.arg(line).arg(advance).arg(room));
            }
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(&w)) {
            // The caption at 8 px from the left, inside the frame.
            FitsLine(w, font, group->title(), QRectF(8, 0, w.width() - 10, fm.height()),
                     Qt::AlignLeft | Qt::AlignTop, whole.adjusted(0, 0, -2, 0));
            return;
        }
        if (auto* button = qobject_cast<forms::qt::BitBtn*>(&w)) {
            // The glyph and the caption centred together, inside the bevel.
            const int glyph = button->hasGlyph() ? GlyphOf(*button).width() : 0;
            const int gap = button->hasGlyph() && !button->text().isEmpty() ? button->spacing() : 0;
            const qreal caption = QFontMetrics(font).horizontalAdvance(button->text());
            const qreal left = std::floor((w.width() - (glyph + gap + caption) + 1) / 2);
            const QRectF inside = whole.adjusted(2, 2, -2, -2);
            if (left < inside.left())
                Fault(w, u"glyph and caption are %1 px wide, the button %2"_s
                             .arg(glyph + gap + caption)
                             .arg(w.width()));
            FitsLine(w, font, button->text(), QRectF(left + glyph + gap, 0, caption, w.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, inside);
            return;
        }
        if (auto* button = qobject_cast<QPushButton*>(&w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents =
                w.style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            FitsLine(w, font, button->text(), contents, Qt::AlignCenter, contents);
            return;
        }
        if (auto* bar = qobject_cast<forms::qt::StatusBar*>(&w)) {
            const QRectF room = whole.adjusted(2, 3, -2, -1);
            FitsLine(w, font, bar->text(), room, Qt::AlignCenter, whole);
            return;
        }
        if (auto* label = qobject_cast<QLabel*>(&w)) {
            if (!label->pixmap().isNull())
                return;
            // Drawn as drawText draws into the contents rectangle (the shadow's label: less the
            // shadow's pixel), clipped to it; each line in turn, wrapped where the label wraps.
            QRectF room(label->contentsRect());
            if (qobject_cast<forms::qt::ShadowLabel*>(label))
                room.adjust(0, 0, -1, -1);
            QStringList lines = label->text().split(u'\n');
            if (label->wordWrap()) {
                lines.clear();
                QTextLayout layout(label->text(), font);
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid();
                     line = layout.createLine()) {
                    line.setLineWidth(room.width());
                    lines << label->text().mid(line.textStart(), line.textLength()).trimmed();
                }
                layout.endLayout();
            }
            const qreal height = static_cast<qreal>(lines.size()) * fm.lineSpacing() - fm.leading();
            qreal top = room.top();
            if (label->alignment() & Qt::AlignVCenter)
                top += (room.height() - height) / 2;
            for (const QString& line : lines) {
                const qreal advance = fm.horizontalAdvance(line);
                const qreal left = label->alignment() & Qt::AlignHCenter
                                       ? room.left() + (room.width() - advance) / 2
                                       : room.left();
                Fits(w, font, line, room, left, top + fm.ascent());
                top += fm.lineSpacing();
            }
            return;
        }
        if (auto* panel = qobject_cast<forms::qt::Panel*>(&w)) {
            // A caption under controls is not seen; one that is must fit across.
            if (!panel->caption().isEmpty() && panel->findChildren<QWidget*>().isEmpty())
                FitsLine(w, font, panel->caption(), whole, Qt::AlignCenter, whole);
        }
    }

    // No two shown siblings overlap unless the layout places them so; nothing covers a group
    // box's caption.
    void CheckSiblings(QWidget& w) {
        QWidget* parent = w.parentWidget();
        if (auto* group = qobject_cast<QGroupBox*>(parent); group && !group->title().isEmpty()) {
            const QFontMetrics fm(group->font());
            const QRect caption(8, 0, fm.horizontalAdvance(group->title()), fm.height());
            if (w.geometry().intersects(caption))
                Fault(w, u"covers the caption of %1"_s.arg(group->objectName()));
        }
        for (QObject* other : parent->children()) {
            auto* o = qobject_cast<QWidget*>(other);
            if (o == nullptr || o <= &w || o->isWindow() || !o->isVisibleTo(&root_) ||
                !IsOurs(layout_, o) || !w.geometry().intersects(o->geometry()))
                continue;
            const forms::Control* a = forms::Find(layout_, w.objectName().toStdString());
            const forms::Control* b = forms::Find(layout_, o->objectName().toStdString());
            const auto placed = [parent](const forms::Control* c) {
                return ToQRect(forms::Placed(*c, parent->width(), parent->height()));
            };
            if (a == nullptr || b == nullptr || !placed(a).intersects(placed(b)))
                Fault(w, u"overlaps %1"_s.arg(o->objectName()));
        }
    }

    // The device pixels wholly inside a control, each with the point it shows in the control's
    // own 96-dpi coordinates.
    template <class F> void EachPixel(const QImage& grab, const QWidget& w, QRect area, F&& f) {
        const qreal s = Scale();
        const QPointF origin = QPointF(w.mapTo(&root_, area.topLeft()));
        const int x0 = static_cast<int>(std::ceil(origin.x() * s));
        const int y0 = static_cast<int>(std::ceil(origin.y() * s));
        const int x1 = static_cast<int>(std::floor((origin.x() + area.width()) * s));
        const int y1 = static_cast<int>(std::floor((origin.y() + area.height()) * s));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                f(QPointF((x + 0.5) / s - origin.x(), (y + 0.5) / s - origin.y()),
                  grab.pixel(x, y));
    }

    // Every device pixel of a picture has the colour of the bitmap's pixel it falls on, or of
    // one next to it (where the edge between two falls is the scaler's rounding): a picture that
    // was smoothed has colours the bitmap does not. Transparent pixels show `background`.
    void CheckPicture(const QImage& grab, const QWidget& w, const QRect& area,
                      const QImage& picture, const QColor& background) {
        int wrong = 0;
        QString first;
        EachPixel(grab, w, area, [&](QPointF at, QRgb shown) {
            const int sx = static_cast<int>(at.x() * picture.width() / area.width());
            const int sy = static_cast<int>(at.y() * picture.height() / area.height());
            bool transparent = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint p(sx + dx, sy + dy);
                    if (!picture.rect().contains(p))
                        continue;
                    const QRgb source = picture.pixel(p);
                    if (qAlpha(source) == 0) {
                        transparent = true;
                        if (background.isValid() && shown == background.rgb())
                            return;
                    } else if ((source | 0xff000000U) == (shown | 0xff000000U)) {
                        return;
                    }
                }
            if (transparent && !background.isValid())
                return; // over a background of the style's own drawing
            if (wrong++ == 0)
                first = u"(%1, %2) is #%3"_s.arg(at.x()).arg(at.y()).arg(shown & 0xffffffU, 6, 16,
                                                                         QLatin1Char('0'));
        });
        if (wrong > 0)
            Fault(w,
                  u"%1 device pixels of its picture have colours it has not; %2"_s.arg(wrong).arg(
                      first));
    }

    void CheckCheckBox(const QImage& grab, const forms::qt::CheckBoxImage& box) {
        const QImage picture = box.picture().toImage().convertToFormat(QImage::Format_ARGB32);
        CheckPicture(grab, box, box.rect(), picture,
                     box.parentWidget()->palette().color(QPalette::Window));
    }

    static QImage GlyphOf(const forms::qt::BitBtn& button) {
        const forms::Control* c = forms::Find(forms::MainForm(), button.objectName().toStdString());
        const QImage strip = forms::qt::LoadTransparentBitmap(c->picture)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        return strip.copy(0, 0, strip.width() / 2, strip.height());
    }

    void CheckGlyph(const QImage& grab, const forms::qt::BitBtn& button) {
        if (!button.hasGlyph())
            return;
        const QImage glyph = GlyphOf(button);
        const int caption = QFontMetrics(button.font()).horizontalAdvance(button.text());
        const int left = (button.width() - (glyph.width() + button.spacing() + caption) + 1) / 2;
        const int top = (button.height() - glyph.height() + 1) / 2;
        CheckPicture(grab, button, QRect(QPoint(left, top), glyph.size()), glyph, QColor());
    }

    // The program's icon: the picture made for the screen's pixel size, shown one to one.
    void CheckIcon(const QLabel& label) {
        const QPixmap shown = label.pixmap();
        const QSize device =
            QSize(qRound(label.width() * Scale()), qRound(label.height() * Scale()));
        const QImage own(assets::IconPngPath(device.width()));
        if (shown.size() != device || !qFuzzyCompare(shown.devicePixelRatio(), Scale()))
            Fault(label, u"its picture is %1 x %2 at a ratio of %3"_s.arg(shown.width())
                             .arg(shown.height())
                             .arg(shown.devicePixelRatio()));
        else if (own.isNull())
            Fault(label, u"no picture of %1 px to show"_s.arg(device.width()));
        else if (shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) !=
                 own.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            Fault(label, u"shows a picture scaled from another size"_s);
    }

    QWidget& root_;
    const forms::Window& layout_;
    QSize size_;
    QStringList faults_;
};

} // namespace

class ScaledTest : public QObject {
    Q_OBJECT

    static QString Folder() { return qEnvironmentVariable("SCALED_SCREENSHOT_DIR"); }

    // The window grabbed in device pixels, kept, and checked.
    static void Look(QWidget& window, const forms::Window& layout, QSize size,
                     const QString& name) {
        QApplication::processEvents();
        const QPixmap grab = window.grab();
        QVERIFY(!grab.isNull());
        const QImage image = grab.toImage().convertToFormat(QImage::Format_RGB32);
        if (!Folder().isEmpty()) {
            QVERIFY(QDir().mkpath(Folder()));
            QVERIFY(image.save(Folder() + u"/%1.png"_s.arg(name)));
        }
        const QStringList faults = Page(window, layout, size).Check(image);
        QVERIFY2(faults.isEmpty(), qPrintable(name + u":\n  "_s + faults.join(u"\n  "_s)));
    }

    static void Look(Program& p, const QString& name) {
        Look(p.form, forms::MainForm(), QSize(1024, 768), name);
    }

    static void Answer(Program& p) {
        p.Tick(1);
        Program::Key(Qt::Key_Return);
    }

private slots:
    // The screen the run is on: 3840 x 2160 device pixels, at the scale asked for.
    void screen() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->devicePixelRatio(), Scale());
        const QSize device = screen->geometry().size() * screen->devicePixelRatio();
        QCOMPARE(device, QSize(3840, 2160));
    }

    // An examination from the start to its end, each page looked at.
    void pages() {
        Program p(std::make_unique<PairCredentials>("operator", "secret"));
        about::TAboutBox box([&p] { p.form.examination().AboutOk(); }, &p.form);
        p.form.systemMenu().setAboutBox(&box);
        Look(p, u"00-start"_s);

        p.form.systemMenu().FormSysCommand(forms::AboutCommandId);
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        Look(box, forms::AboutForm(), QSize(298, 225), u"01-about"_s);
        QTest::mouseClick(box.findChild<QPushButton*>(u"OKButton"_s), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        p.Find<QLineEdit>("EditUser")->setText(u"operator"_s);
        p.Find<QLineEdit>("EditPassword")->setText(u"secret"_s);
        Look(p, u"02-sign-in"_s);

        Program::Key(Qt::Key_Return);
        QCOMPARE(p.stage(), exam::Stage::SubjectDetails);
        p.Find<QLineEdit>("EditUser")->setText(u"A-17"_s);
        p.Find<QLineEdit>("EditPassword")->setText(u"Петров-Водкин К.С."_s);
        Look(p, u"03-subject-details"_s);

        Program::Key(Qt::Key_Return);
        QCOMPARE(p.stage(), exam::Stage::Instruction);
        Look(p, u"04-instruction-1"_s);

        Program::Key(Qt::Key_F1);
        p.Tick(2);
        Look(p, u"05-topic-1"_s);
        for (int topic = 1; topic < 22; ++topic)
            Answer(p);
        // The sixth statement of topic 22 takes three lines.
        QCOMPARE(p.Row(6)->height(), forms::RowHeight(3));
        p.Tick(6);
        Look(p, u"06-topic-22"_s);
        for (int topic = 22; topic <= 25; ++topic)
            Answer(p);
        Look(p, u"07-instruction-2"_s);

        Program::Key(Qt::Key_F1);
        Look(p, u"08-pass-2-topic-1"_s);
        for (int topic = 1; topic <= 25; ++topic)
            Answer(p);
        QCOMPARE(p.stage(), exam::Stage::Finished);
        Look(p, u"09-thank-you"_s);
    }

    // Maximised, as the program shows it, over the whole screen: the pages follow the window,
    // everything else keeps its place.
    void maximised() {
        Program p;
        p.form.showMaximized();
        QVERIFY2(
            QTest::qWaitFor([&] { return p.form.width() > 1024 && p.form.height() > 768; }, 5000),
            qPrintable(u"%1 x %2"_s.arg(p.form.width()).arg(p.form.height())));
        p.ToInstructions();
        Program::Key(Qt::Key_F1);
        const QSize size = p.form.size();
        Look(p.form, forms::MainForm(), size, u"10-maximised-topic-1"_s);
    }
};

VIDERUR_QT_TEST_MAIN(ScaledTest)
#include "tst_scaled.moc"
