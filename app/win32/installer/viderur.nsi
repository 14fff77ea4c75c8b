; The Windows installer: viderur.exe and viderur-operator.exe into Program Files for every user of
; the machine, a Start-menu shortcut for all users, an uninstaller, and the entry Windows lists
; among the installed programs. Silent with /S (install and uninstall), another folder with /D=.
; Built by CMake (app/win32/installer/CMakeLists.txt), which writes installer.nsh with the built
; files, the version and the maker, and names it with -DDEFINES=.
Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "${DEFINES}"
!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\viderur"

Name "viderur ${VERSION}"
OutFile "${SETUP}"
InstallDir "$PROGRAMFILES64\viderur"
; A later version goes where the earlier one is, unless /D= says otherwise.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "viderur"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "viderur ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; Russian where Windows speaks Russian.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString NeedsAdmin ${LANG_ENGLISH} \
    "viderur is installed for every user of this computer: run this as an administrator."
LangString NeedsAdmin ${LANG_RUSSIAN} \
    "viderur устанавливается для всех пользователей компьютера: запустите это от имени администратора."

; Without administrator rights nothing can be written to Program Files or HKLM (user account
; control turned off, or a standard user). 740 is ERROR_ELEVATION_REQUIRED.
!macro RequireAdmin
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "admin"
        MessageBox MB_ICONSTOP "$(NeedsAdmin)" /SD IDOK
        SetErrorLevel 740
        Quit
    ${EndIf}
!macroend

Function .onInit
    !insertmacro RequireAdmin
    SetShellVarContext all
FunctionEnd

Function un.onInit
    !insertmacro RequireAdmin
    SetShellVarContext all
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "/oname=viderur.exe" "${PROGRAM}"
    File "/oname=viderur-operator.exe" "${OPERATOR}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\viderur.lnk" "$INSTDIR\viderur.exe" "" \
        "$INSTDIR\viderur.exe" 0 SW_SHOWNORMAL "" "${TITLE}"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "viderur"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\viderur.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${VERSION_MAJOR}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${VERSION_MINOR}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer wrote, and only that: a file someone else put into the folder keeps
; it. The operator's credentials are each user's own (HKCU\Software\viderur) and stay, as a
; user's settings do; viderur-operator.exe --reset removes them, run as that user.
Section "Uninstall"
    Delete "$INSTDIR\viderur.exe"
    Delete "$INSTDIR\viderur-operator.exe"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\viderur.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
