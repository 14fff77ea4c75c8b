// The about window's fixed texts, shared by the box and the window menu. UTF-8; every one of
// them is encodable in Windows-1251, as the Windows system menu needs.
#pragma once

namespace about::texts {

constexpr char Caption[] = "О программе";
constexpr char OkText[] = "OK";
constexpr char WebLabelText[] = "DIVE-DOD";
constexpr char WebLabelHint[] = "RX Library Web Site";
constexpr char AppIconHint[] = "Click twice here!";
constexpr char Label3Line1[] = "Методика диагностики";
constexpr char Label3Line2[] = "акцентуаций личности";
constexpr char Label3Line4[] = "(Демо-версия)";
constexpr char Label1Text[] = " Version 4.01";
constexpr char Label4Text[] = "Contact points are: ";
constexpr char AboutEntryText[] = "О программе";

// Our own lines: a plain maker's notice and placeholder contact points.
constexpr char Label3Line3[] = "DOD (Автор И.О.)";
constexpr char Label2Text[] = "© Разработчик, 2001–2004";
constexpr char Label5Text[] = "http://www.example.org/";
constexpr char Label6Text[] = "info@example.org";

} // namespace about::texts
