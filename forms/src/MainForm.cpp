#include "forms/MainForm.h"

#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/StatementRows.h"

namespace forms {

namespace {

namespace T = FormTexts::Form1;

constexpr Colour Maroon = Rgb(128, 0, 0);
constexpr Colour Black = Rgb(0, 0, 0);
constexpr Colour White = Rgb(255, 255, 255);
constexpr Colour Text = System(SystemColour::WindowText);
constexpr Colour Face = System(SystemColour::ButtonFace);
constexpr Colour WindowColour = System(SystemColour::Window);

constexpr Font Sans11{"MS Sans Serif", 11};
constexpr Font Sans16{"MS Sans Serif", 16};
constexpr Font Sans16Bold{"MS Sans Serif", 16, true};
constexpr Font Serif17{"Times New Roman", 17};
constexpr Font Serif19Bold{"Times New Roman", 19, true};
constexpr Font Arial19{"Arial", 19};
constexpr Font Mono19{"Courier New", 19};
constexpr Font Mono21{"Courier New", 21};

constexpr Rect Client{0, 0, 1014, 739};

constexpr auto None = Align::None;
constexpr auto Fill = Align::Client;
constexpr auto Bottom = Align::Bottom;

using enum Kind;

} // namespace

const Window& MainForm() {
    // The sample captions and the prompt are questionnaire texts, read from their tables.
    const auto example = [](int k) { return Resource::ExampleStatement(k); };
    // clang-format off
    static const Control controls[] = {
    //  name              kind             parent           align   left  top  width height  font         text colour  colour        text                        visible tab  options
        {"paStatments",   Panel,           "Form1",         Fill,   Client,                  ParentFont,  Text,   WindowColour,  T::StatmentsCaption,        true,  1},
        {"ceTopInstr",    PromptLine,      "paStatments",   None,   {3, 5, 1018, 25},        Serif17,     Maroon, ParentColour,  Resource::PromptMost,       true,  2,   ReadOnly | Borderless | Centred | NoSelectOnEntry},
        {"gbStatments",   GroupBox,        "paStatments",   None,   {0, 32, 1024, 698},      Sans11,      Text,   ParentColour,  {},                         true,  1},
        {"bbContinue",    BitBtn,          "gbStatments",   None,   {854, 656, 160, 30},     Sans16Bold,  Text,   Face,          T::ContinueCaption,         true,  0},
        {"sbShotInstr",   StatusBar,       "paStatments",   Bottom, {0, 717, 1014, 22},      Serif17,     Text,   Face,          T::InitialShortInstruction, true,  NoTabStop, Centred | NoSizeGrip},

        {"PaPassword",    Panel,           "Form1",         Fill,   Client,                  ParentFont,  Text,   Face,          {},                         true,  0,   BevelRaised},
        {"GroupBoxUser",  GroupBox,        "PaPassword",    None,   {303, 208, 338, 73},     Sans16,      Maroon, ParentColour,  T::CaptionUser,             false, 0},
        {"EditUser",      Edit,            "GroupBoxUser",  None,   {16, 28, 305, 28},       Sans16,      Black,  WindowColour,  {},                         true,  0},
        {"GroupBoxPasswrd", GroupBox,      "PaPassword",    None,   {303, 296, 338, 73},     Sans16,      Maroon, ParentColour,  T::CaptionPassword,         false, 1},
        {"EditPassword",  Edit,            "GroupBoxPasswrd", None, {16, 28, 305, 28},       Sans16,      Black,  WindowColour,  {},                         true,  0,   PasswordStars},
        {"BtnEnter",      BitBtn,          "PaPassword",    None,   {272, 408, 145, 33},     Sans16,      Text,   Face,          T::BtnEnterCaption,         false, 2,   NoOption, "BTNENTER", 12},
        {"BtnExit",       BitBtn,          "PaPassword",    None,   {528, 408, 145, 33},     Sans16,      Text,   Face,          T::BtnExitCaption,          false, 3,   NoOption, "BTNEXIT", 8},

        {"paInstruction", Panel,           "Form1",         Fill,   Client,                  ParentFont,  Text,   Face,          {},                         true,  2,   BevelRaised},
        {"gbInstr",       GroupBox,        "paInstruction", None,   {6, 8, 1008, 377},       Arial19,     Maroon, Face,          T::InstrCaption,            true,  3},
        {"mInstruction",  Memo,            "gbInstr",       None,   {8, 24, 990, 345},       Mono19,      Text,   White,         {},                         true,  0,   ReadOnly | VerticalScrollBar | WantTabs},
        {"bbTest",        BitBtn,          "paInstruction", None,   {888, 424, 113, 30},     Serif19Bold, Text,   Face,          T::BbTestCaption,           true,  0},
        {"gbExample",     GroupBox,        "paInstruction", None,   {16, 440, 410, 233},     Mono19,      Maroon, ParentColour,  T::ExampleCaption,          true,  1},
        {"paImage",       Panel,           "gbExample",     None,   {16, 30, 377, 179},      ParentFont,  Text,   WindowColour,  {},                         true,  0,   BevelLowered},
        {"Image1",        CheckBoxPicture, "paImage",       None,   {8, 16, 26, 22},         ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, CheckedPicture, 1},
        {"Label1",        Label,           "paImage",       None,   {36, 16, 286, 23},       Mono21,      Text,   ParentColour,  example(1),                 true,  NoTabStop},
        {"Image2",        CheckBoxPicture, "paImage",       None,   {8, 48, 26, 22},         ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, UncheckedPicture, 0},
        {"Label2",        Label,           "paImage",       None,   {36, 48, 286, 23},       Mono21,      Text,   ParentColour,  example(2),                 true,  NoTabStop},
        {"Image3",        CheckBoxPicture, "paImage",       None,   {8, 80, 26, 22},         ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, CheckedPicture, 1},
        {"Label3",        Label,           "paImage",       None,   {36, 80, 286, 23},       Mono21,      Text,   ParentColour,  example(3),                 true,  NoTabStop},
        {"Image4",        CheckBoxPicture, "paImage",       None,   {8, 112, 26, 22},        ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, CheckedPicture, 1},
        {"Label4",        Label,           "paImage",       None,   {36, 112, 325, 23},      Mono21,      Text,   ParentColour,  example(4),                 true,  NoTabStop},
        {"Image5",        CheckBoxPicture, "paImage",       None,   {8, 144, 26, 22},        ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, UncheckedPicture, 0},
        {"Label5",        Label,           "paImage",       None,   {36, 144, 299, 23},      Mono21,      Text,   ParentColour,  example(5),                 true,  NoTabStop},
        {"bbEnterExample", BitBtn,         "paInstruction", None,   {438, 624, 160, 30},     Sans16Bold,  Text,   Face,          T::ContinueCaption,         true,  2},
    };
    static const Window window{"Form1", "TForm1", T::Caption, 1014, 739, Frame::Single, true, Face, Sans11, Text, controls};
    // clang-format on
    return window;
}

const RowTemplate& StatementRow() {
    // clang-format off
    static constexpr RowTemplate row{
        "StatementLabel", "StatementBox", "gbStatments",
        /*labelLeft*/ 36, /*labelWidth*/ 973, /*boxLeft*/ 6, /*boxWidth*/ 26, /*boxHeight*/ 22,
        Mono21, Text, ParentColour,
        /*firstTop*/ 20, /*gap*/ 3, /*oneLine*/ 22, /*twoLines*/ 45, /*furtherLine*/ 23};
    // clang-format on
    return row;
}

} // namespace forms
