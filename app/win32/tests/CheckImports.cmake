# Reads the import directory of a Windows program with objdump and fails unless it is a GUI
# program that imports only DLLs every Windows 10 or 11 ships with: the C and C++ runtimes and
# every library must be linked in, so that the executable runs alone in an empty folder. The
# accessibility libraries are not imported either: they are loaded when a reader first asks, so
# that they do not delay the first frame.
#   cmake -DOBJDUMP=... -DPROGRAM=viderur.exe -P CheckImports.cmake
cmake_minimum_required(VERSION 3.25)
set(shipped
    kernel32.dll user32.dll gdi32.dll comctl32.dll uxtheme.dll msimg32.dll winmm.dll advapi32.dll
    shell32.dll ole32.dll oleaut32.dll oleacc.dll msvcrt.dll ws2_32.dll bcrypt.dll)

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}"
    OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}: ${errors}")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
if(NOT lines)
    message(FATAL_ERROR "${PROGRAM} lists no imported DLL: not the objdump output expected")
endif()
set(loadedLater oleacc.dll oleaut32.dll)
set(foreign "")
set(early "")
set(imported "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    list(APPEND imported "${dll}")
    if(NOT dll IN_LIST shipped)
        list(APPEND foreign "${dll}")
    endif()
    if(dll IN_LIST loadedLater)
        list(APPEND early "${dll}")
    endif()
endforeach()
message(STATUS "${PROGRAM} imports: ${imported}")
if(foreign)
    message(FATAL_ERROR "${PROGRAM} imports DLLs that do not ship with Windows: ${foreign}")
endif()
if(early)
    message(FATAL_ERROR "${PROGRAM} imports at its start what is loaded only when asked: ${early}")
endif()

# Subsystem 2 is the Windows GUI: no console window opens when the program starts.
if(NOT headers MATCHES "Subsystem[ \t]+0*2[ \t]")
    string(REGEX MATCH "Subsystem[ \t]+[^\r\n]*" subsystem "${headers}")
    message(FATAL_ERROR "${PROGRAM} is not a GUI program: ${subsystem}")
endif()
