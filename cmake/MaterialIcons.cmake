# Copies the Material icon font and the timer digits' face into the build tree
# (they are compiled into the program's resources) and turns the icon font's
# name → code point table into a C++ include.
set(TESSARY_ICON_FONT "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
    CACHE FILEPATH "Material Icons font file")
set(TESSARY_ICON_SCSS "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
    CACHE FILEPATH "Material Icons code point table (scss)")
set(TESSARY_DIGIT_FONT "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf"
    CACHE FILEPATH "Condensed display face for the timer digits")

set(_fonts_dir ${CMAKE_BINARY_DIR}/generated/fonts)
file(MAKE_DIRECTORY ${_fonts_dir})
configure_file(${TESSARY_ICON_FONT} ${_fonts_dir}/MaterialIcons-Regular.ttf COPYONLY)
configure_file(${TESSARY_DIGIT_FONT} ${_fonts_dir}/TimerDigits.otf COPYONLY)
# The outlined icon face is not in Debian: it is bundled under assets/fonts.
configure_file(${CMAKE_SOURCE_DIR}/assets/fonts/MaterialIconsOutlined-Regular.otf
               ${_fonts_dir}/MaterialIconsOutlined-Regular.otf COPYONLY)
file(WRITE ${_fonts_dir}/fonts.qrc
"<RCC><qresource prefix=\"/fonts\">
<file>MaterialIcons-Regular.ttf</file>
<file>MaterialIconsOutlined-Regular.otf</file>
<file>TimerDigits.otf</file>
</qresource></RCC>
")

file(STRINGS ${TESSARY_ICON_SCSS} _icon_lines REGEX "^[ \t]*\"[a-z0-9_]+\": [0-9a-f]+,?$")
set(_icon_inc "")
foreach(_line IN LISTS _icon_lines)
  string(REGEX REPLACE "^[ \t]*\"([a-z0-9_]+)\": ([0-9a-f]+),?$" "{\"\\1\", 0x\\2}," _entry "${_line}")
  string(APPEND _icon_inc "${_entry}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/generated/material_icon_codepoints.inc.tmp "${_icon_inc}")
configure_file(${CMAKE_BINARY_DIR}/generated/material_icon_codepoints.inc.tmp
               ${CMAKE_BINARY_DIR}/generated/material_icon_codepoints.inc COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSARY_ICON_SCSS})
