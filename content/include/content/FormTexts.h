// The texts of the program's two windows that are not questionnaire content: captions of the
// main window and its controls, the thank-you page, and the lines of the about window. UTF-8,
// every one encodable in Windows-1251. The window layouts (forms/) name them; nothing else
// should spell them out.
#pragma once

#include <string_view>

namespace FormTexts {

// The main window Form1.
namespace Form1 {
inline constexpr std::string_view Caption = "DIVE - Тест DOD";
inline constexpr std::string_view StatmentsCaption = "Statments";
inline constexpr std::string_view CaptionUser = "Введите имя пользователя";
inline constexpr std::string_view CaptionPassword = "Введите пароль";
inline constexpr std::string_view BtnEnterCaption = "Enter - Ввод";
inline constexpr std::string_view BtnExitCaption = "Esc - Выход";
inline constexpr std::string_view InstrCaption = " Инструкция ";
inline constexpr std::string_view BbTestCaption = "F1 - Тест";
inline constexpr std::string_view ExampleCaption = "Пример.";
inline constexpr std::string_view ContinueCaption = "Enter - Далее";
inline constexpr std::string_view InitialShortInstruction =
    "Для перехода к новой теме нажмите кнопку [Enter - Далее] или клавишу [Enter]";
inline constexpr std::string_view FinishLine1 = "Ответы на вопросы закончены.";
inline constexpr std::string_view FinishLine2 = "Спасибо за работу.";
inline constexpr std::string_view HintAfterClick =
    "Для перехода к новой теме нажмите клавишу [Enter] или кнопку [Enter-Далее].";
} // namespace Form1

// The about window AboutBox and the system-menu entry that opens it.
namespace AboutBox {
inline constexpr std::string_view Caption = "О программе";
inline constexpr std::string_view OkText = "OK";
inline constexpr std::string_view WebLabelText = "DIVE-DOD";
inline constexpr std::string_view WebLabelHint = "RX Library Web Site";
inline constexpr std::string_view AppIconHint = "Click twice here!";
inline constexpr std::string_view Label1Text = " Version 4.01";
inline constexpr std::string_view Label4Text = "Contact points are: ";
inline constexpr std::string_view AboutEntryText = "О программе";
// Label3's four centred lines; the third, the questionnaire's short name and its author, is ours.
inline constexpr std::string_view Label3Text = "Методика диагностики\n"
                                               "акцентуаций личности\n"
                                               "DOD (Автор И.О.)\n"
                                               "(Демо-версия)";
// Our own lines: a plain maker's notice and placeholder contact points.
inline constexpr std::string_view Label2Text = "© Разработчик, 2001–2004";
inline constexpr std::string_view Label5Text = "http://www.example.org/";
inline constexpr std::string_view Label6Text = "info@example.org";
} // namespace AboutBox

// The standard commands of the window menu that the Qt program offers itself (the X11 window
// manager's menu cannot be extended), as the Windows system menu names them; "&" marks the
// access key.
namespace WindowMenu {
inline constexpr std::string_view Restore = "&Восстановить";
inline constexpr std::string_view Move = "&Переместить";
inline constexpr std::string_view Size = "&Размер";
inline constexpr std::string_view Minimize = "&Свернуть";
inline constexpr std::string_view Maximize = "Р&азвернуть";
inline constexpr std::string_view Close = "&Закрыть\tAlt+F4";
} // namespace WindowMenu

} // namespace FormTexts
