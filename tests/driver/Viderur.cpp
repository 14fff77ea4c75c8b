#include "Viderur.h"

#include "content/Resource.h"
#include "forms/StatementRows.h"
#include "forms/qt/Build.h"

#include <algorithm>
#include <array>

#include <cstdio>
#include <filesystem>

namespace xdrive {

bool Report::Check(bool ok, const std::string& what) {
    ++checks_;
    if (!ok)
        ++failures_;
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    return ok;
}

void Report::Note(const std::string& what) {
    std::printf("     %s\n", what.c_str());
    std::fflush(stdout);
}

std::vector<RowBox> TopicRows(int topic) {
    // Broken and stacked as the program does it, in the font it draws the rows with.
    const QFont rowFont = forms::qt::RowFont();
    std::array<int, forms::RowCount> lines{};
    for (int slot = 1; slot <= Resource::FilledSlots(topic); ++slot)
        lines[static_cast<std::size_t>(slot - 1)] =
            static_cast<int>(forms::qt::RowLines(rowFont, Resource::Statement(topic, slot)).size());
    std::vector<RowBox> rows;
    for (const forms::RowPlace& place : forms::StackRows(lines))
        if (place.shown)
            rows.push_back({place.top, place.height});
    return rows;
}

Viderur::Viderur(Desktop& d, Report& r, Options options, Front* front)
    : desk(d), report(r), options_(std::move(options)),
      ownFront_(front == nullptr ? std::make_unique<X11Front>(d, options_.caption) : nullptr),
      front_(front == nullptr ? *ownFront_ : *front) {
    std::filesystem::create_directories(options_.outDir);
}

Viderur::~Viderur() = default;

int Viderur::pid() const {
    return process_ ? process_->pid() : -1;
}

bool Viderur::Start() {
    const QPoint centre(desk.width() / 2, desk.height() / 2);
    const Rgb before = desk.Pixel(centre.x(), centre.y());
    const auto t0 = Clock::now();
    found_ = false;
    process_ = front_.Launch(options_, options_.outDir + "/program-stdout.txt", StderrPath());
    const bool mapped = WaitFor(
        [&] {
            found_ = front_.MainWindow(process_->pid()).has_value();
            return found_ || !process_->Running();
        },
        options_.timeoutMs * 2, 1);
    msToWindow = MsSince(t0);
    if (!mapped || !found_)
        return false;
    const bool painted = WaitFor(
        [&] {
            const auto g = front_.MainWindow(process_->pid());
            if (!g)
                return false;
            const QPoint c = g->center();
            return desk.Pixel(c.x(), c.y()) != before;
        },
        options_.timeoutMs * 2, 1);
    msToPainted = MsSince(t0);
    return painted;
}

QRect Viderur::Client() {
    if (found_)
        if (const auto g = front_.MainWindow(pid()))
            return *g;
    return {};
}

QPoint Viderur::At(int x, int y) {
    const QRect c = Client();
    return {c.x() + x, c.y() + y};
}

QRect Viderur::Area(int x, int y, int w, int h) {
    return QRect(At(x, y), QSize(w, h));
}

QImage Viderur::GrabClient() {
    return desk.Grab(Client());
}

std::string Viderur::Shot(const std::string& name) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d-", ++shots_);
    const std::string path = options_.outDir + "/" + prefix + name + ".png";
    desk.Grab().save(QString::fromStdString(path));
    return path;
}

std::optional<QRect> Viderur::Menu() {
    return front_.Menu(pid());
}

bool Viderur::MenuOpen() {
    return Menu().has_value();
}

std::optional<QRect> Viderur::OpenMenuByClick(QPoint client, int timeoutMs) {
    const QPoint p = At(client.x(), client.y());
    desk.Click(p.x(), p.y(), 3);
    return WaitForMenu(timeoutMs);
}

std::optional<QRect> Viderur::OpenMenuByClickOnScreen(QPoint onScreen, int button, int timeoutMs) {
    desk.Click(onScreen.x(), onScreen.y(), button);
    return WaitForMenu(timeoutMs);
}

std::optional<QRect> Viderur::OpenMenuByKey(int timeoutMs) {
    desk.Chord("Alt_L", "space");
    return WaitForMenu(timeoutMs);
}

std::optional<QRect> Viderur::WaitForMenu(int timeoutMs) {
    std::optional<QRect> menu;
    WaitFor(
        [&] {
            menu = Menu();
            return menu.has_value();
        },
        timeoutMs > 0 ? timeoutMs : options_.timeoutMs);
    if (menu)
        SleepMs(30); // let the menu paint before anyone looks at it
    return menu;
}

bool Viderur::ChooseFromBottom(int ups, const std::string& shotName) {
    const auto geometry = Menu();
    if (!geometry)
        return false;
    const QRect m = *geometry;
    for (int i = 0; i < ups; ++i) {
        desk.Tap("Up");
        SleepMs(15);
    }
    // The highlighted entry: the longest run of rows of the menu in which most pixels differ
    // strongly from the menu's own background (taken at its left edge, inside the frame); the
    // one-pixel separator lines never make such a run.
    int first = -1, last = -1;
    WaitFor(
        [&] {
            const QImage img = desk.Grab(m);
            const QRgb bg = img.pixel(3, img.height() / 2);
            first = last = -1;
            int runStart = -1;
            for (int y = 0; y <= img.height(); ++y) {
                int differ = 0;
                for (int x = 0; y < img.height() && x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    if (std::abs(qRed(p) - qRed(bg)) + std::abs(qGreen(p) - qGreen(bg)) +
                            std::abs(qBlue(p) - qBlue(bg)) >
                        90)
                        ++differ;
                }
                const bool band = differ * 2 > img.width();
                if (band && runStart < 0)
                    runStart = y;
                if (!band && runStart >= 0) {
                    if (first < 0 || y - 1 - runStart > last - first) {
                        first = runStart;
                        last = y - 1;
                    }
                    runStart = -1;
                }
            }
            return first >= 0 && last - first >= 8;
        },
        1000, 10);
    std::fprintf(stderr, "     menu at %d,%d %dx%d, entry rows %d..%d\n", m.x(), m.y(), m.width(),
                 m.height(), first, last);
    if (!shotName.empty())
        Shot(shotName);
    if (first < 0 || last - first < 8)
        return false;
    desk.Click(m.x() + m.width() / 2, m.y() + (first + last) / 2);
    return WaitFor([&] { return !MenuOpen(); }, options_.timeoutMs);
}

