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
using enum MainControl;

constexpr std::string_view N(MainControl id) {
    return Name(id);
}

} // namespace

const Window& MainForm() {
    // The sample captions and the prompt are questionnaire texts, read from their tables.
    const auto example = [](int k) { return Resource::ExampleStatement(k); };
    // clang-format off
    static const Control controls[] = {
    //  name                 kind             parent               align   left  top  width height  font         text colour  colour        text                        visible tab  options
        {N(paStatments),     Panel,           "Form1",             Fill,   Client,                  ParentFont,  Text,   WindowColour,  T::StatmentsCaption,        true,  1},
        {N(ceTopInstr),      PromptLine,      N(paStatments),      None,   {3, 5, 1018, 25},        Serif17,     Maroon, ParentColour,  Resource::PromptMost,       true,  2,   ReadOnly | Borderless | Centred | NoSelectOnEntry},
        {N(gbStatments),     GroupBox,        N(paStatments),      None,   {0, 32, 1024, 698},      Sans11,      Text,   ParentColour,  {},                         true,  1},
        {N(bbContinue),      BitBtn,          N(gbStatments),      None,   {854, 656, 160, 30},     Sans16Bold,  Text,   Face,          T::ContinueCaption,         true,  0},
        {N(sbShotInstr),     StatusBar,       N(paStatments),      Bottom, {0, 717, 1014, 22},      Serif17,     Text,   Face,          T::InitialShortInstruction, true,  NoTabStop, Centred | NoSizeGrip},

        {N(PaPassword),      Panel,           "Form1",             Fill,   Client,                  ParentFont,  Text,   Face,          {},                         true,  0,   BevelRaised},
        {N(GroupBoxUser),    GroupBox,        N(PaPassword),       None,   {303, 208, 338, 73},     Sans16,      Maroon, ParentColour,  T::CaptionUser,             false, 0},
        {N(EditUser),        Edit,            N(GroupBoxUser),     None,   {16, 28, 305, 28},       Sans16,      Black,  WindowColour,  {},                         true,  0},
        {N(GroupBoxPasswrd), GroupBox,        N(PaPassword),       None,   {303, 296, 338, 73},     Sans16,      Maroon, ParentColour,  T::CaptionPassword,         false, 1},
        {N(EditPassword),    Edit,            N(GroupBoxPasswrd),  None,   {16, 28, 305, 28},       Sans16,      Black,  WindowColour,  {},                         true,  0,   PasswordStars},
        {N(BtnEnter),        BitBtn,          N(PaPassword),       None,   {272, 408, 145, 33},     Sans16,      Text,   Face,          T::BtnEnterCaption,         false, 2,   NoOption, "BTNENTER", 12},
        {N(BtnExit),         BitBtn,          N(PaPassword),       None,   {528, 408, 145, 33},     Sans16,      Text,   Face,          T::BtnExitCaption,          false, 3,   NoOption, "BTNEXIT", 8},

        {N(paInstruction),   Panel,           "Form1",             Fill,   Client,                  ParentFont,  Text,   Face,          {},                         true,  2,   BevelRaised},
        {N(gbInstr),         GroupBox,        N(paInstruction),    None,   {6, 8, 1008, 377},       Arial19,     Maroon, Face,          T::InstrCaption,            true,  3},
        {N(mInstruction),    Memo,            N(gbInstr),          None,   {8, 24, 990, 345},       Mono19,      Text,   White,         {},                         true,  0,   ReadOnly | VerticalScrollBar | WantTabs},
        {N(bbTest),          BitBtn,          N(paInstruction),    None,   {888, 424, 113, 30},     Serif19Bold, Text,   Face,          T::BbTestCaption,           true,  0},
        {N(gbExample),       GroupBox,        N(paInstruction),    None,   {16, 440, 410, 233},     Mono19,      Maroon, ParentColour,  T::ExampleCaption,          true,  1},
        {N(paImage),         Panel,           N(gbExample),        None,   {16, 30, 377, 179},      ParentFont,  Text,   WindowColour,  {},                         true,  0,   BevelLowered},
        {N(Image1),          CheckBoxPicture, N(paImage),          None,   {8, 16, 26, 22},         ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, CheckedPicture, 1},
        {N(Label1),          Label,           N(paImage),          None,   {36, 16, 286, 23},       Mono21,      Text,   ParentColour,  example(1),                 true,  NoTabStop},
        {N(Image2),          CheckBoxPicture, N(paImage),          None,   {8, 48, 26, 22},         ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, UncheckedPicture, 0},
        {N(Label2),          Label,           N(paImage),          None,   {36, 48, 286, 23},       Mono21,      Text,   ParentColour,  example(2),                 true,  NoTabStop},
        {N(Image3),          CheckBoxPicture, N(paImage),          None,   {8, 80, 26, 22},         ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, CheckedPicture, 1},
        {N(Label3),          Label,           N(paImage),          None,   {36, 80, 286, 23},       Mono21,      Text,   ParentColour,  example(3),                 true,  NoTabStop},
        {N(Image4),          CheckBoxPicture, N(paImage),          None,   {8, 112, 26, 22},        ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, CheckedPicture, 1},
        {N(Label4),          Label,           N(paImage),          None,   {36, 112, 325, 23},      Mono21,      Text,   ParentColour,  example(4),                 true,  NoTabStop},
        {N(Image5),          CheckBoxPicture, N(paImage),          None,   {8, 144, 26, 22},        ParentFont,  Text,   ParentColour,  {},                         true,  NoTabStop, NoOption, UncheckedPicture, 0},
        {N(Label5),          Label,           N(paImage),          None,   {36, 144, 299, 23},      Mono21,      Text,   ParentColour,  example(5),                 true,  NoTabStop},
        {N(bbEnterExample),  BitBtn,          N(paInstruction),    None,   {438, 624, 160, 30},     Sans16Bold,  Text,   Face,          T::ContinueCaption,         true,  2},
    };
    static const Window window{"Form1", "TForm1", T::Caption, 1014, 739, Frame::Single, true, Face, Sans11, Text, controls};
    // clang-format on
    return window;
}

const Control& Get(MainControl id) {
    return MainForm().controls[IndexOf(id)];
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
