// Texts the window must show, character for character. UTF-8.
#pragma once

#include <string_view>

namespace expected {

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
inline constexpr std::string_view InitialStatus =
    "Для перехода к новой теме нажмите кнопку [Enter - Далее] или клавишу [Enter]";
inline constexpr std::string_view FinishLine1 = "Ответы на вопросы закончены.";
inline constexpr std::string_view FinishLine2 = "Спасибо за работу.";
inline constexpr std::string_view RefusalTooMany = "Число выборов больше трех.";
inline constexpr std::string_view RefusalNone = "Отсутствуют выборы по теме.";
inline constexpr std::string_view HintAfterClick =
    "Для перехода к новой теме нажмите клавишу [Enter] или кнопку [Enter-Далее].";
inline constexpr std::string_view HintUseMouse = "Для выбора используйте курсор \"мыши\".";
inline constexpr std::string_view CaptionSubjectCode = "Введите код обследуемого";
inline constexpr std::string_view CaptionSubjectName = "Введите Фамилию И.О. обследуемого";

} // namespace expected