void Viderur::CloseMenu() {
    if (!MenuOpen())
        return;
    // A click beside the menu, on the bottom edge of the page where no control reacts. (Esc
    // would do too, but its release then reaches the window, where at the sign-in it means
    // Exit.)
    const QRect c = Client();
    desk.Click(c.x() + 4, c.bottom() - 3);
    WaitFor([&] { return !MenuOpen(); }, 1000);
}

std::optional<QRect> Viderur::AboutBox() {
    return front_.AboutBox(pid());
}

bool Viderur::ClickAboutOk() {
    // The window manager places the box after it is mapped: the click goes where it has come to
    // rest, which on a busy machine can be a moment later.
    auto g = AboutBox();
    WaitFor(
        [&] {
            SleepMs(40);
            const auto now = AboutBox();
            const bool still = now && g && *now == *g;
            g = now;
            return still;
        },
        options_.timeoutMs);
    if (!g)
        return false;
    desk.Click(g->x() + 111 + 37, g->y() + 196 + 12);
    if (!WaitFor([&] { return !AboutBox().has_value(); }, options_.timeoutMs))
        return false;
    // The window manager gives the main window the keyboard back a moment after the box has
    // gone; keys typed before that reach a window that is not active, where Tab moves nothing.
    WaitFor([&] { return desk.FocusPid() == pid(); }, 2000);
    return true;
}

int Viderur::WhiteIn(const QRect& area) {
    return CountPixels(desk.Grab(area), QRect(0, 0, area.width(), area.height()), IsWhite);
}

bool Viderur::CaretIn(const QRect& field) {
    const QImage img = desk.Grab(field.adjusted(3, 3, -3, -3));
    int dark = 0, left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) < 240) {
                ++dark;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return dark >= 8 && right - left <= 1;
}

bool Viderur::ClickField(const QRect& field) {
    desk.Click(field.center().x(), field.center().y());
    // The field may have had the focus before the click: its caret then says nothing of
    // whether the click has come. Until it has, a late click would take the focus back from
    // wherever the keys sent meanwhile (a Tab) have moved it.
    const bool handedOn = desk.WaitPointerFree(3000);
    return WaitFor([&] { return CaretIn(field); }, 3000) && handedOn;
}

std::string Viderur::SunkenEdgeFault(const QRect& field) {
    const int x = field.center().x();
    const QImage column = desk.Grab(QRect(x, field.top() - 3, 1, field.height() + 6));
    const auto grey = [&](int y) { return qRed(column.pixel(0, y)); };
    const int last = column.height() - 1;
    const int background = grey(0);
    const auto list = [&](int from, int to) {
        std::string s;
        for (int y = from; y <= to; ++y) {
            if (!s.empty())
                s += ' ';
            s += std::to_string(grey(y));
        }
        return s;
    };
    // From outside in: rows of the background, then the edge.
    int top = 0;
    while (top < last && grey(top) == background)
        ++top;
    if (top + 2 > last)
        return "no edge: the background all down the column";
    const int outer = grey(top), inner = grey(top + 1), inside = grey(top + 2);
    if (!(outer < background - 40 && inner < outer - 20 && inside >= 250))
        return "top edge " + list(0, top + 2) +
               " (wanted the background, a shadow, a darker row, the white inside)";
    int bottom = last;
    while (bottom > 0 && grey(bottom) == background)
        --bottom;
    if (!(bottom >= 2 && grey(bottom) >= 250 && grey(bottom - 1) < 250 && grey(bottom - 2) >= 250))
        return "bottom edge " + list(std::max(bottom - 2, 0), last) +
               " (wanted the white inside, a light row, the white highlight, the background)";
    return {};
}

int Viderur::GreenIn(const QRect& area) {
    return CountPixels(desk.Grab(area), QRect(0, 0, area.width(), area.height()), IsGreen);
}

QRect Viderur::StatusLine() {
    const QRect c = Client();
    return QRect(c.x(), c.bottom() - 21, c.width(), 22);
}

bool Viderur::ClickBox(const RowBox& row, bool expectTicked) {
    const QRect b = Box(row);
    desk.Click(b.center().x(), b.center().y());
    return WaitFor([&] { return (GreenIn(b) >= 8) == expectTicked; }, options_.timeoutMs);
}

Clock::time_point Viderur::Enter() {
    const unsigned kc = desk.Keycode("Return");
    desk.Key(kc, true);
    SleepMs(2);
    desk.Key(kc, false);
    return Clock::now();
}

bool Viderur::WaitChange(const QRect& area, const QImage& before, int timeoutMs, int pollMs) {
    return WaitFor([&] { return desk.Grab(area) != before; }, timeoutMs, pollMs);
}

std::optional<int> Viderur::WaitExit(int timeoutMs) {
    return process_ ? process_->Wait(timeoutMs) : std::nullopt;
}

} // namespace xdrive
