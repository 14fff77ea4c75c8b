#include "forms/qt/Build.h"

#include "assets/Pictures.h"
#include "forms/StatementRows.h"
#include "forms/qt/Widgets.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cstdio>

namespace forms::qt {

namespace {

// Shows every character of a masked edit as "*", at once, the way the sign-in's password field
// does. Over a fresh instance of the application's style: a proxy left to itself would take the
// desktop's default style, and the field would look unlike every other edit.
class StarPasswordStyle final : public QProxyStyle {
public:
    StarPasswordStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void SetRole(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = widget.palette();
    p.setColor(role, colour);
    widget.setPalette(p);
}

Panel::Bevel BevelOf(const Control& c) {
    if (c.Has(BevelRaised))
        return Panel::Bevel::Raised;
    if (c.Has(BevelLowered))
        return Panel::Bevel::LoweredTwice;
    if (c.Has(BevelEtched))
        return Panel::Bevel::Etched;
    return Panel::Bevel::None;
}

Qt::Alignment Horizontal(const Control& c) {
    return c.Has(Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
}

QWidget* Make(const Control& c, QWidget* parent) {
    const QString text = Q(c.text);
    switch (c.kind) {
    case Kind::Panel: {
        auto* panel = new Panel(BevelOf(c), parent);
        panel->setCaption(text);
        return panel;
    }
    case Kind::GroupBox: {
        auto* box = new GroupBox(parent);
        box->setTitle(text);
        return box;
    }
    case Kind::Edit: {
        auto* edit = new QLineEdit(text, parent);
        if (c.Has(PasswordStars)) {
            auto* stars = new StarPasswordStyle;
            stars->setParent(edit);
            edit->setStyle(stars);
            edit->setEchoMode(QLineEdit::Password);
        }
        edit->setReadOnly(c.Has(ReadOnly));
        return edit;
    }
    case Kind::Memo: {
        auto* memo = new Memo(text, parent);
        memo->setReadOnly(c.Has(ReadOnly));
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        if (c.Has(VerticalScrollBar)) {
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        memo->setTabChangesFocus(!c.Has(WantTabs));
        return memo;
    }
    case Kind::Label:
    case Kind::ShadowLabel: {
        QLabel* label =
            c.kind == Kind::Label ? new QLabel(text, parent) : new ShadowLabel(text, parent);
        label->setAlignment(Horizontal(c) | Qt::AlignTop);
        label->setWordWrap(c.Has(WordWrap));
        return label;
    }
    case Kind::BitBtn: {
        auto* button = new BitBtn(parent);
        button->setText(text);
        if (!c.picture.empty())
            button->setGlyph(c.picture, c.spacing);
        return button;
    }
    case Kind::Button: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(c.Has(DefaultButton));
        return button;
    }
    case Kind::CheckBoxPicture: {
        auto* image = new CheckBoxImage(parent);
        image->setTag(c.spacing); // its picture is loaded by the window's creation handler
        return image;
    }
    case Kind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // With the larger pictures too: a screen of two device pixels to the layout's pixel
        // shows the one drawn at its size, not a smaller one stretched.
        QIcon icon = assets::ProgramIcon();
        for (const int size : {64, 128})
            if (const QString path = assets::IconPngPath(size); QFile::exists(path))
                icon.addFile(path, QSize(size, size));
        if (!icon.isNull())
            picture->setPixmap(icon.pixmap(QSize(c.rect.width, c.rect.height)));
        return picture;
    }
    case Kind::Rule: {
        // Drawn along its top edge: the dark line at the top row, the light one below it.
        auto* rule = new QFrame(parent);
        rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        rule->setLineWidth(1);
        rule->setMidLineWidth(0);
        return rule;
    }
    case Kind::StatusBar: {
        auto* bar = new StatusBar(parent);
        bar->setText(text);
        return bar;
    }
    case Kind::PromptLine: {
        auto* prompt = new PromptEdit(parent);
        prompt->setText(text);
        prompt->setCursorPosition(0);
        return prompt;
    }
    }
    return new QWidget(parent);
}

// The colour a control draws its text with, by the role its kind paints text in.
void SetTextColour(QWidget& w, const Control& c, const QColor& colour) {
    switch (c.kind) {
    case Kind::Edit:
    case Kind::PromptLine:
        SetRole(w, QPalette::Text, colour);
        break;
    case Kind::Memo:
        // Its own font colour: a parent's maroon is not its scroll bar's either.
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            SetRole(w, role, colour);
        break;
    case Kind::BitBtn:
    case Kind::Button:
        SetRole(w, QPalette::ButtonText, colour);
        break;
    default:
        SetRole(w, QPalette::WindowText, colour);
        break;
    }
}

// How far the ink of a text's widest line reaches from where it starts: its advance, or more
// where the last glyph hangs past it.
int InkWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(
            {widest, metrics.horizontalAdvance(line), metrics.boundingRect(line).right() + 1});
    return widest;
}

bool HasBase(Kind kind) {
    return kind == Kind::Edit || kind == Kind::PromptLine || kind == Kind::Memo;
}

} // namespace

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* Controls::widget(const Control& control) const {
    for (const Made& m : widgets_)
        if (m.control == &control)
            return m.widget;
    return nullptr;
}

QWidget* Controls::widget(std::string_view name) const {
    for (const Made& m : widgets_)
        if (m.control->name == name)
            return m.widget;
    return nullptr;
}

QFont ToQFont(const Font& font) {
    QFont q(Q(font.face));
    q.setPixelSize(font.pixels);
    q.setBold(font.bold);
    if (font.face == "Courier New")
        q.setHintingPreference(QFont::PreferFullHinting);
    return q;
}

QFont RowFont() {
    return ToQFont(StatementRow().font);
}

QStringList RowLines(const QFont& font, std::string_view text) {
    const QFontMetrics metrics(font);
    const WidthOf width = [&metrics](std::string_view piece) {
        return metrics.horizontalAdvance(Q(piece));
    };
    QStringList lines;
    for (std::string_view line : Lines(text, StatementRow().labelWidth, width))
        lines << Q(line);
    return lines;
}

QColor ToQColor(const Colour& colour) {
    const QPalette palette = QApplication::palette();
    switch (colour.source) {
    case Colour::Source::Parent:
        return {};
    case Colour::Source::Rgb:
        return {colour.red, colour.green, colour.blue};
    case Colour::Source::System:
        switch (colour.system) {
        case SystemColour::WindowText:
            return palette.color(QPalette::WindowText);
        case SystemColour::Window:
            return palette.color(QPalette::Base);
        case SystemColour::ButtonFace:
            return palette.color(QPalette::Button);
        case SystemColour::Highlight:
            return palette.color(QPalette::Light);
        }
    }
    return {};
}

void SetBackground(QWidget& widget, const QColor& colour) {
    // An edit or a memo fills its text area from Base; the style draws its frame from Window,
    // which stays that of the window it is in.
    if (qobject_cast<QLineEdit*>(&widget) || qobject_cast<QPlainTextEdit*>(&widget))
        SetRole(widget, QPalette::Base, colour);
    else
        SetRole(widget, QPalette::Window, colour);
}

void FollowParentColours(const Controls& controls) {
    for (const Controls::Made& m : controls.made()) {
        if (m.control->colour.source != Colour::Source::Parent || !HasBase(m.control->kind))
            continue;
        if (QWidget* parent = m.widget->parentWidget(); parent != nullptr)
            SetRole(*m.widget, QPalette::Base, parent->palette().color(QPalette::Window));
    }
}

void PlaceAligned(const Controls& controls) {
    for (const Controls::Made& m : controls.made()) {
        const QWidget* parent = m.widget->parentWidget();
        if (m.control->align == Align::None || parent == nullptr)
            continue;
        const Rect r = Placed(*m.control, parent->width(), parent->height());
        m.widget->setGeometry(r.left, r.top, r.width, r.height);
    }
}

namespace {

void SetUpWindow(QWidget& top, const Window& window) {
    top.setObjectName(Q(window.name));
    top.setWindowTitle(Q(window.caption));
    top.setFont(ToQFont(window.font));
    top.resize(window.clientWidth, window.clientHeight);
    if (window.frame == Frame::Dialog) {
        SetRole(top, QPalette::Window, ToQColor(window.colour));
        top.setAutoFillBackground(true);
    }
}

void AddControl(QWidget& top, const Window& window, const Control& c, Controls& controls) {
    QWidget* parent = c.parent == window.name ? &top : controls.widget(c.parent);
    if (parent == nullptr)
        parent = &top;
    QWidget* w = Make(c, parent);
    w->setObjectName(Q(c.name));
    w->setGeometry([&] {
        const Rect r = Placed(c, parent->width(), parent->height());
        return QRect(r.left, r.top, r.width, r.height);
    }());
    if (!c.font.face.empty())
        w->setFont(ToQFont(c.font));
    if (c.Has(SizedToText))
        w->resize(WidthForText(c, w->width(), InkWidth(w->font(), Q(c.text))), w->height());
    if (const QColor text = ToQColor(c.textColour); text.isValid())
        SetTextColour(*w, c, text);
    if (const QColor back = ToQColor(c.colour); back.isValid())
        SetBackground(*w, back);
    if (!c.hint.empty())
        w->setToolTip(Q(c.hint));
    if (c.tabOrder == NoTabStop && c.kind != Kind::GroupBox && c.kind != Kind::Panel)
        w->setFocusPolicy(Qt::NoFocus);
    w->setHidden(!c.visible);
    controls.add(c, w);
}

} // namespace

void SetTabOrder(const Controls& controls, const Window& window) {
    const std::vector<const Control*> chain = TabChain(window);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(controls.widget(*chain[i - 1]), controls.widget(*chain[i]));
}

Controls Build(QWidget& top, const Window& window) {
    SetUpWindow(top, window);
    Controls controls;
    for (const Control& c : window.controls)
        AddControl(top, window, c, controls);
    FollowParentColours(controls);
    SetTabOrder(controls, window);
    return controls;
}

Controls BuildPages(QWidget& top, const Window& window) {
    SetUpWindow(top, window);
    Controls controls;
    for (const Control& c : window.controls)
        if (c.parent == window.name)
            AddControl(top, window, c, controls);
    FollowParentColours(controls);
    return controls;
}

Controls BuildWindowOnly(QWidget& top, const Window& window) {
    SetUpWindow(top, window);
    return {};
}

void BuildControlsOf(QWidget& top, const Window& window, const Control& page, Controls& controls) {
    // The layout names each parent before its children: a control is below the page when its
    // parent is the page or was made here.
    std::vector<std::string_view> below{page.name};
    for (const Control& c : window.controls) {
        if (std::find(below.begin(), below.end(), c.parent) == below.end() ||
            controls.widget(c.name) != nullptr)
            continue;
        AddControl(top, window, c, controls);
        below.push_back(c.name);
    }
    FollowParentColours(controls);
}

void BuildPageContents(QWidget& top, const Window& window, Controls& controls) {
    for (const Control& c : window.controls)
        if (controls.widget(c.name) == nullptr)
            AddControl(top, window, c, controls);
    FollowParentColours(controls);
    SetTabOrder(controls, window);
}

namespace {

struct StandIn {
    const char* family;
    const char* font;
};
constexpr StandIn StandIns[] = {{"MS Sans Serif", "Liberation Sans"},
                                {"Arial", "Liberation Sans"},
                                {"Times New Roman", "Liberation Serif"},
                                {"Courier New", "Liberation Mono"}};

} // namespace

void RegisterFontStandIns() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Registered whether or not the fonts are there, so that the font database need not be read
    // yet: a face that is installed is found by its own name before any substitute, and a
    // missing stand-in leaves the face to the system's fallback as if none were registered.
    for (const StandIn& s : StandIns)
        QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.font));
}

void ReportMissingFontStandIns() {
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const StandIn& s : StandIns) {
        const QString family = QString::fromLatin1(s.family);
        const QString font = QString::fromLatin1(s.font);
        if (installed.contains(family, Qt::CaseInsensitive))
            continue; // the window's own font is there
        if (!installed.contains(font, Qt::CaseInsensitive) && !missing.contains(font))
            missing.append(font);
    }
    if (!missing.isEmpty())
        std::fprintf(stderr,
                     "viderur: fonts not installed: %s; the window is drawn with the system's "
                     "fallback fonts instead\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
}

void UseClassicStyle() {
    // Built into Qt Widgets, so always there; a build without it keeps the default style.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
}

void RegisterFontSubstitutes() {
    RegisterFontStandIns();
    ReportMissingFontStandIns();
}

} // namespace forms::qt
