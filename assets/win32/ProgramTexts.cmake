# What the Windows program tells Windows about itself (its version resource, its installer and its
# entry in the list of installed programs), taken from the about window's and the main window's own
# lines in content/, so that each is written in one place. Sets, in the including scope:
#   VIDERUR_TITLE          the main window's caption
#   VIDERUR_COPYRIGHT      the about window's maker line, "© NAME, YEARS"
#   VIDERUR_MAKER          the NAME of that line
#   VIDERUR_FILE_VERSION   the project's version as a resource writes it, 4,1,0,0
#   VIDERUR_FILE_VERSION_DOTTED                                      and 4.1.0.0
set(texts "${PROJECT_SOURCE_DIR}/content/include/content/FormTexts.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${texts}")
file(READ "${texts}" text)

if(NOT text MATCHES "namespace Form1 {[^}]*std::string_view Caption = \"([^\"\\\\]*)\";")
    message(FATAL_ERROR "${texts}: no main window caption (Form1::Caption) found")
endif()
set(VIDERUR_TITLE "${CMAKE_MATCH_1}")

if(NOT text MATCHES "std::string_view Label2Text = \"(© ([^,\"\\\\]+), [^\"\\\\]*)\";")
    message(FATAL_ERROR "${texts}: the maker line (AboutBox::Label2Text) is not \"© NAME, YEARS\"")
endif()
set(VIDERUR_COPYRIGHT "${CMAKE_MATCH_1}")
set(VIDERUR_MAKER "${CMAKE_MATCH_2}")

set(VIDERUR_FILE_VERSION
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(VIDERUR_FILE_VERSION_DOTTED
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
unset(text)
unset(texts)
