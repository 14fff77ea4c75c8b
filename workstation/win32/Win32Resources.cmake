# The WAVE resources ID_START and ID_FINISH, and the BITMAP resources "CHECKBOX" and "UNCHECKBOX"
# where the bitmap generator's files exist, as the object library workstation_resources.
#
# The cues come from the cue generator (tools/cues): the global property VIDERUR_CUE_FILES names
# them and the target viderur_cues makes them. The bitmaps of a cross build are drawn by a host
# build beforehand; without them the resources hold the cues only.
get_property(_cues GLOBAL PROPERTY VIDERUR_CUE_FILES)
list(LENGTH _cues _cue_count)
if(NOT _cue_count EQUAL 2)
    message(FATAL_ERROR "The Windows resources need the two cues of tools/cues (VIDERUR_CUE_FILES)")
endif()
list(GET _cues 0 VIDERUR_RC_START_WAV)
list(GET _cues 1 VIDERUR_RC_FINISH_WAV)

set(VIDERUR_RC_BITMAPS "")
set(_bitmap_files "")
set(VIDERUR_WIN32_HAVE_BITMAPS OFF)
if(VIDERUR_BITMAP_DIR AND EXISTS "${VIDERUR_BITMAP_DIR}/CHECKBOX.bmp")
    set(VIDERUR_WIN32_HAVE_BITMAPS ON)
    set(_bitmap_files "${VIDERUR_BITMAP_DIR}/CHECKBOX.bmp" "${VIDERUR_BITMAP_DIR}/UNCHECKBOX.bmp")
    set(VIDERUR_RC_BITMAPS "\"CHECKBOX\" BITMAP \"${VIDERUR_BITMAP_DIR}/CHECKBOX.bmp\"
UNCHECKBOX BITMAP \"${VIDERUR_BITMAP_DIR}/UNCHECKBOX.bmp\"")
else()
    message(STATUS "workstation: no generated bitmaps; the Windows resources hold the cues only")
endif()

set(_rc "${CMAKE_CURRENT_BINARY_DIR}/resources.rc")
configure_file(resources.rc.in "${_rc}" @ONLY)
add_library(workstation_resources OBJECT "${_rc}")
# windres leaves no record of the files it read: name them, so a new cue rebuilds the resources.
set_source_files_properties("${_rc}" PROPERTIES
    OBJECT_DEPENDS "${VIDERUR_RC_START_WAV};${VIDERUR_RC_FINISH_WAV};${_bitmap_files}")
add_dependencies(workstation_resources viderur_cues)
