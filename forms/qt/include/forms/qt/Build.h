// Makes a Qt window from its layout (forms/Form.h): the window itself and every control under
// its design name, in creation order, with its place, font, colours, text, visibility at start,
// options and the tab order. What a control does when used (handlers) and what changes at run
// time are the window's own business; this only builds and maps the layout's terms to Qt's.
#pragma once

#include "forms/Form.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <string_view>
#include <vector>

namespace forms::qt {

// The widgets of a built window, each with the layout's record of it, in the order they were
// made.
class Controls {
public:
    struct Made {
        const Control* control;
        QWidget* widget;
    };

    // The widget made for that record of the layout, or null.
    [[nodiscard]] QWidget* widget(const Control& control) const;
    // The control of that id (forms::MainControl, forms::AboutControl) as a T, or null.
    template <class T, ControlId Id> [[nodiscard]] T* get(Id id) const {
        return qobject_cast<T*>(widget(Get(id)));
    }
    // By design name: for the layout's own references to parents.
    [[nodiscard]] QWidget* widget(std::string_view name) const;
    void add(const Control& control, QWidget* widget) { widgets_.push_back({&control, widget}); }
    [[nodiscard]] const std::vector<Made>& made() const { return widgets_; }

private:
    std::vector<Made> widgets_;
};

// Turns `top` into the window and builds its controls on it.
Controls Build(QWidget& top, const Window& window);

// The same in two parts, for a window whose first frame shows none of its pages' controls:
// BuildPages makes the window and the controls that stand on it directly (its pages), and
// BuildPageContents later every other control, in the layout's order, and the tab order. Each
// control ends up as Build would make it.
Controls BuildPages(QWidget& top, const Window& window);
void BuildPageContents(QWidget& top, const Window& window, Controls& controls);
// The window alone, for one that is not shown at start: BuildPageContents makes all its
// controls later.
Controls BuildWindowOnly(QWidget& top, const Window& window);
// One page's part of BuildPageContents: every control below `page` (at any depth) that is not
// made yet, in the layout's order. The window's tab order is SetTabOrder's, once every page is
// there.
void BuildControlsOf(QWidget& top, const Window& window, const Control& page, Controls& controls);
// Links the made controls in the layout's tab order.
void SetTabOrder(const Controls& controls, const Window& window);

// Places the made controls that follow their parent's size (the layout's Align) by it.
void PlaceAligned(const Controls& controls);

// The face as the layout names it (the stand-ins are registered by RegisterFontSubstitutes) at
// its pixel height. Monospaced faces get whole-pixel advances, as the Windows renderer lays
// text out, so that text measures the same in both programs.
[[nodiscard]] QFont ToQFont(const Font& font);

// The statement rows' font, as the row template names it.
[[nodiscard]] QFont RowFont();

// The lines a statement (UTF-8) takes in its row: broken by the rows' rule, measured in `font`.
[[nodiscard]] QStringList RowLines(const QFont& font, std::string_view text);

// A named or RGB colour in Qt's terms; the system colours come from the application's palette.
// A parent's colour has no value of its own (an invalid QColor).
[[nodiscard]] QColor ToQColor(const Colour& colour);

// Gives the widget its background colour: the window colour, and for text fields their base.
void SetBackground(QWidget& widget, const QColor& colour);

// The fields that take their parent's colour (a line edit's base does not follow its parent's
// palette by itself) get it again, after a parent's colour has changed.
void FollowParentColours(const Controls& controls);

// Registers the stand-ins for the Windows fonts the layouts name (Liberation Sans for
// MS Sans Serif and Arial, Liberation Serif for Times New Roman, Liberation Mono for
// Courier New). A stand-in that is not installed is reported once on standard error, and the
// system's own fallback is used. Idempotent; call before the first window is made.
void RegisterFontSubstitutes();
// The two halves of it: registering reads nothing, reporting reads the font database (which
// the first text drawn reads anyway), so a program can report after its first frame.
void RegisterFontStandIns();
void ReportMissingFontStandIns();

// Gives the application the classic look of the windows' era: sunken two-pixel edit and memo
// borders, scroll bars with arrow buttons, raised push buttons, to go with the 3-D bevels of the
// panels, group boxes and picture buttons. Call once the application object exists and before
// the first window is made.
void UseClassicStyle();

// A UTF-8 text of the layouts or the questionnaire as a QString.
[[nodiscard]] QString Q(std::string_view text);

} // namespace forms::qt
