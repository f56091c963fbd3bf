# The fonts the window tests draw with. Every test draws with one pinned
# face (DejaVu Sans, which the machine always has), whatever the machine's own
# fontconfig would take for Arial; the window and layout tests run again with
# each Arial-metric face that is installed (Liberation Sans, Nimbus Sans), so
# that their verdict holds with the fonts a Debian desktop commonly has.
#
# KORVANTIS_TEST_FONT_DIRS adds folders the faces are looked for in (besides
# the system's font folders).
set(KORVANTIS_TEST_FONT_DIRS "" CACHE STRING "Extra font folders for the tests' font configurations")

set(KORVANTIS_FONT_NAMES_ASKED Arial ArialMT Arial-BoldMT "Arial Unicode MS" Helvetica "Sans Serif" sans-serif)

# Writes <build>/tests/fonts/<variant>.conf drawing every sans-serif face with
# `family`; the path goes to `out`.
function(korvantis_font_config variant family out)
  set(KORVANTIS_FONT_FAMILY "${family}")
  set(KORVANTIS_FONT_CACHE "${CMAKE_BINARY_DIR}/tests/fonts/cache")
  set(KORVANTIS_FONT_EXTRA_DIRS "")
  foreach(dir ${KORVANTIS_TEST_FONT_DIRS})
    string(APPEND KORVANTIS_FONT_EXTRA_DIRS "  <dir>${dir}</dir>\n")
  endforeach()
  set(KORVANTIS_FONT_ALIASES "")
  foreach(name ${KORVANTIS_FONT_NAMES_ASKED})
    string(APPEND KORVANTIS_FONT_ALIASES
           "  <alias binding=\"strong\">\n    <family>${name}</family>\n    <prefer><family>${family}</family></prefer>\n  </alias>\n")
  endforeach()
  set(file "${CMAKE_BINARY_DIR}/tests/fonts/${variant}.conf")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/fonts/fonts.conf.in ${file} @ONLY)
  set(${out} ${file} PARENT_SCOPE)
endfunction()

korvantis_font_config(dejavu "DejaVu Sans" KORVANTIS_PINNED_FONT_CONFIG)

# The Arial-metric faces found now; the glob is checked again at every build,
# so installing one adds its runs.
set(KORVANTIS_ARIAL_METRIC_FONTS)
foreach(face "liberation;Liberation Sans;LiberationSans-Regular.ttf" "nimbus;Nimbus Sans;NimbusSans-Regular.otf")
  list(GET face 0 variant)
  list(GET face 1 family)
  list(GET face 2 fontfile)
  set(found)
  foreach(dir /usr/share/fonts /usr/local/share/fonts ${KORVANTIS_TEST_FONT_DIRS})
    if(IS_DIRECTORY ${dir})
      file(GLOB_RECURSE hits CONFIGURE_DEPENDS ${dir}/*/${fontfile})
      list(APPEND found ${hits})
    endif()
  endforeach()
  if(found)
    korvantis_font_config(${variant} "${family}" config)
    list(APPEND KORVANTIS_ARIAL_METRIC_FONTS "${variant}|${family}|${config}")
  endif()
endforeach()

# Runs the registered test `test` again with each Arial-metric face found, as
# <test>_<variant>.
function(korvantis_test_with_arial_metric_fonts test)
  if(NOT TEST ${test})
    return()
  endif()
  if(NOT KORVANTIS_ARIAL_METRIC_FONTS)
    return()
  endif()
  get_test_property(${test} ENVIRONMENT env)
  get_test_property(${test} RESOURCE_LOCK lock)
  # The runs of one program share its unit addresses: one at a time.
  if(NOT lock)
    set(lock)
  endif()
  list(APPEND lock ${test})
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK "${lock}")
  foreach(entry ${KORVANTIS_ARIAL_METRIC_FONTS})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 variant)
    list(GET entry 1 family)
    list(GET entry 2 config)
    set(fontenv ${env})
    list(FILTER fontenv EXCLUDE REGEX "^(FONTCONFIG_FILE|KORVANTIS_TEST_FONT)=")
    list(APPEND fontenv "FONTCONFIG_FILE=${config}" "KORVANTIS_TEST_FONT=${family}")
    add_test(NAME ${test}_${variant} COMMAND ${test})
    set_tests_properties(${test}_${variant} PROPERTIES TIMEOUT 300 ENVIRONMENT "${fontenv}" LABELS "font"
                         RESOURCE_LOCK "${lock}")
  endforeach()
endfunction()
